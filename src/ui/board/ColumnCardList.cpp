#include "ui/board/ColumnCardList.h"

#include "core/board/BoardStore.h"
#include "ui/board/BoardDragSource.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace zelvane {

QFont ColumnCardList::headingFont()
{
    return Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
}

ColumnCardList::ColumnCardList(BoardStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), m_store(store)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // Tab reaches the cards once there are some; a click on one gives the
    // list the keyboard.
    setFocusPolicy(Qt::NoFocus);
    installAccessibility();
    // Back from a card's menu, the list tells its card.
    tellsFocusBackItself(this);
    m_layout.setPadding(listPadding);
    m_layout.setMinimumItemWidth(40);
    // Idle layout runs in slices of a few milliseconds a frame apart, so
    // that input, paints and replies from the service keep their turn.
    m_refineTimer.setSingleShot(true);
    m_refineTimer.setInterval(16);
    connect(&m_refineTimer, &QTimer::timeout, this, &ColumnCardList::refineSome);
    // While the board loads, the thread has its replies to take in first.
    connect(&store, &BoardStore::isLoadingChanged, this, [this] {
        if (!m_store->isLoading() && layoutValid() && m_refineFrom < m_layout.count())
            m_refineTimer.start();
    });
}

void ColumnCardList::setTasks(const ColumnTasks& tasks)
{
    const bool same = tasks.tasks == m_tasks.tasks && tasks.headings == m_tasks.headings;
    // The same cards read from the store's new list all the same: a column
    // that kept the list the store replaced would hold that whole list in
    // memory beside the new one after a teammate's change elsewhere.
    m_tasks = tasks;
    m_cache.holdRecords(m_tasks.tasks.board());
    // Heights kept for a list the store has replaced go with it, whether or
    // not this list is laid out again soon (a hidden one waits).
    if (m_known.list.constData() != m_store->tasks().constData())
        m_known = {};
    if (same)
        return;
    forgetCardIndex();
    // An empty list is no Tab stop: there is nothing in it to reach.
    setFocusPolicy(m_tasks.tasks.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    // Cards a filter hides keep their heights for when it lets them back;
    // only tasks that left the board are forgotten.
    if (m_cache.size() > m_store->tasks().size())
        m_cache.prune(m_store->tasks());
    m_bar.reset();
    relayout();
}

void ColumnCardList::setZoom(qreal zoom)
{
    if (qFuzzyCompare(zoom, m_style.zoom))
        return;
    if (layoutValid())
        holdCardThroughZoom(hasFocus(), verticalScrollBar()->value() > 0, m_style.zoom);
    m_style = TaskCardStyle::forZoom(zoom);
    relayout();
}

void ColumnCardList::setSelectedTaskId(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    viewport()->update();
}

void ColumnCardList::setShowReviewers(bool show)
{
    if (show == m_showReviewers)
        return;
    m_showReviewers = show;
    relayout();
}

void ColumnCardList::setReviewersAssignable(bool assignable)
{
    if (m_cache.setReviewersAssignable(assignable))
        viewport()->update();
}

void ColumnCardList::relayout()
{
    invalidateLayout(viewport());
    showLayingOut();
}

qreal ColumnCardList::cardWidth() const
{
    return m_layout.itemWidth();
}

const QList<BoardMember>& ColumnCardList::boardMembers() const
{
    return m_store->members();
}

const TaskCardLayout& ColumnCardList::cardLayout(const Task& task)
{
    return m_cache.layout(task, cardWidth(), m_style, m_showReviewers, boardMembers());
}

QList<int> ColumnCardList::cardsInView()
{
    ensureLayout();
    return rowsInView();
}

void ColumnCardList::scrollContentsBy(int dx, int dy)
{
    if (!m_scrollKeepsPicture)
        QAbstractScrollArea::scrollContentsBy(dx, dy);
    trimLayouts();
    notifyCardsChanged(viewport());
}

void ColumnCardList::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(qMax(20, int(40 * m_style.zoom)));
    bar->setRange(0, qMax(0, int(std::ceil(m_layout.contentHeight())) - viewport()->height()));
}

int ColumnCardList::cardAt(const QPoint& p)
{
    ensureLayout();
    return m_layout.indexAt(QPointF(p.x(), p.y() + verticalScrollBar()->value()));
}

bool ColumnCardList::excludesPanAt(const QPoint& point)
{
    return cardAt(viewport()->mapFrom(this, point)) >= 0;
}

QRectF ColumnCardList::cardRect(int index)
{
    ensureLayout();
    if (index < 0 || index >= m_layout.count())
        return {};
    return m_layout.itemRect(index).translated(0, -verticalScrollBar()->value());
}

void ColumnCardList::setInsertionBar(std::optional<std::pair<int, bool>> cardAndTop)
{
    if (cardAndTop == m_bar)
        return;
    m_bar = cardAndTop;
    viewport()->update();
}

void ColumnCardList::paintEvent(QPaintEvent* event)
{
    ensureLayout();
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    const QRect clip = event->rect();
    const qreal top = clip.top() + scroll;
    const qreal bottom = clip.bottom() + scroll;
    const qreal width = cardWidth();
    for (int i = m_layout.firstVisibleIndex(top); i < m_layout.count(); ++i) {
        // A heading shows above its card, which may still be below the view.
        const QRectF heading = m_layout.headingRect(i);
        if (heading.top() > bottom)
            break;
        const Task& task = m_tasks.tasks[i];
        if (m_tasks.headings[i]) {
            painter.setFont(headingFont());
            painter.setPen(Theme::muted(palette()));
            painter.drawText(heading.translated(0, -scroll),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, *m_tasks.headings[i]);
        }
        // The cards lie on the column's own background.
        m_cache.paint(painter, m_layout.itemRect(i).topLeft() - QPointF(0, scroll), task, width, m_style,
                      m_showReviewers, boardMembers(), palette(), m_selected && *m_selected == task.id,
                      Theme::card(palette()));
    }
    if (m_focusRing.shows(this)) {
        if (const int current = currentCard(); current >= 0)
            paintKeyboardRing(painter, cardRect(current), palette());
    }
    if (m_bar && m_bar->first >= 0 && m_bar->first < m_layout.count()) {
        const QRectF card = cardRect(m_bar->first);
        const qreal y = m_bar->second ? card.top() - 5.5 : card.bottom() + 5.5;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::primary(palette()));
        painter.drawRoundedRect(QRectF(card.left(), y - 1.5, card.width(), 3), 1.5, 1.5);
    }
}

void ColumnCardList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_layout.width()) {
        m_layout.setWidth(viewport()->width());
        relayout();
    } else if (layoutValid())
        updateScrollBar();
}

void ColumnCardList::mousePressEvent(QMouseEvent* event)
{
    m_pressed = -1;
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int index = cardAt(event->position().toPoint());
    if (index < 0) {
        event->ignore();
        return;
    }
    m_pressed = index;
    m_current = m_tasks.tasks[index].id;
    m_focusRing.pointerUsed();
    m_pressPos = event->position().toPoint();
    m_doubleClicked = false;
    event->accept();
}

void ColumnCardList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton) && m_dragEnabled &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const int index = m_pressed;
        m_pressed = -1;
        startDrag(index);
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ColumnCardList::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = m_pressed;
    m_pressed = -1;
    if (index < 0 || index >= m_tasks.tasks.size() || event->button() != Qt::LeftButton || m_doubleClicked) {
        m_doubleClicked = false;
        return;
    }
    released(index, *event, viewport());
}

void ColumnCardList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !doubleClicked(*event)) {
        event->ignore();
        return;
    }
    // The double click opens the task; the release that follows must not
    // select it as well.
    m_doubleClicked = true;
    m_pressed = cardAt(event->position().toPoint());
}

void ColumnCardList::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the menu key): the current card's menu, at the card.
    if (event->reason() == QContextMenuEvent::Keyboard && currentCard() >= 0) {
        const QRectF card = cardRect(currentCard());
        emit contextMenuRequested(m_tasks.tasks[currentCard()],
                                  viewport()->mapToGlobal(card.topLeft().toPoint() + QPoint(16, 16)), true);
        return;
    }
    const int index = cardAt(event->pos());
    if (index < 0) {
        event->ignore();
        return;
    }
    emit contextMenuRequested(m_tasks.tasks[index], event->globalPos(),
                              event->reason() == QContextMenuEvent::Keyboard);
}

bool ColumnCardList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        showCardToolTip(*static_cast<QHelpEvent*>(event), viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ColumnCardList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        viewport()->update();
}

int ColumnCardList::currentCard() const
{
    return m_current.isEmpty() ? -1 : cardIndex(m_current);
}

void ColumnCardList::bringCardIntoView(int index)
{
    // A card far off (End) may still have a guessed height, and so may the
    // cards that come into view with it: lay them out, then scroll again.
    if (layOutStandIn(index, true))
        updateScrollBar();
    for (int pass = 0; pass < 3; ++pass)
        scrollCardIntoView(verticalScrollBar(), cardRect(index), viewport()->height(), listPadding);
}

void ColumnCardList::setCurrentCard(int index, bool announce)
{
    if (index < 0 || index >= m_layout.count())
        return;
    m_current = m_tasks.tasks[index].id;
    m_focusRing.keyUsed();
    bringCardIntoView(index);
    // The column itself may lie beside the board's view: the board follows.
    revealCurrentCard();
    viewport()->update();
    if (announce)
        announceKeyboardCard();
}

void ColumnCardList::revealCurrentCard(bool evenWhenInPart)
{
    const int current = currentCard();
    if (current < 0)
        return;
    const QRect card = cardRect(current).toAlignedRect();
    if (evenWhenInPart || shownPart(viewport(), card).isEmpty())
        bringIntoView(viewport(), card);
}

void ColumnCardList::focusCardNear(qreal viewportY)
{
    // A column built a moment ago has not placed its cards yet.
    ensureLayout();
    int nearest = -1;
    qreal best = 0;
    for (int i = 0; i < m_layout.count(); ++i) {
        const QRectF card = cardRect(i);
        const qreal distance = viewportY < card.top()      ? card.top() - viewportY
                               : viewportY > card.bottom() ? viewportY - card.bottom()
                                                           : 0;
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    if (nearest < 0)
        return;
    // The card first, unannounced: the list announces the card it has when
    // its focus comes in, so the move is heard once.
    setCurrentCard(nearest, false);
    setFocus(Qt::OtherFocusReason);
}

void ColumnCardList::keyPressEvent(QKeyEvent* event)
{
    // Up and Down within the column; Left and Right to the card beside in
    // the next column with cards.
    const int count = m_layout.count();
    const auto arrow = [this, count](int key, int from, bool fresh) {
        switch (key) {
        case Qt::Key_Up:
            return fresh ? from : qMax(0, from - 1);
        case Qt::Key_Down:
            return fresh ? from : qMin(count - 1, from + 1);
        case Qt::Key_Left:
        case Qt::Key_Right:
            emit keyboardStepOut(key == Qt::Key_Left ? -1 : 1, cardRect(from).center().y());
            return from;
        default:
            return -1;
        }
    };
    // Once Left or Right took the keyboard to another column, this list's
    // card stays as it was: making it current again would pan the board
    // back here, away from the card the keyboard is now on.
    const auto moveTo = [this, hadFocus = hasFocus()](int index) {
        if (!hadFocus || hasFocus())
            setCurrentCard(index);
    };
    if (cardKey(*event, count, currentCard(), m_selected, arrow, moveTo))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void ColumnCardList::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_focusRing.focusIn(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // Tabbing in lands on the card the keyboard last had, else the first
        // in view.
        const int current = currentCard();
        const QList<int> inView = cardsInView();
        setCurrentCard(current >= 0 ? current : inView.value(0, -1), false);
    } else if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
               reason != Qt::ActiveWindowFocusReason) {
        // Focus handed back by a closing panel or view: its card may have
        // been scrolled out of the board's view meanwhile. A card still in
        // view in part stays where the user left the board.
        revealCurrentCard(false);
    }
    announceKeyboardCard(true);
    viewport()->update();
}

void ColumnCardList::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ColumnCardList::startDrag(int index)
{
    if (index < 0 || index >= m_tasks.tasks.size())
        return;
    const Task task = m_tasks.tasks[index];

    // The drag image is the card itself.
    const QRectF card = cardRect(index);
    const qreal dpr = devicePixelRatioF();
    QPixmap image((card.size() * dpr).toSize());
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setOpacity(0.9);
        const TaskCardLayout& layout = cardLayout(task);
        TaskCardPainter::paint(painter, QPointF(0, 0), layout, task, m_style, palette(), false);
    }
    BoardDragSource::start(*m_store, BoardDragPayload::Kind::task, task.id, image,
                           (QPointF(m_pressPos) - card.topLeft()).toPoint());
    emit dragStarted(task.id);
}

} // namespace zelvane
