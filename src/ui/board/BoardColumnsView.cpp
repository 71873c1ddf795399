#include "ui/board/BoardColumnsView.h"

#include "core/board/BoardStore.h"
#include "core/board/ColumnWidthStore.h"
#include "ui/board/BoardPanSurface.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"
#include "ui/kit/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace zelvane {

namespace {

// The row that holds the columns: lays them out side by side at full height,
// draws the column insertion bar in the gap beside a column, and reports
// clicks on its empty background.
class ColumnsRow : public QWidget {
public:
    explicit ColumnsRow(BoardColumnsView* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("boardColumnsRow"));
    }

    void layoutColumns()
    {
        int x = BoardColumnsView::margin;
        const int h = qMax(0, height() - 2 * BoardColumnsView::margin);
        for (ColumnView* view : m_owner->columnViews()) {
            view->setGeometry(x, BoardColumnsView::margin, view->width(), h);
            x += view->width() + BoardColumnsView::spacing;
        }
        const int wanted = x - BoardColumnsView::spacing + BoardColumnsView::margin;
        if (minimumWidth() != wanted)
            setMinimumWidth(qMax(0, wanted));
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutColumns(); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            layoutColumns();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::background(palette()));
        painter.setRenderHint(QPainter::Antialiasing);
        for (ColumnView* view : m_owner->columnViews()) {
            const std::optional<bool> after = view->columnInsertion();
            if (!after)
                continue;
            const QRect g = view->geometry();
            const qreal x = *after ? g.right() + 1 + 7 : g.left() - 7;
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::primary(palette()));
            painter.drawRoundedRect(QRectF(x - 1.5, g.top() + 4, 3, g.height() - 8), 1.5, 1.5);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit m_owner->backgroundClicked();
        m_pressed = false;
    }

private:
    BoardColumnsView* m_owner;
    bool m_pressed = false;
};

} // namespace

BoardColumnsView::BoardColumnsView(BoardStore& store, BoardPanController& panning, QWidget* parent)
    : QScrollArea(parent), m_store(store), m_panning(panning)
{
    setObjectName(QStringLiteral("boardColumns"));
    setFrameShape(QFrame::NoFrame);
    // The canvas is no Tab stop of its own: its columns and cards are, and
    // stepping between them scrolls it.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_row = new ColumnsRow(this);
    setWidget(m_row);
    m_surface = new BoardPanSurface(this, &panning);
    m_widthOf = [](const Column& column) { return column.width.value_or(ColumnWidthStore::defaultWidth); };
    connect(&store, &BoardStore::columnsChanged, this, &BoardColumnsView::syncColumns);
    syncColumns();
}

void BoardColumnsView::setWidthSource(std::function<double(const Column&)> widthOf)
{
    m_widthOf = std::move(widthOf);
    refreshWidths();
}

void BoardColumnsView::refreshWidths()
{
    for (ColumnView* view : std::as_const(m_views))
        view->setUnscaledWidth(m_widthOf(view->column()));
    static_cast<ColumnsRow*>(m_row)->layoutColumns();
}

QList<ColumnView*> BoardColumnsView::columnViews() const
{
    QList<ColumnView*> out;
    for (const Column& column : m_store->columns())
        if (ColumnView* view = m_views.value(column.id))
            out.append(view);
    return out;
}

ColumnView* BoardColumnsView::makeColumn(const Column& column)
{
    auto* view = new ColumnView(*m_store, column, &m_panning, m_row);
    view->setFilters(m_filters);
    view->setGrouping(m_grouping);
    view->setSelectedTaskId(m_selected);
    view->setShowReviewers(m_showReviewers);
    view->setReviewersAssignable(m_reviewersAssignable);
    const QString id = column.id;
    connect(view, &ColumnView::taskSelected, this, &BoardColumnsView::taskSelected);
    connect(view, &ColumnView::fullTaskRequested, this, &BoardColumnsView::fullTaskRequested);
    connect(view, &ColumnView::createRequested, this, [this, id] { emit createRequested(id); });
    connect(view, &ColumnView::resized, this, [this, id](double w) { emit columnResized(id, w); });
    connect(view, &ColumnView::resizeEnded, this, [this, id] { emit columnResizeEnded(id); });
    connect(view, &ColumnView::editRequested, this, [this, view] { emit editRequested(view->column()); });
    connect(view, &ColumnView::deleteRequested, this, [this, view] { emit deleteRequested(view->column()); });
    connect(view, &ColumnView::pullRequestNeeded, this, &BoardColumnsView::pullRequestNeeded);
    connect(view, &ColumnView::deleteTaskRequested, this, &BoardColumnsView::deleteTaskRequested);
    connect(view, &ColumnView::reviewerCapsuleClicked, this, &BoardColumnsView::reviewerCapsuleClicked);
    if (auto* cards = view->findChild<ColumnCardList*>()) {
        connect(cards, &ColumnCardList::keyboardStepOut, this, [this, view, cards](int direction, qreal y) {
            stepKeyboardOut(view, direction, cards->viewport()->mapToGlobal(QPointF(0, y)));
        });
    }
    view->show();
    return view;
}

void BoardColumnsView::stepKeyboardOut(ColumnView* from, int direction, QPointF globalPoint)
{
    // Left and right on a card go to the card beside it in the nearest
    // column that has cards; empty columns are stepped over.
    const QList<ColumnView*> views = columnViews();
    for (qsizetype i = views.indexOf(from) + direction; i >= 0 && i < views.size(); i += direction) {
        auto* cards = views[i]->findChild<ColumnCardList*>();
        if (!cards || cards->tasks().tasks.isEmpty())
            continue;
        ensureWidgetVisible(views[i], 0, 0);
        cards->focusCardNear(cards->viewport()->mapFromGlobal(globalPoint).y());
        return;
    }
}

void BoardColumnsView::syncColumns()
{
    QSet<QString> ids;
    for (const Column& column : m_store->columns()) {
        ids.insert(column.id);
        ColumnView* view = m_views.value(column.id);
        if (!view)
            m_views.insert(column.id, view = makeColumn(column));
        else
            view->setColumn(column);
        view->setUnscaledWidth(m_widthOf(column));
    }
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
        it = m_views.erase(it);
    }
    static_cast<ColumnsRow*>(m_row)->layoutColumns();
    m_row->update();
    orderTabStops();
}

void BoardColumnsView::orderTabStops()
{
    // A column keeps its place in the focus chain when it moves, and a new
    // one joins at the chain's end: the stops are chained again in the order
    // the columns show. Each stop is chained on its own (Qt moves only the
    // widget named, not its children), so every stop follows the first.
    QList<QWidget*> stops;
    for (ColumnView* view : columnViews())
        for (QWidget* child : view->findChildren<QWidget*>())
            if (child->focusPolicy() & Qt::TabFocus)
                stops.append(child);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void BoardColumnsView::setFilters(const BoardFilters& filters)
{
    m_filters = filters;
    for (ColumnView* view : std::as_const(m_views))
        view->setFilters(filters);
}

void BoardColumnsView::setGrouping(TaskGrouping grouping)
{
    m_grouping = grouping;
    for (ColumnView* view : std::as_const(m_views))
        view->setGrouping(grouping);
}

void BoardColumnsView::setSelectedTaskId(const std::optional<QString>& id)
{
    m_selected = id;
    for (ColumnView* view : std::as_const(m_views))
        view->setSelectedTaskId(id);
}

void BoardColumnsView::revealColumnOf(const QString& taskId)
{
    ColumnView* view = nullptr;
    for (const Task& task : m_store->tasks())
        if (task.id == taskId && task.columnId)
            view = columnView(*task.columnId);
    if (!view)
        return;
    if (view->width() + 2 * spacing <= viewport()->width()) {
        ensureWidgetVisible(view, spacing, 0);
        return;
    }
    const int left = view->mapTo(widget(), QPoint(0, 0)).x();
    horizontalScrollBar()->setValue(qMax(0, left - spacing));
}

bool BoardColumnsView::focusCard(const QString& taskId)
{
    for (ColumnView* view : columnViews()) {
        auto* cards = view->findChild<ColumnCardList*>();
        if (!cards || cards->cardIndex(taskId) < 0)
            continue;
        ensureWidgetVisible(view, spacing, 0);
        return cards->focusCard(taskId);
    }
    return false;
}

void BoardColumnsView::setShowReviewers(bool show)
{
    m_showReviewers = show;
    for (ColumnView* view : std::as_const(m_views))
        view->setShowReviewers(show);
}

void BoardColumnsView::setReviewersAssignable(bool assignable)
{
    m_reviewersAssignable = assignable;
    for (ColumnView* view : std::as_const(m_views))
        view->setReviewersAssignable(assignable);
}

} // namespace zelvane
