#include "ui/board/ColumnView.h"

#include "core/text/ShownText.h"

#include "core/board/BoardDrag.h"
#include "core/board/BoardPanController.h"
#include "core/board/BoardStore.h"
#include "core/board/ColumnWidthStore.h"
#include "core/platform/Tr.h"
#include "ui/board/BoardDragSource.h"
#include "ui/board/BoardPanSurface.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnHeader.h"
#include "ui/board/ResizeStrip.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/FocusReturn.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/Theme.h"

#include <QDragMoveEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zelvane {

ColumnView::ColumnView(BoardStore& store, const Column& column, BoardPanController* panning, QWidget* parent)
    : QWidget(parent), m_store(store), m_column(column), m_width(ColumnWidthStore::defaultWidth)
{
    setObjectName(QStringLiteral("column:") + column.id);
    // Heard as a group named by its column, showing only while it is in
    // the board's view.
    setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(ShownText::label(column.name));
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    m_header = new ColumnHeader(this);
    m_header->setObjectName(QStringLiteral("columnHeader"));
    m_header->setColumn(column);
    m_list = new ColumnCardList(store, this);
    m_list->setObjectName(QStringLiteral("columnCards"));
    // A column built again (the board reloaded with other columns) takes the
    // keyboard back for its old cards.
    setFocusKey(m_list, QStringLiteral("columnCards:") + column.id);
    auto* handle = new ResizeStrip(Tr::tr("Drag to resize this column"), this);
    handle->setObjectName(QStringLiteral("columnResizeHandle"));
    // The origin is the unscaled width when the drag began; the translation
    // is divided by the zoom so the edge follows the pointer at any zoom.
    connect(handle, &ResizeStrip::dragged, this, [this](double translation) {
        if (!m_resizeOrigin)
            m_resizeOrigin = m_width;
        emit resized(resizedWidth(*m_resizeOrigin, translation, m_zoom));
    });
    connect(handle, &ResizeStrip::finished, this, [this] {
        m_resizeOrigin.reset();
        emit resizeEnded();
    });
    m_resizeHandle = handle;
    boardPanExcluded(m_header, panning);
    boardPanExcluded(m_list, panning);
    boardPanExcluded(m_resizeHandle, panning);

    connect(m_header, &ColumnHeader::createRequested, this, &ColumnView::createRequested);
    connect(m_header, &ColumnHeader::editRequested, this, &ColumnView::editRequested);
    connect(m_header, &ColumnHeader::deleteRequested, this, &ColumnView::deleteRequested);
    connect(m_header, &ColumnHeader::dragRequested, this, &ColumnView::startColumnDrag);
    connect(m_list, &ColumnCardList::taskClicked, this, &ColumnView::taskSelected);
    connect(m_list, &ColumnCardList::taskDoubleClicked, this, &ColumnView::fullTaskRequested);
    connect(m_list, &ColumnCardList::reviewerCapsuleClicked, this, &ColumnView::reviewerCapsuleClicked);
    connect(m_list, &ColumnCardList::contextMenuRequested, this, &ColumnView::showCardMenu);
    buildKeyboardRoutes();

    // The store announces only real changes, so an unchanged reload rebuilds
    // nothing here.
    connect(&store, &BoardStore::tasksChanged, this, &ColumnView::rebuildTasks);
    connect(&store, &BoardStore::membersChanged, this, [this] {
        if (m_grouping == TaskGrouping::assignee)
            rebuildTasks();
        m_list->viewport()->update();
    });
    connect(&store, &BoardStore::activeDragChanged, this, [this] {
        if (!m_store->activeDrag())
            clearDropFeedback();
    });
    applyZoom();
    rebuildTasks();
}

double ColumnView::resizedWidth(double origin, double translation, qreal zoom)
{
    return std::min(std::max(origin + translation / zoom, minimumColumnWidth), maximumColumnWidth);
}

void ColumnView::setColumn(const Column& column)
{
    if (column == m_column)
        return;
    m_column = column;
    setAccessibleName(ShownText::label(column.name));
    m_header->setColumn(column);
    m_list->setAccessibleName(PaintedCardList::listName(m_column.name, m_tasks.tasks.size()));
    update();
}

void ColumnView::setUnscaledWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    setFixedWidth(qRound(m_width * m_zoom));
}

void ColumnView::setFilters(const BoardFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    rebuildTasks();
}

void ColumnView::setGrouping(TaskGrouping grouping)
{
    if (grouping == m_grouping)
        return;
    m_grouping = grouping;
    rebuildTasks();
}

void ColumnView::setSelectedTaskId(const std::optional<QString>& id)
{
    m_list->setSelectedTaskId(id);
}

void ColumnView::setShowReviewers(bool show)
{
    m_list->setShowReviewers(show);
}

void ColumnView::setReviewersAssignable(bool assignable)
{
    m_list->setReviewersAssignable(assignable);
}

void ColumnView::rebuildTasks()
{
    m_tasks = ColumnTasks::build(*m_store, m_column.id, m_filters, m_grouping);
    m_list->setTasks(m_tasks);
    m_header->setCount(m_tasks.tasks.size());
    m_list->setAccessibleName(PaintedCardList::listName(m_column.name, m_tasks.tasks.size()));
}

void ColumnView::applyZoom()
{
    m_zoom = BoardZoomEnvironment::factor(this);
    m_header->setZoom(m_zoom);
    m_list->setZoom(m_zoom);
    setFixedWidth(qRound(m_width * m_zoom));
    resizeEvent(nullptr);
}

bool ColumnView::event(QEvent* event)
{
    if (event->type() == BoardZoomEnvironment::changeEventType() || event->type() == QEvent::ParentChange) {
        if (!qFuzzyCompare(BoardZoomEnvironment::factor(this), m_zoom))
            applyZoom();
    }
    return QWidget::event(event);
}

void ColumnView::resizeEvent(QResizeEvent*)
{
    const int headerHeight = m_header->sizeHint().height();
    constexpr int padding = BoardStyle::columnPadding;
    const int inner = width() - 2 * padding;
    m_header->setGeometry(padding, padding, inner, headerHeight);
    const int listTop = padding + headerHeight + qRound(BoardStyle::columnHeaderGap * m_zoom);
    m_list->setGeometry(padding, listTop, inner, qMax(0, height() - listTop - padding));
    constexpr int handle = BoardStyle::columnResizeHandleWidth;
    m_resizeHandle->setGeometry(width() - handle, 0, handle, height());
}

void ColumnView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const qreal border = m_isDropTarget ? 2 : 1;
    const QRectF frame = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::card(pal));
    painter.drawRoundedRect(frame, Theme::radius, Theme::radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_isDropTarget ? Theme::primary(pal) : Theme::border(pal), border));
    const QRectF outline = frame.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    // The raster engine blends an outline's spans in batches and hands every
    // batch of 96 spans or more to Qt's thread pool: the border of a tall
    // column, a few spans per row, woke the pool dozens of times per paint,
    // which cost far more than the blending (a zoom step repaints every
    // column). Stroked a band of rows at a time under a clip, the same spans
    // are blended on this thread, pixel for pixel as before.
    const int band = qMax(8, int(32 / devicePixelRatioF()));
    const QRect dirty = event->rect();
    for (int top = dirty.top() - dirty.top() % band; top <= dirty.bottom(); top += band) {
        painter.setClipRect(QRect(0, top, width(), band));
        painter.drawRoundedRect(outline, Theme::radius - border / 2, Theme::radius - border / 2);
    }
}

// --- Context menu.

void ColumnView::showCardMenu(const Task& task, const QPoint& globalPos)
{
    // Not run in a loop of its own: a reload while it is open may delete
    // this column, and the menu with it, while the event that opened it is
    // still being handled.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Heard as the keyboard enters it: the card it acts on.
    menu->setAccessibleName(ShownText::label(task.title));
    for (const Column& target : m_store->columns()) {
        if (target.id == m_column.id)
            continue;
        QAction* move = menu->addAction(Tr::tr("Move to %1").arg(controlText(ShownText::entry(target.name))));
        move->setEnabled(m_store->pendingWrites() == 0 && !m_store->moveRestriction(task, target));
        const QString targetId = target.id;
        // A move never fails: its outcome shows in the board and its error.
        connect(move, &QAction::triggered, this, [this, task, targetId] {
            m_requests.start(m_store->moveTask(task, targetId, std::nullopt));
        });
    }
    addCardRoutes(menu, task.id);
    menu->addSeparator();
    QAction* remove = menu->addAction(Tr::tr("Delete Task"));
    remove->setObjectName(QStringLiteral("deleteTask"));
    markDestructive(remove);
    connect(remove, &QAction::triggered, this, [this, id = task.id] { emit deleteTaskRequested(id); });
    openOnCurrentItem(menu);
    menu->popup(globalPos);
}

// --- Drag source.

void ColumnView::startColumnDrag(QPoint pressPos)
{
    // The drag image is the header on the column's own surface (on its own
    // it would float as bare text over the cards), held where it was taken.
    const qreal dpr = devicePixelRatioF();
    QPixmap image(m_header->size() * dpr);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(0.9);
        painter.setPen(QPen(Theme::border(palette()), 1));
        painter.setBrush(Theme::card(palette()));
        painter.drawRoundedRect(
            QRectF(QPointF(0, 0), QSizeF(m_header->size())).adjusted(0.5, 0.5, -0.5, -0.5), Theme::radiusSm,
            Theme::radiusSm);
    }
    m_header->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    BoardDragSource::start(*m_store, BoardDragPayload::Kind::column, m_column.id, image, pressPos);
}

// --- Drop targets.

int ColumnView::cardAt(const QPoint& point)
{
    return m_list->cardAt(m_list->viewport()->mapFrom(this, point));
}

void ColumnView::clearDropFeedback()
{
    m_isDropTarget = false;
    m_columnDropAfter.reset();
    m_list->setInsertionBar(std::nullopt);
    update();
    if (parentWidget())
        parentWidget()->update();
}

std::optional<bool> ColumnView::columnInsertion() const
{
    if (!m_columnDropAfter)
        return std::nullopt;
    const std::optional<QString> dragged = m_store->draggingColumnId();
    if (!dragged || *dragged == m_column.id)
        return std::nullopt;
    return m_columnDropAfter;
}

void ColumnView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!BoardDrag::accepts(event->mimeData(), m_store.get())) {
        event->ignore();
        return;
    }
    m_isDropTarget = true;
    update();
    event->acceptProposedAction();
    dragMoveEvent(event);
}

void ColumnView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!BoardDrag::accepts(event->mimeData(), m_store.get())) {
        clearDropFeedback();
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int card = cardAt(pos);
    const double scaled = m_width * m_zoom;
    if (m_store->draggingTaskId()) {
        if (card >= 0) {
            const QRectF rect = m_list->cardRect(card);
            const qreal y = m_list->viewport()->mapFrom(this, pos).y() - rect.top();
            m_list->setInsertionBar(std::make_pair(card, y < rect.height() / 2));
        } else {
            m_list->setInsertionBar(std::nullopt);
        }
    } else if (const std::optional<QString> dragged = m_store->draggingColumnId()) {
        // Over a card the halves are measured from the card's leading edge
        // against half the column's width, as over the column itself from
        // the column's edge.
        const qreal x =
            card >= 0 ? m_list->viewport()->mapFrom(this, pos).x() - m_list->cardRect(card).left() : pos.x();
        m_columnDropAfter = x >= scaled / 2;
        if (parentWidget())
            parentWidget()->update();
    }
    event->acceptProposedAction();
}

void ColumnView::dragLeaveEvent(QDragLeaveEvent*)
{
    clearDropFeedback();
}

void ColumnView::dropEvent(QDropEvent* event)
{
    // The drag may still name this column after the board stopped showing
    // it (the grid replaced the columns while the drag hovered here): what
    // the user sees under the pointer takes no drop.
    if (!isVisible()) {
        clearDropFeedback();
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int card = cardAt(pos);
    const double scaled = m_width * m_zoom;
    std::optional<QString> target;
    bool after = pos.x() >= scaled / 2;
    if (card >= 0) {
        const QRectF rect = m_list->cardRect(card);
        const QPoint inList = m_list->viewport()->mapFrom(this, pos);
        after = inList.x() - rect.left() >= scaled / 2;
        const QString id = m_list->tasks().tasks[card].id;
        target = inList.y() - rect.top() < rect.height() / 2 ? std::optional(id)
                                                             : m_list->tasks().nextVisibleId(id);
    }
    // Completed a moment later, by ids against the board as it is then:
    // this view may be gone by then, and the column with it.
    const bool taken =
        BoardDrag::performDrop(event->mimeData(), m_store.get(),
                               [store = m_store, view = QPointer<ColumnView>(this), columnId = m_column.id,
                                target, after](BoardDragPayload::Kind kind) {
                                   return completeDrop(*store, view, columnId, kind, target, after);
                               });
    clearDropFeedback();
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}

bool ColumnView::completeDrop(BoardStore& store, const QPointer<ColumnView>& view, const QString& columnId,
                              BoardDragPayload::Kind kind, const std::optional<QString>& beforeId, bool after)
{
    // A column deleted since the drop began takes nothing; the dragged task
    // or column is looked up by the drop rules themselves.
    const auto column = std::find_if(store.columns().begin(), store.columns().end(),
                                     [&](const Column& c) { return c.id == columnId; });
    if (column == store.columns().end())
        return false;
    if (kind == BoardDragPayload::Kind::column)
        return ColumnDrop::dropColumn(store, *column, after) == ColumnDropOutcome::started;
    Task needsLink;
    const ColumnDropOutcome outcome = ColumnDrop::dropTask(store, *column, beforeId, &needsLink);
    // The link sheet opens from the column; with the column's view gone the
    // drop ends there, and nothing was sent.
    if (outcome == ColumnDropOutcome::needsPullRequest && view)
        emit view->pullRequestNeeded(needsLink);
    return outcome == ColumnDropOutcome::started;
}

} // namespace zelvane
