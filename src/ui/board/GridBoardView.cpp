/*
 * Shows the cards of one column, or of the whole board, as a painted grid under a column picker.
 * GridBoardView derives the tasks from the store, the chosen column and the filters, and refresh()
 * hands them to GridCardArea or shows a notice when there are none. The area lays out late: a
 * change only marks the layout invalid, and the next call that needs positions goes through
 * ensureLayout(). Positions are kept in content coordinates, and the scroll bar's value is the
 * offset to the viewport. What the user does to a card leaves through GridBoardView's signals.
 */
#include "ui/board/GridBoardView.h"

#include "core/text/ShownText.h"

#include "core/board/BoardStore.h"
#include "core/board/CardListLayouter.h"
#include "core/board/ColumnTasks.h"
#include "core/platform/Tr.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/PaintedCardsAccessible.h"
#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/QuietStack.h"
#include "ui/kit/Theme.h"
#include "ui/kit/UnavailableContentView.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zelvane {

// The scrolling grid of painted cards.
class GridCardArea : public QAbstractScrollArea, public PaintedCardList {
public:
    // Room around the cards, inside the view, for the keyboard's ring: the
    // area reaches this far into the grid's padding, so that the cards
    // stand where the padding puts them.
    static constexpr int ringRoom = keyboardRingOutset + 1;

    GridCardArea(GridBoardView* owner, BoardStore& store)
        : QAbstractScrollArea(owner), m_owner(owner), m_store(store)
    {
        setObjectName(QStringLiteral("gridCards"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setAttribute(Qt::WA_TranslucentBackground);
        // Tab reaches the cards; a click on one gives the grid the keyboard.
        setFocusPolicy(Qt::StrongFocus);
        installAccessibility();
        // Back from a card's menu, the grid tells its card.
        tellsFocusBackItself(this);
        m_layout.setMinimumItemWidth(1);
    }

    // Takes the list to show, in display order. An equal list returns early, so a store signal
    // that changes nothing visible costs no new layout. The selected and the keyboard's card are
    // held by id and so need no adjusting when positions shift.
    void setTasks(QList<Task> tasks)
    {
        if (tasks == m_tasks)
            return;
        m_tasks = std::move(tasks);
        m_cache.holdRecords(m_tasks);
        forgetCardIndex();
        // Cards a filter hides keep their heights for when it lets them
        // back; only tasks that left the board are forgotten.
        if (m_cache.size() > m_store->tasks().size())
            m_cache.prune(m_store->tasks());
        invalidateLayout(viewport());
    }
    void setZoom(qreal zoom)
    {
        if (qFuzzyCompare(zoom, m_style.zoom))
            return;
        // The card to hold is noted before m_style changes, while the positions still belong to
        // the old zoom; layOutCards() then puts it back. With an invalid layout there are no
        // positions to go by, and nothing is held.
        if (layoutValid())
            holdCardThroughZoom(hasFocus(), verticalScrollBar()->value() > 0, m_style.zoom);
        m_style = TaskCardStyle::forZoom(zoom);
        invalidateLayout(viewport());
    }
    void setSelected(const std::optional<QString>& id)
    {
        // Selection changes only how a card is painted, so a repaint is enough.
        m_selected = id;
        viewport()->update();
    }
    void setShowReviewers(bool show)
    {
        if (show == m_showReviewers)
            return;
        // Whether reviewers are shown goes into each card's measured height, so the cards must be
        // laid out again.
        m_showReviewers = show;
        invalidateLayout(viewport());
    }
    void setReviewersAssignable(bool assignable)
    {
        if (m_cache.setReviewersAssignable(assignable))
            viewport()->update();
    }

    int cardAt(const QPoint& p) override
    {
        ensureLayout();
        // From viewport to content coordinates: a point at y 50 with the view scrolled by 200 is
        // looked up at 250.
        return m_layout.indexAt(QPointF(p.x(), p.y() + verticalScrollBar()->value()));
    }

    QList<int> cardsInView() override
    {
        ensureLayout();
        return cardsIn(QRectF(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height()));
    }
    int cardCount() const override { return int(m_tasks.size()); }
    const Task& cardTask(int index) const override { return m_tasks[index]; }
    QRectF cardViewportRect(int index) override
    {
        ensureLayout();
        // The reverse of cardAt(): a card at content y 250 with the view scrolled by 200 stands at
        // 50.
        return m_layout.itemRect(index).translated(0, -verticalScrollBar()->value());
    }
    const TaskCardLayout& cardLayoutAt(int index) override { return cardLayout(m_tasks[index]); }
    bool isCardSelected(int index) const override { return m_selected && *m_selected == m_tasks[index].id; }
    // The id is looked up in the present list, so the keyboard stays with its task when the order
    // changes.
    int keyboardCard() const override { return cardIndex(m_current); }
    QWidget* cardViewport() const override { return viewport(); }
    void activateCard(int index) override { emit m_owner->taskSelected(m_tasks[index]); }
    void openTask(const Task& task) override { emit m_owner->fullTaskRequested(task); }
    void pressReviewerCapsule(int index, const QRect& globalRect) override
    {
        emit m_owner->reviewerCapsuleClicked(m_tasks[index], globalRect);
    }

protected:
    void scrollContentsBy(int dx, int dy) override
    {
        QAbstractScrollArea::scrollContentsBy(dx, dy);
        // Scrolling moves the range of cards worth keeping, so layouts now far from the view can
        // go.
        trimLayouts();
        notifyCardsChanged(viewport());
    }
    void paintEvent(QPaintEvent* event) override
    {
        ensureLayout();
        QPainter painter(viewport());
        const int scroll = verticalScrollBar()->value();
        // Only cards meeting the exposed rectangle are painted, and so only theirs need a full
        // layout; the rectangle is moved into content coordinates first.
        for (const int i : cardsIn(QRectF(event->rect()).translated(0, scroll))) {
            const Task& task = m_tasks[i];
            const TaskCardLayout& layout = cardLayout(task);
            TaskCardPainter::paint(painter, m_layout.itemRect(i).topLeft() - QPointF(0, scroll), layout, task,
                                   m_style, palette(), m_selected && *m_selected == task.id);
        }
        // Painted after all the cards, so that no neighbour covers the ring.
        if (const int current = cardIndex(m_current); current >= 0 && m_focusRing.shows(this))
            paintKeyboardRing(painter, m_layout.itemRect(current).translated(0, -scroll), palette());
    }
    // The keyboard walks the grid: Left and Right by card, Up and Down by
    // row (staying put where the row above or below has no card there).
    void keyPressEvent(QKeyEvent* event) override
    {
        // The arrows depend on the number of cards per row, which is known only from a valid
        // layout.
        ensureLayout();
        const int count = m_layout.count();
        const int perRow = m_layout.columnCount();
        // Gives the card an arrow key leads to, or -1 for another key. With `fresh` set the key
        // lands on `from` itself instead of moving on. Take 10 cards, 4 to a row: Down from 5
        // leads to 9, Down from 7 would lead to 11 and stays at 7, and Right from 3 goes on to 4
        // in the next row.
        const auto arrow = [count, perRow](int key, int from, bool fresh) {
            const auto step = [&](int by) {
                const int to = from + by;
                return fresh ? from : to >= 0 && to < count ? to : from;
            };
            switch (key) {
            case Qt::Key_Left:
                return fresh ? from : qMax(0, from - 1);
            case Qt::Key_Right:
                return fresh ? from : qMin(count - 1, from + 1);
            case Qt::Key_Up:
                return step(-perRow);
            case Qt::Key_Down:
                return step(perRow);
            default:
                return -1;
            }
        };
        // A key that cardKey() does not take goes to the scroll area's own handling.
        if (cardKey(*event, count, cardIndex(m_current), m_selected, arrow,
                    [this](int index) { setCurrentCard(index); }))
            event->accept();
        else
            QAbstractScrollArea::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QAbstractScrollArea::focusInEvent(event);
        m_focusRing.focusIn(event);
        // Only arrival by Tab picks a card: the current one if it is still shown, otherwise the
        // first in view. On an empty grid value(0, -1) gives -1, which setCurrentCard() ignores.
        // It is told not to announce, because the call below does so and the card would be spoken
        // twice.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
            const int current = cardIndex(m_current);
            setCurrentCard(current >= 0 ? current : cardsInView().value(0, -1), false);
        }
        announceKeyboardCard(true);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QAbstractScrollArea::focusOutEvent(event);
        viewport()->update();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // The width decides how many cards fit in a row and how wide they are.
        invalidateLayout(viewport());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->button() == Qt::LeftButton ? cardAt(event->position().toPoint()) : -1;
        // Sets the current card directly and not through setCurrentCard(), which would scroll the
        // view under the pointer and count as use of the keyboard. A press beside the cards leaves
        // the current card as it was.
        if (m_pressed >= 0) {
            m_current = m_tasks[m_pressed].id;
            m_focusRing.pointerUsed();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int index = m_pressed;
        m_pressed = -1;
        // The exchange stands first in the condition, so the flag is cleared by whichever release
        // comes next, even one of another button.
        if (std::exchange(m_doubleClicked, false) || event->button() != Qt::LeftButton)
            return;
        released(index, *event, viewport());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The release that follows must not select the card as well.
        if (event->button() == Qt::LeftButton && doubleClicked(*event))
            m_doubleClicked = true;
    }
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            showCardToolTip(*static_cast<QHelpEvent*>(event), viewport());
            // Tooltip events end here, whether or not the point has a card.
            return true;
        }
        return QAbstractScrollArea::viewportEvent(event);
    }

private:
    // Moves the keyboard to a card, scrolls it into view and turns the ring on; an index outside
    // the grid is ignored. Pass false for `announce` where the caller announces the card itself.
    void setCurrentCard(int index, bool announce = true) override
    {
        if (index < 0 || index >= m_layout.count())
            return;
        m_current = m_tasks[index].id;
        m_focusRing.keyUsed();
        // The extra room keeps the ring, which reaches beyond the card, from being cut off at the
        // view's edge.
        scrollCardIntoView(verticalScrollBar(), cardViewportRect(index), viewport()->height(), ringRoom);
        viewport()->update();
        if (announce)
            announceKeyboardCard();
    }

    // The cards meeting `area` (content coordinates), first to last: only
    // the rows the area crosses are looked at.
    QList<int> cardsIn(const QRectF& area)
    {
        // The cards in a row can differ in height, so a row that meets the area may still hold a
        // card that ends above it; each one is therefore tested by itself.
        QList<int> out;
        for (int i = m_layout.firstVisibleIndex(area.top()), last = m_layout.lastVisibleIndex(area.bottom());
             i <= last; ++i)
            if (m_layout.itemRect(i).intersects(area))
                out.append(i);
        return out;
    }

    // The height of a card; its lines are kept only once it is painted or
    // hit-tested.
    qreal cardHeight(const Task& task)
    {
        return m_cache.measure(task, m_layout.itemWidth(), m_style, m_showReviewers, m_store->members());
    }
    // Forgets the layouts of cards far from the view (a view's height
    // either side).
    void trimLayouts()
    {
        // Keeps the view and one view height above and below it: scrolled to 1000 with a height of
        // 600, that is 400 to 2200.
        const qreal reach = viewport()->height();
        QSet<QString> keep;
        for (const int i :
             cardsIn(QRectF(0, verticalScrollBar()->value() - reach, viewport()->width(), 3 * reach)))
            keep.insert(m_tasks[i].id);
        // The slack avoids dropping and remaking layouts at every small scroll: with 20 cards to
        // keep, nothing is dropped until more than 56 layouts are held.
        if (m_cache.layoutsKept() > 2 * keep.size() + 16)
            m_cache.dropLayoutsExcept(keep);
    }

    const TaskCardLayout& cardLayout(const Task& task)
    {
        // Takes the same width, style, reviewers switch and members as cardHeight(). The two must
        // stay alike, or a card would be painted with lines that do not fit its measured height.
        return m_cache.layout(task, m_layout.itemWidth(), m_style, m_showReviewers, m_store->members());
    }

    void ensureLayout() override
    {
        // Several changes in a row thus cost one layout, made when positions are next asked for.
        if (!layoutValid())
            layOutCards();
    }
    void layOutCards()
    {
        // Marked before the work is done: cardViewportRect() below calls ensureLayout(), as can
        // whatever a change of the scroll bar sets off, and each would start the layout over
        // again.
        markLaidOut();
        const qreal z = m_style.zoom;
        // Width, padding, spacing and column width must be set before the heights are measured,
        // because cardHeight() reads the item width that follows from them.
        m_layout.setWidth(viewport()->width());
        m_layout.setPadding(ringRoom);
        // The 8 and the 260 below also stand in GridBoardView::columnsFor() and must change
        // together with it. At a zoom of 1.5 they come to 12 and 390.
        m_layout.setSpacing(8 * z);
        m_layout.setColumnMinimumWidth(260 * z);
        QList<qreal> heights;
        heights.reserve(m_tasks.size());
        for (const Task& task : m_tasks)
            heights.append(cardHeight(task));
        m_layout.setItems(std::move(heights));
        // Rounded up, so that the last fraction of a pixel can still be scrolled to.
        const int content = qCeil(m_layout.contentHeight());
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(40);
        // Content of 1000 in a view of 600 gives a range of 0 to 400; content shorter than the
        // view gives 0, and no scrolling.
        verticalScrollBar()->setRange(0, qMax(0, content - viewport()->height()));
        // After a zoom the held card returns to its distance from the view's top: with its new top
        // at 900 and a held distance of 120, the view scrolls to 780. This has to follow
        // setRange(), since setValue() is clamped to the range. If it is the keyboard's card, it
        // is then scrolled into view as well.
        if (const std::optional<HeldCard> held = takeHeldCard(z)) {
            verticalScrollBar()->setValue(qRound(m_layout.itemRect(held->index).top() - held->top));
            if (held->keyboard)
                scrollCardIntoView(verticalScrollBar(), cardViewportRect(held->index), viewport()->height(),
                                   0);
        }
        trimLayouts();
        viewport()->update();
        notifyCardsChanged(viewport());
    }

    // The area has no signals of its own; it emits those of its owner, which is also its parent
    // widget.
    GridBoardView* m_owner;
    BoardStoreRef m_store;
    QList<Task> m_tasks;
    CardListLayouter m_layout;
    TaskCardCache m_cache;
    TaskCardStyle m_style = TaskCardStyle::forZoom(1.0);
    std::optional<QString> m_selected;
    bool m_showReviewers = false;
    // The card under a left press until the release; -1 when there is none.
    int m_pressed = -1;
    // Set by a double click that was taken and cleared by the release after it.
    bool m_doubleClicked = false;
    // The card the keyboard is on, by task id; its ring shows only while
    // the keyboard, not the pointer, moved there.
    QString m_current;
    FocusRing m_focusRing;
};

GridBoardView::GridBoardView(BoardStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("gridBoard"));
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("gridColumnPicker"));
    nameComboBox(m_picker, Tr::tr("View Column"));
    m_picker->setToolTip(Tr::tr("View Column"));
    m_picker->setMaximumWidth(BoardStyle::gridPickerMaximumWidth);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_stack = new QuietStack(this);
    m_area = new GridCardArea(this, store);
    m_empty = new UnavailableContentView(
        Tr::tr("No matching tasks"), QStringLiteral("line.3.horizontal.decrease.circle"), QString(), this);
    m_empty->setObjectName(QStringLiteral("gridEmpty"));
    m_stack->addWidget(m_area);
    m_stack->addWidget(m_empty);
    // The area insets its cards by this much, so the margins beside and below it and the spacing
    // above it are reduced to match. The picker has no such inset and gets the room back as its
    // row's left margin.
    constexpr int room = GridCardArea::ringRoom;
    const QMargins padding = BoardStyle::gridPadding;
    layout::Column{
        layout::Margins{padding.left() - room, padding.top(), padding.right() - room,
                        padding.bottom() - room},
        layout::Spacing{BoardStyle::gridSpacing - room},
        layout::Row{layout::Margins{room, 0, 0, 0}, m_picker, layout::Stretch{}},
        layout::Cell{m_stack, 1},
    }
        .attachTo(this);

    // activated comes only from a user's choice, so the setCurrentIndex() in rebuildPicker() does
    // not lead back here.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QString chosen = m_picker->itemData(index).toString();
        if (chosen == m_columnId)
            return;
        m_columnId = chosen;
        m_columnName = m_picker->itemText(index);
        // A removed column's entry goes once another is chosen.
        rebuildPicker();
        refresh();
    });
    connect(&store, &BoardStore::columnsChanged, this, [this] {
        // The picker goes first, because refresh() reads its current text for the grid's
        // accessible name.
        rebuildPicker();
        refresh();
    });
    connect(&store, &BoardStore::tasksChanged, this, &GridBoardView::refresh);
    connect(&store, &BoardStore::membersChanged, m_area->viewport(), qOverload<>(&QWidget::update));
    rebuildPicker();
    // Reads the zoom in force at creation; later changes arrive through event().
    m_area->setZoom(BoardZoomEnvironment::factor(this));
    refresh();
}

int GridBoardView::columnsFor(qreal width, qreal zoom)
{
    return CardListLayouter::columnsFor(width, 260 * zoom, 8 * zoom);
}

// Fills the picker anew from the store and restores the choice by id, so a renamed or moved column
// stays chosen. An empty m_columnId stands for "All Columns".
void GridBoardView::rebuildPicker()
{
    m_picker->clear();
    m_picker->addItem(Tr::tr("All Columns"), QString());
    for (const Column& column : m_store->columns()) {
        m_picker->addItem(ShownText::entry(column.name), column.id);
        // The name is remembered while the column exists, as it is needed once the column is gone.
        if (column.id == m_columnId)
            m_columnName = ShownText::entry(column.name);
    }
    int index = m_columnId.isEmpty() ? 0 : m_picker->findData(m_columnId);
    if (index < 0) {
        // The chosen column left the board: it stays chosen (and shows
        // nothing) until another entry is picked, so the face goes on naming
        // it, as an entry that can be seen but not chosen again.
        m_picker->addItem(m_columnName, m_columnId);
        index = m_picker->count() - 1;
        if (auto* model = qobject_cast<QStandardItemModel*>(m_picker->model()))
            model->item(index)->setEnabled(false);
    }
    m_picker->setCurrentIndex(index);
}

// Collects column by column in the board's order, each with its own filtered order. A chosen
// column that has left the board matches none, so the list is empty.
QList<Task> GridBoardView::visibleTasks() const
{
    QList<Task> out;
    for (const Column& column : m_store->columns())
        if (m_columnId.isEmpty() || column.id == m_columnId)
            out.append(ColumnTasks::build(*m_store, column.id, m_filters, TaskGrouping::none).tasks.toList());
    return out;
}

void GridBoardView::refresh()
{
    const QList<Task> tasks = visibleTasks();
    m_area->setTasks(tasks);
    m_area->setAccessibleName(PaintedCardList::listName(m_picker->currentText(), tasks.size()));
    // An empty list brings up the notice in place of the grid.
    m_stack->setCurrentWidget(tasks.isEmpty() ? static_cast<QWidget*>(m_empty) : m_area);
}

void GridBoardView::setFilters(const BoardFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    refresh();
}

bool GridBoardView::focusCard(const QString& taskId)
{
    // While the notice is showing, the area is not asked and the answer is false.
    return m_stack->currentWidget() == m_area && m_area->focusCard(taskId);
}

void GridBoardView::setSelectedTaskId(const std::optional<QString>& id)
{
    m_area->setSelected(id);
}

void GridBoardView::setShowReviewers(bool show)
{
    m_area->setShowReviewers(show);
}

void GridBoardView::setReviewersAssignable(bool assignable)
{
    m_area->setReviewersAssignable(assignable);
}

bool GridBoardView::event(QEvent* event)
{
    // A new parent can bring another zoom, so it is read again then too; setZoom() ignores a
    // factor that has not changed.
    if (event->type() == BoardZoomEnvironment::changeEventType() || event->type() == QEvent::ParentChange)
        m_area->setZoom(BoardZoomEnvironment::factor(this));
    return QWidget::event(event);
}

} // namespace zelvane
