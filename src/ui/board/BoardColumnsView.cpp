/*
 * Shows a board's columns side by side in a horizontal scroller and, past a set number of columns,
 * builds their views only where they are wanted. syncColumns() matches m_views to the store, and
 * layoutColumns() records a left edge and a width for each column, built or not. wantedColumns()
 * reads those records to choose what to build. buildSlice() then builds for a short time, releases
 * far columns and queues itself again until a turn builds nothing.
 */
#include "ui/board/BoardColumnsView.h"

#include "core/board/BoardStore.h"
#include "core/board/ColumnWidthStore.h"
#include "ui/board/BoardPanSurface.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace zelvane {

namespace {

// A slice of building ends once it has taken this long, so the window
// answers between slices.
constexpr qint64 sliceMs = 30;
// Past this many built columns, columns far out of view go again.
constexpr qsizetype keptColumns = 40;

// The row that holds the columns: its owner lays them out side by side at
// full height; it draws the column insertion bar in the gap beside a column,
// and reports clicks on its empty background.
class ColumnsRow : public QWidget {
public:
    explicit ColumnsRow(BoardColumnsView* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("boardColumnsRow"));
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_owner->layoutColumns(); }
    bool event(QEvent* event) override
    {
        // The row has no QLayout, so Qt sends it this event when a visible column's preferred size
        // changes, and the owner places the columns again.
        if (event->type() == QEvent::LayoutRequest)
            m_owner->layoutColumns();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::background(palette()));
        painter.setRenderHint(QPainter::Antialiasing);
        // An empty value means no bar for that column; true puts the bar after it and false before
        // it.
        for (ColumnView* view : m_owner->columnViews()) {
            const std::optional<bool> after = view->columnInsertion();
            if (!after)
                continue;
            const QRect g = view->geometry();
            // QRect::right() is left + width - 1, hence the + 1. For a column at 100 that is 280
            // wide, right() is 379 and the bar after it is centred on 387, reaching from 385.5 to
            // 388.5; the bar before it is centred on 93.
            const qreal x = *after ? g.right() + 1 + 7 : g.left() - 7;
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::primary(palette()));
            painter.drawRoundedRect(QRectF(x - 1.5, g.top() + 4, 3, g.height() - 8), 1.5, 1.5);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->button() == Qt::LeftButton; }
    // A click counts only if the left button went down on this row and comes up inside it, so a
    // drag that ends outside reports nothing.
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
    // Set before syncColumns() runs, because building a column calls it and calling an empty
    // std::function throws. Until setWidthSource() replaces it, a column without a width of its
    // own gets the default.
    m_widthOf = [](const Column& column) { return column.width.value_or(ColumnWidthStore::defaultWidth); };
    connect(&store, &BoardStore::columnsChanged, this, &BoardColumnsView::syncColumns);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &BoardColumnsView::scheduleBuild);
    // qApp reports focus changes in the whole application, so focusChanged() has to sort out those
    // outside this view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    syncColumns();
}

BoardColumnsView::~BoardColumnsView()
{
    // The columns go with the QWidget part, after this part: their focus
    // must not call back in here on the way.
    disconnect(qApp, nullptr, this, nullptr);
}

void BoardColumnsView::setWidthSource(std::function<double(const Column&)> widthOf)
{
    m_widthOf = std::move(widthOf);
    refreshWidths();
}

// The views take their widths first, because layoutColumns() reads them back through
// view->width().
void BoardColumnsView::refreshWidths()
{
    for (ColumnView* view : std::as_const(m_views))
        view->setUnscaledWidth(m_widthOf(view->column()));
    layoutColumns();
}

// Places the built columns and records where the unbuilt ones would be, so that the scroll range
// and wantedColumns() cover the whole board. m_lefts and m_widths follow the store's order, and
// their size tells other methods whether they still match it.
void BoardColumnsView::layoutColumns()
{
    const QList<Column>& columns = m_store->columns();
    const qreal zoom = BoardZoomEnvironment::factor(m_row);
    const int h = qMax(0, m_row->height() - 2 * margin);
    m_lefts.resize(size_t(columns.size()));
    m_widths.resize(size_t(columns.size()));
    int x = margin;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ColumnView* view = m_views.value(columns[i].id);
        // A built column knows its width; for any other it is worked out from the unscaled width,
        // so 280 at a zoom of 1.5 counts as 420.
        const int w = view ? view->width() : qRound(m_widthOf(columns[i]) * zoom);
        if (view)
            view->setGeometry(x, margin, w, h);
        m_lefts[size_t(i)] = x;
        m_widths[size_t(i)] = w;
        x += w + spacing;
    }
    // The loop leaves one spacing after the last column, which is swapped for the right margin.
    // Two columns of 280 and 300 thus need margin + 280 + spacing + 300 + margin.
    const int wanted = x - spacing + margin;
    // A new minimum can resize the row, which leads back to this method; the comparison lets that
    // second pass end.
    if (m_row->minimumWidth() != wanted)
        m_row->setMinimumWidth(qMax(0, wanted));
    // Changed places can bring other columns into reach. The build is only queued, so buildSlice()
    // can call this method without recursion.
    if (isLazy())
        scheduleBuild();
}

void BoardColumnsView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (isLazy())
        scheduleBuild();
}

// The order comes from the store, because m_views is keyed by id. Columns not yet built are left
// out, so an index here is not an index into the store.
QList<ColumnView*> BoardColumnsView::columnViews() const
{
    QList<ColumnView*> out;
    for (const Column& column : m_store->columns())
        if (ColumnView* view = m_views.value(column.id))
            out.append(view);
    return out;
}

// Gives a new view all the current settings, so it matches the columns built earlier. The caller
// must put it into m_views; until then layoutColumns() does not place it.
ColumnView* BoardColumnsView::makeColumn(const Column& column)
{
    auto* view = new ColumnView(*m_store, column, &m_panning, m_row);
    view->setUnscaledWidth(m_widthOf(column));
    view->setFilters(m_filters);
    view->setGrouping(m_grouping);
    view->setSelectedTaskId(m_selected);
    view->setShowReviewers(m_showReviewers);
    view->setReviewersAssignable(m_reviewersAssignable);
    // The handlers capture a copy of the id, as `column` is a reference that may not outlive this
    // call.
    const QString id = column.id;
    connect(view, &ColumnView::taskSelected, this, &BoardColumnsView::taskSelected);
    connect(view, &ColumnView::fullTaskRequested, this, &BoardColumnsView::fullTaskRequested);
    connect(view, &ColumnView::createRequested, this, [this, id] { emit createRequested(id); });
    connect(view, &ColumnView::resized, this, [this, id](double w) { emit columnResized(id, w); });
    connect(view, &ColumnView::resizeEnded, this, [this, id] { emit columnResizeEnded(id); });
    // Edit and delete ask the view for its column when the signal comes, so they pass on what
    // setColumn() stored last.
    connect(view, &ColumnView::editRequested, this, [this, view] { emit editRequested(view->column()); });
    connect(view, &ColumnView::deleteRequested, this, [this, view] { emit deleteRequested(view->column()); });
    connect(view, &ColumnView::pullRequestNeeded, this, &BoardColumnsView::pullRequestNeeded);
    connect(view, &ColumnView::deleteTaskRequested, this, &BoardColumnsView::deleteTaskRequested);
    connect(view, &ColumnView::reviewerCapsuleClicked, this, &BoardColumnsView::reviewerCapsuleClicked);
    if (auto* cards = view->findChild<ColumnCardList*>()) {
        // The height goes out in screen coordinates because the two card lists do not share a
        // coordinate system; stepKeyboardOut() maps it into the target list.
        connect(cards, &ColumnCardList::keyboardStepOut, this, [this, view, cards](int direction, qreal y) {
            stepKeyboardOut(view, direction, cards->viewport()->mapToGlobal(QPointF(0, y)));
        });
    }
    // A child added to a parent that is already visible stays hidden until it is shown.
    view->show();
    return view;
}

// Builds the column at once, outside the time slices, for callers that need it now. It is laid out
// before it is returned, since callers scroll to its position. An id the store does not know gives
// nullptr.
ColumnView* BoardColumnsView::ensureView(const QString& columnId)
{
    if (ColumnView* view = m_views.value(columnId))
        return view;
    for (const Column& column : m_store->columns()) {
        if (column.id != columnId)
            continue;
        ColumnView* view = makeColumn(column);
        m_views.insert(column.id, view);
        layoutColumns();
        orderTabStops();
        return view;
    }
    return nullptr;
}

void BoardColumnsView::stepKeyboardOut(ColumnView* from, int direction, QPointF globalPoint)
{
    // Left and right on a card go to the card beside it in the nearest
    // column that has cards; empty columns are stepped over.
    const QList<Column> columns = m_store->columns();
    qsizetype start = -1;
    for (qsizetype i = 0; i < columns.size() && start < 0; ++i)
        if (columns[i].id == from->column().id)
            start = i;
    if (start < 0)
        return;
    // `direction` must not be 0, as the loop moves on by it alone. Passing the first or last
    // column without finding a card leaves the focus where it is.
    for (qsizetype i = start + direction; i >= 0 && i < columns.size(); i += direction) {
        // A column out of view knows its cards once it is built.
        ColumnView* view = ensureView(columns[i].id);
        auto* cards = view ? view->findChild<ColumnCardList*>() : nullptr;
        if (!cards || cards->tasks().tasks.isEmpty())
            continue;
        ensureWidgetVisible(view, 0, 0);
        cards->focusCardNear(cards->viewport()->mapFromGlobal(globalPoint).y());
        return;
    }
}

// Brings the views in line with the store. A small board gets its missing columns built here; on a
// large one only existing views are updated, and buildSlice() adds the rest.
void BoardColumnsView::syncColumns()
{
    QSet<QString> ids;
    for (const Column& column : m_store->columns()) {
        ids.insert(column.id);
        ColumnView* view = m_views.value(column.id);
        if (!view && !isLazy())
            m_views.insert(column.id, view = makeColumn(column));
        else if (view)
            view->setColumn(column);
        if (view)
            view->setUnscaledWidth(m_widthOf(column));
    }
    // erase() returns the next iterator, so the loop advances by hand only for columns that stay.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // Hidden now so that it disappears at once, and deleted later in case the change came from
        // one of the column's own handlers.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_views.erase(it);
    }
    layoutColumns();
    m_row->update();
    orderTabStops();
    // Called directly and after the layout, so a large board has its first columns without waiting
    // for a queued turn.
    if (isLazy())
        buildSlice();
    else
        setProperty("building", false);
}

// Asked afresh each time, because columns come and go; a board with exactly eagerColumns columns
// is still built in full.
bool BoardColumnsView::isLazy() const
{
    return m_store->columns().size() > eagerColumns;
}

// Lists column indices in the order they should be built: those in view, the first and last, the
// neighbours of the focused one, then those within reach to the right and to the left. With a
// viewport of 1000 scrolled to 2000, these ranges are 2000 to 3000, 3000 to 4000 and 1000 to 2000.
// An index may occur twice, which callers must allow for.
QList<qsizetype> BoardColumnsView::wantedColumns() const
{
    const QList<Column>& columns = m_store->columns();
    const qsizetype n = columns.size();
    QList<qsizetype> out;
    // Places recorded for a different number of columns would be read with the wrong indices, so
    // nothing is wanted until the next layout.
    if (qsizetype(m_lefts.size()) != n || n == 0)
        return out;
    const int left = horizontalScrollBar()->value();
    const int right = left + viewport()->width();
    // A narrow viewport still looks 600 pixels ahead: at a width of 400 the reach is 600, not 400.
    const int reach = std::max(viewport()->width(), 600);
    const auto shows = [&](qsizetype i, int from, int to) {
        return m_lefts[size_t(i)] + m_widths[size_t(i)] > from && m_lefts[size_t(i)] < to;
    };
    for (qsizetype i = 0; i < n; ++i)
        if (shows(i, left, right))
            out.append(i);
    out << 0 << n - 1;
    // Clamped at both ends: with the first column focused this adds columns 0 and 1.
    for (qsizetype i = 0; i < n && m_focusColumn; ++i)
        if (columns[i].id == *m_focusColumn)
            out << std::max<qsizetype>(0, i - 1) << std::min(n - 1, i + 1);
    for (qsizetype i = 0; i < n; ++i)
        if (!shows(i, left, right) && shows(i, right, right + reach))
            out.append(i);
    // Runs backwards so that the column nearest to the view comes first.
    for (qsizetype i = n - 1; i >= 0; --i)
        if (!shows(i, left, right) && shows(i, left - reach, left))
            out.append(i);
    return out;
}

// Many scroll and layout signals can arrive in one turn of the event loop; the flag folds them
// into a single queued buildSlice().
void BoardColumnsView::scheduleBuild()
{
    if (m_buildQueued || !isLazy())
        return;
    m_buildQueued = true;
    QMetaObject::invokeMethod(this, &BoardColumnsView::buildSlice, Qt::QueuedConnection);
}

void BoardColumnsView::buildSlice()
{
    // Cleared first, so that a layout or the end of this slice can queue the next one.
    m_buildQueued = false;
    const QList<Column> columns = m_store->columns();
    if (qsizetype(m_lefts.size()) != columns.size())
        layoutColumns();
    QElapsedTimer clock;
    clock.start();
    bool built = false;
    for (const qsizetype i : wantedColumns()) {
        if (m_views.contains(columns[i].id))
            continue;
        // Tests `built` as well, so each slice builds at least one missing column however slow it
        // is. If a column takes 20 ms, the checks see about 0, 20 and 40 ms, and the slice stops
        // after two.
        if (built && clock.elapsed() >= sliceMs)
            break;
        m_views.insert(columns[i].id, makeColumn(columns[i]));
        built = true;
    }
    const bool released = releaseFarColumns();
    // A slice that changed nothing does no layout. Since a layout queues another slice, this is
    // what brings the chain to an end.
    if (built || released) {
        layoutColumns();
        m_row->update();
        orderTabStops();
    }
    // Columns just built may move the view: the next turn looks again,
    // until a turn finds every column it wants.
    setProperty("building", built);
    if (built)
        scheduleBuild();
}

// Drops views far from the viewport once more than 40 exist. When it does run, all the columns
// beyond the limit go, so fewer than 40 may remain. Wanted columns stay out of it, so buildSlice()
// does not have to rebuild what was just released.
bool BoardColumnsView::releaseFarColumns()
{
    const QList<Column>& columns = m_store->columns();
    if (m_views.size() <= keptColumns || qsizetype(m_lefts.size()) != columns.size() || !isVisible())
        return false;
    const QList<qsizetype> wanted = wantedColumns();
    const QSet<qsizetype> kept(wanted.cbegin(), wanted.cend());
    const int left = horizontalScrollBar()->value();
    const int right = left + viewport()->width();
    // Three times the distance used for building. With a viewport of 1000, columns are built up to
    // 1000 pixels outside it but released only past 3000, so scrolling to and fro does not build
    // and drop the same ones.
    const int reach = 3 * std::max(viewport()->width(), 600);
    const QWidget* focus = QApplication::focusWidget();
    bool released = false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ColumnView* view = m_views.value(columns[i].id);
        // The column holding the keyboard focus stays however far away it is, because deleting it
        // would take the focus with it.
        if (!view || kept.contains(i) || (focus && view->isAncestorOf(focus)))
            continue;
        if (m_lefts[size_t(i)] + m_widths[size_t(i)] < left - reach || m_lefts[size_t(i)] > right + reach) {
            m_views.remove(columns[i].id);
            view->hide();
            view->deleteLater();
            released = true;
        }
    }
    return released;
}

// Climbs from the focused widget to the column around it, if there is one. `now` is null when the
// focus leaves the application, and then no column counts as focused.
void BoardColumnsView::focusChanged(QWidget* now)
{
    ColumnView* column = nullptr;
    for (QWidget* w = now; w && w != m_row && !column; w = w->parentWidget())
        column = qobject_cast<ColumnView*>(w);
    // The second test turns away a column that belongs to another instance of this view.
    if (!column || !m_row->isAncestorOf(column)) {
        m_focusColumn.reset();
        return;
    }
    // Moving between cards of one column changes nothing, so no neighbours need to be looked up.
    if (m_focusColumn == column->column().id)
        return;
    m_focusColumn = column->column().id;
    if (!isLazy())
        return;
    // The columns beside it exist before the next Tab or Shift+Tab.
    const QList<Column> columns = m_store->columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].id != *m_focusColumn)
            continue;
        for (const qsizetype j : {i - 1, i + 1})
            if (j >= 0 && j < columns.size())
                ensureView(columns[j].id);
    }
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
    // Links each stop to the one before it: for A, B and C it chains A to B, then B to C.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    // Sent once the chain is complete, so a listener can link its own stops before or after the
    // columns.
    emit tabStopsOrdered();
}

// Kept in a member as well as passed on, because makeColumn() reads the member for a column built
// later. The other four setters of this kind follow the same rule, and a new setting has to be
// added to makeColumn() too.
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

// Scrolls a task's column into view, building it first if needed. An unknown task, or one without
// a column, leaves the view where it is.
void BoardColumnsView::revealColumnOf(const QString& taskId)
{
    ColumnView* view = nullptr;
    for (const Task& task : m_store->tasks())
        if (task.id == taskId && task.columnId)
            view = ensureView(*task.columnId);
    if (!view)
        return;
    // The column fits if there is also room for a spacing on either side; then the view scrolls no
    // further than it must. A wider one could not show in full, so its left edge is brought to one
    // spacing from the viewport's left.
    if (view->width() + 2 * spacing <= viewport()->width()) {
        ensureWidgetVisible(view, spacing, 0);
        return;
    }
    const int left = view->mapTo(widget(), QPoint(0, 0)).x();
    horizontalScrollBar()->setValue(qMax(0, left - spacing));
}

// Builds the task's column if needed, scrolls to it and focuses the card. It returns false without
// scrolling when the task is unknown, has no column, or has no card in the column's list.
bool BoardColumnsView::focusCard(const QString& taskId)
{
    // A card shows only in its task's column.
    std::optional<QString> columnId;
    for (const Task& task : m_store->tasks())
        if (task.id == taskId)
            columnId = task.columnId;
    ColumnView* view = columnId ? ensureView(*columnId) : nullptr;
    auto* cards = view ? view->findChild<ColumnCardList*>() : nullptr;
    if (!cards || cards->cardIndex(taskId) < 0)
        return false;
    ensureWidgetVisible(view, spacing, 0);
    return cards->focusCard(taskId);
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
