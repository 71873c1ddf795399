/*
 * Shows a long column of widgets while making only the rows near the view, a slice at a time.
 * setRows() matches rows by key, buildSlice() makes what wanted() names, and relayout() gives each
 * row, built or not, a top in m_tops; slices repeat until one makes nothing. Rows not yet built
 * have a remembered or estimated height, so measuring moves the rows below them, and m_owedScroll
 * gathers that move until the scroll bar can follow. Resizes, ancestors' moves and focus changes
 * lead into the same cycle. m_tops must match the rows and width before it is used.
 */
#include "ui/kit/LazyRowList.h"

#include "ui/kit/TabOrder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLayoutItem>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace zelvane {

namespace {

// A slice of building ends once it has taken this long, so the window
// answers between slices.
constexpr qint64 sliceMs = 30;
// Past this many built rows, rows far out of view go again.
constexpr qsizetype keptRows = 150;
// How far from the focused row a row with a Tab stop is sought on either
// side.
constexpr qsizetype focusReach = 8;

// A row's height at `width`, as a column layout would give it.
int itemHeight(const QWidgetItem& item, int width)
{
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// Looks at focus policies only, of the widget and all its descendants; a hidden or disabled child
// counts too.
bool hasTabStop(const QWidget* widget)
{
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QWidget* child) { return child->focusPolicy() & Qt::TabFocus; });
}

} // namespace

// A row outlasts its widget: after release() the key and height stay, so the rows below keep their
// places. The item points at the widget, so the two are set and cleared together.
struct LazyRowList::Row {
    QString key;
    QWidget* widget = nullptr;
    // The widget's layout item: its size policy and limits, as a layout
    // would read them.
    std::unique_ptr<QWidgetItem> item;
    // The last height measured, and the width it was measured at.
    int height = -1;
    int measuredAt = -1;
};

LazyRowList::LazyRowList(QWidget* parent) : QWidget(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    watchAncestors();
}

LazyRowList::~LazyRowList()
{
    // The rows go with the QWidget part, after this part: nothing may call
    // back in here on their way.
    disconnect(qApp, nullptr, this, nullptr);
    // An ancestor may already have been destroyed; its QPointer is null then.
    for (const QPointer<QWidget>& ancestor : std::as_const(m_ancestors))
        if (ancestor)
            ancestor->removeEventFilter(this);
}

void LazyRowList::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
}

void LazyRowList::setEagerCount(qsizetype count)
{
    m_eagerCount = count;
    scheduleUpdate();
}

void LazyRowList::setEstimatedHeight(int height)
{
    // Only stored. It counts until some row has been measured, after which estimate() prefers the
    // mean.
    m_estimatedHeight = height;
}

void LazyRowList::setRows(const QStringList& keys, Maker make)
{
    // A widget whose key stays is kept, with its height, wherever its row moves to; it is not made
    // again, so new content for it is the caller's to apply. The maker is called with an index
    // into the new keys, also long after this call, from later slices.
    m_make = std::move(make);
    // The row at the top of the view, by key: rows coming and going above it
    // do not move what the user reads.
    const qsizetype anchor = topRow();
    const QString anchorKey = anchor >= 0 ? m_rows[size_t(anchor)].key : QString();
    const int anchorTop = anchor >= 0 ? m_tops[size_t(anchor)] : 0;
    QHash<QString, qsizetype> before;
    before.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        before.insert(m_rows[size_t(i)].key, i);
    std::vector<Row> rows(size_t(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        Row& row = rows[size_t(i)];
        if (const auto it = before.constFind(keys[i]); it != before.cend()) {
            Row& old = m_rows[size_t(*it)];
            // Taking the widget out marks it as used, and what is left in the old rows afterwards
            // is thrown away. If a key comes twice in the new list, the first row with it gets the
            // widget and the second starts unbuilt.
            row.widget = std::exchange(old.widget, nullptr);
            row.item = std::move(old.item);
            row.height = old.height;
            row.measuredAt = old.measuredAt;
        }
        row.key = keys[i];
    }
    for (Row& old : m_rows)
        if (old.widget) {
            old.item.reset();
            QWidget* gone = std::exchange(old.widget, nullptr);
            // A row on its way out answers nothing more: a field that loses
            // the focus as it hides must not commit into its successor.
            gone->blockSignals(true);
            for (QObject* child : gone->findChildren<QObject*>())
                child->blockSignals(true);
            gone->hide();
            // Deleted later because this call may come from a signal of that very row, whose code
            // is still running.
            gone->deleteLater();
        }
    m_rows = std::move(rows);
    m_builtCount = 0;
    // Rows kept change places: the children follow the rows' order, which
    // is what the Tab order falls back on.
    for (const Row& row : m_rows)
        if (row.widget) {
            row.widget->raise();
            ++m_builtCount;
        }
    // Indexes mean other rows now: the focused row is looked up again, and a kept row has to be
    // named again with setKeptRow().
    m_focusRow = indexOf(QApplication::focusWidget());
    m_keptRow = -1;
    // No row stands where it stood: nothing to keep in view.
    m_layoutWidth = -1;
    // With the width and the tops gone, topRow() answers -1, so the relayout() below adds no move
    // of its own; the move is counted once, by key, further down.
    m_tops.clear();
    if (!isLazy())
        for (qsizetype i = 0; i < count(); ++i)
            this->make(i);
    relayout();
    // The anchor's move by the new rows; the slices built after track their
    // own moves.
    for (qsizetype i = 0; i < count() && !anchorKey.isEmpty(); ++i) {
        if (m_rows[size_t(i)].key != anchorKey)
            continue;
        // A top row that stood at 400 and now stands at 500 adds 100. The debt is paid here only
        // if the list already has its new height, since a scroll bar cuts a value to its present
        // range. If the key is gone, nothing is added.
        m_owedScroll += m_tops[size_t(i)] - anchorTop;
        if (m_layoutHeight == height())
            payOwedScroll();
        break;
    }
    if (!isLazy()) {
        setProperty("building", false);
        rowsBuiltOrGone();
    } else {
        // The first slice runs at once rather than queued, so the list does not wait for the event
        // loop to get its first rows.
        buildSlice();
    }
    updateGeometry();
}

qsizetype LazyRowList::topRow() const
{
    // No anchor while the list is hidden or m_tops is out of date.
    if (!isVisible() || m_layoutWidth != width() || qsizetype(m_tops.size()) != count() || count() == 0)
        return -1;
    const QRect shown = shownRect();
    // At the very top there is no anchor either, so rows added above the first come into view
    // instead of being scrolled past.
    if (shown.isEmpty() || shown.top() <= 0)
        return -1;
    // The last row that starts at or above the view's top. With tops 0, 40 and 80 and a view from
    // 50, upper_bound() finds index 2, and one less is row 1.
    return qsizetype(std::upper_bound(m_tops.begin(), m_tops.end(), shown.top()) - m_tops.begin()) - 1;
}

qsizetype LazyRowList::count() const
{
    return qsizetype(m_rows.size());
}

QWidget* LazyRowList::row(qsizetype index) const
{
    return index >= 0 && index < count() ? m_rows[size_t(index)].widget : nullptr;
}

QWidget* LazyRowList::buildRow(qsizetype index)
{
    // Makes the row now, wherever it is. A row far from the view may be released again by a later
    // slice unless setKeptRow() holds it.
    if (index < 0 || index >= count())
        return nullptr;
    if (make(index)) {
        relayout();
        rowsBuiltOrGone();
    }
    return m_rows[size_t(index)].widget;
}

QList<QWidget*> LazyRowList::builtRows() const
{
    QList<QWidget*> out;
    for (const Row& row : m_rows)
        if (row.widget)
            out.append(row.widget);
    return out;
}

qsizetype LazyRowList::indexOf(const QWidget* widget) const
{
    // Climbs from any widget inside a row to the list's direct child. A child that has left the
    // rows and only waits to be deleted gives -1.
    while (widget && widget->parentWidget() != this)
        widget = widget->parentWidget();
    if (!widget)
        return -1;
    for (qsizetype i = 0; i < count(); ++i)
        if (m_rows[size_t(i)].widget == widget)
            return i;
    return -1;
}

void LazyRowList::setKeptRow(qsizetype index)
{
    // An index out of range, such as -1, ends the keeping and builds nothing.
    m_keptRow = index;
    buildRow(index);
}

// --- Sizes.

int LazyRowList::estimate() const
{
    return m_meanHeight > 0 ? m_meanHeight : m_estimatedHeight;
}

int LazyRowList::rowHeight(const Row& row, int width) const
{
    // Stores nothing, so heightForWidth() can try widths the list does not have. A row without a
    // widget answers with its last height, even if that was taken at another width.
    if (row.widget) {
        if (row.measuredAt == width)
            return row.height;
        return itemHeight(*row.item, width);
    }
    return row.height >= 0 ? row.height : estimate();
}

void LazyRowList::measure(Row& row, int width)
{
    // Setting measuredAt to -1 is how the event handlers force a new measurement at an unchanged
    // width.
    if (!row.widget || row.measuredAt == width)
        return;
    row.item->invalidate();
    row.height = itemHeight(*row.item, width);
    row.measuredAt = width;
}

int LazyRowList::heightForWidth(int width) const
{
    // The answer for one width is remembered, as layouts ask repeatedly; relayout() drops it. The
    // sum is kept in 64 bits and cut to Qt's largest widget size. Three rows of 40 with a spacing
    // of 8 give 136.
    if (width == m_hintWidth)
        return m_hintHeight;
    qint64 height = 0;
    for (const Row& row : m_rows)
        height += rowHeight(row, width);
    if (count() > 1)
        height += qint64(m_spacing) * (count() - 1);
    m_hintWidth = width;
    m_hintHeight = int(std::min<qint64>(height, QWIDGETSIZE_MAX));
    return m_hintHeight;
}

QSize LazyRowList::sizeHint() const
{
    const int width = m_rowHintWidth;
    // The width is that of the widest row built at the last relayout(); the height is worked out
    // for the width the list really has, once it has one.
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize LazyRowList::minimumSizeHint() const
{
    return {m_rowMinimumWidth, 0};
}

void LazyRowList::relayout()
{
    const int width = this->width();
    const qsizetype n = count();
    // The row at the top of the view, and where it stood.
    const qsizetype anchor = topRow();
    const int anchorTop = anchor >= 0 ? m_tops[size_t(anchor)] : 0;
    qint64 measured = 0;
    qsizetype measuredCount = 0;
    m_rowHintWidth = 0;
    m_rowMinimumWidth = 0;
    for (Row& row : m_rows) {
        if (row.widget) {
            measure(row, width);
            m_rowHintWidth = std::max(m_rowHintWidth, row.item->sizeHint().width());
            m_rowMinimumWidth = std::max(m_rowMinimumWidth, row.item->minimumSize().width());
        }
        if (row.height >= 0) {
            measured += row.height;
            ++measuredCount;
        }
    }
    // Must come before the rows are stacked, because rowHeight() uses it for rows never measured.
    // Released rows count too. Heights of 40, 50 and 60 give 50; with none measured, 0 sends
    // estimate() back to the preset height.
    m_meanHeight = measuredCount ? int(measured / measuredCount) : 0;
    m_tops.resize(size_t(n));
    qint64 y = 0;
    for (qsizetype i = 0; i < n; ++i) {
        Row& row = m_rows[size_t(i)];
        m_tops[size_t(i)] = int(std::min<qint64>(y, QWIDGETSIZE_MAX));
        const int height = rowHeight(row, width);
        if (row.widget)
            row.item->setGeometry(QRect(0, m_tops[size_t(i)], width, height));
        y += height + m_spacing;
    }
    // The loop adds a gap after each row, the last included. Three rows of 40 with a spacing of 8
    // have tops 0, 48 and 96, and y ends at 144, so the total is 136.
    if (n > 0)
        y -= m_spacing;
    const int total = int(std::min<qint64>(y, QWIDGETSIZE_MAX));
    m_layoutWidth = width;
    m_hintWidth = -1;
    if (anchor >= 0 && anchor < n) {
        // If ten rows above the top one were taken as 40 high and prove to be 50, it moves down by
        // 100 and the view owes the same.
        if (const int moved = m_tops[size_t(anchor)] - anchorTop)
            m_owedScroll += moved;
    }
    // While the height still has to change, the scroll bar's range is the old one, so the debt
    // waits for the resize; otherwise it is paid now.
    if (total != m_layoutHeight || total != height()) {
        m_layoutHeight = total;
        updateGeometry();
    } else {
        payOwedScroll();
    }
}

// --- What is on screen.

QRect LazyRowList::shownRect() const
{
    // The list may not have been resized to its rows yet, so the larger height counts.
    const int height = std::max(this->height(), m_layoutHeight);
    if (!isVisible()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Before it is shown, the list assumes a screenful from its top, so the first rows can be
        // built in advance.
        return {0, 0, width(), std::min(height, screen ? screen->size().height() : 1000)};
    }
    QRect shown(0, 0, width(), height);
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        // The parent's area in the list's own coordinates. A list at y = -500 in a viewport 400
        // high shows 500 to 899. Each ancestor up to the window can cut this further.
        shown &= QRect(-offset, w->parentWidget()->size());
    }
    // Where the view is going: scrolling still owed to keep its top row in
    // place moves it there.
    return shown.translated(0, m_owedScroll);
}

QAbstractScrollArea* LazyRowList::scrollArea() const
{
    // The nearest area that scrolls the list: one that holds it outside its viewport does not move
    // it and is passed over.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->viewport()->isAncestorOf(this))
            return area;
    return nullptr;
}

void LazyRowList::payOwedScroll()
{
    if (!m_owedScroll)
        return;
    // Cleared before the scroll bar moves, because shownRect() adds the debt and would count it
    // twice during the events that follow. Without a scroll area the debt is dropped.
    const int owed = std::exchange(m_owedScroll, 0);
    if (QAbstractScrollArea* area = scrollArea())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + owed);
}

QList<qsizetype> LazyRowList::wanted() const
{
    const qsizetype n = count();
    QList<qsizetype> out;
    if (n == 0)
        return out;
    if (!isLazy()) {
        for (qsizetype i = 0; i < n; ++i)
            out.append(i);
        return out;
    }
    // The order is the order of building, which matters when a slice runs out of time: the ends
    // and the kept row, then the rows in view, then those below, then those above. An index can
    // appear twice; buildSlice() skips rows that have a widget.
    out << 0 << n - 1;
    if (m_keptRow >= 0 && m_keptRow < n)
        out << m_keptRow;
    const QRect shown = shownRect();
    if (shown.isEmpty() || qsizetype(m_tops.size()) != n)
        return out;
    // One view's height beyond each edge, and at least 300: a view 800 high has rows ready for the
    // next 800 in both directions.
    const int margin = std::max(shown.height(), 300);
    const auto rowAt = [this](int y) {
        return std::max<qsizetype>(
            0, qsizetype(std::upper_bound(m_tops.begin(), m_tops.end(), y) - m_tops.begin()) - 1);
    };
    const qsizetype first = rowAt(shown.top());
    const qsizetype last = rowAt(shown.bottom());
    for (qsizetype i = first; i <= last; ++i)
        out.append(i);
    for (qsizetype i = last + 1; i < n && m_tops[size_t(i)] <= shown.bottom() + margin; ++i)
        out.append(i);
    // The next row's top stands for this row's bottom edge, give or take the spacing.
    for (qsizetype i = first - 1; i >= 0 && m_tops[size_t(i + 1)] >= shown.top() - margin; --i)
        out.append(i);
    return out;
}

// --- Building.

bool LazyRowList::make(qsizetype index)
{
    // The index must be valid. True means a widget was made, and the caller then has to call
    // relayout(), as the row has no geometry yet.
    Row& row = m_rows[size_t(index)];
    if (row.widget || !m_make)
        return false;
    QWidget* widget = m_make(index);
    widget->setParent(this);
    row.widget = widget;
    row.item = std::make_unique<QWidgetItem>(widget);
    row.measuredAt = -1;
    // The widget goes just under the next built row, so the children keep the order of the rows:
    // with rows 0 and 9 built, row 4 goes in before 9.
    QWidget* next = nullptr;
    for (qsizetype i = index + 1; i < count() && !next; ++i)
        next = m_rows[size_t(i)].widget;
    if (next)
        widget->stackUnder(next);
    else
        widget->raise();
    // Changing the parent hides a widget, so it has to be shown explicitly.
    widget->show();
    ++m_builtCount;
    return true;
}

void LazyRowList::release(qsizetype index)
{
    Row& row = m_rows[size_t(index)];
    if (!row.widget)
        return;
    row.item.reset();
    QWidget* gone = std::exchange(row.widget, nullptr);
    gone->hide();
    gone->deleteLater();
    --m_builtCount;
}

bool LazyRowList::releaseFarRows()
{
    // Up to keptRows nothing goes. Past that, all rows out of reach go, not just the surplus.
    if (m_builtCount <= keptRows || qsizetype(m_tops.size()) != count())
        return false;
    const QRect shown = shownRect();
    if (shown.isEmpty() || !isVisible())
        return false;
    // Three views against the one that wanted() builds ahead, so a row just released is not wanted
    // back at the next small scroll. A view 500 high keeps rows within 1500.
    const int reach = 3 * std::max(shown.height(), 300);
    const QWidget* focus = QApplication::focusWidget();
    bool released = false;
    // The first and last row are left out of the loop, since wanted() always asks for them.
    for (qsizetype i = 1; i + 1 < count(); ++i) {
        const Row& row = m_rows[size_t(i)];
        // The kept row, the rows around the focus and the row holding it stay: releasing them
        // would take away the focus or the next Tab's target.
        if (!row.widget || i == m_keptRow || (m_focusRow >= 0 && std::abs(i - m_focusRow) <= focusReach) ||
            (focus && row.widget->isAncestorOf(focus)))
            continue;
        const int top = m_tops[size_t(i)];
        if (top + row.height < shown.top() - reach || top > shown.bottom() + reach) {
            release(i);
            released = true;
        }
    }
    return released;
}

void LazyRowList::buildSlice()
{
    // Cleared first, so that a change during this slice can queue another.
    m_updateQueued = false;
    // wanted() reads the tops, so they must fit the present rows and width.
    if (m_layoutWidth != width() || qsizetype(m_tops.size()) != count())
        relayout();
    QElapsedTimer clock;
    clock.start();
    bool built = false;
    for (const qsizetype i : wanted()) {
        if (m_rows[size_t(i)].widget)
            continue;
        // The clock counts only after one row has been made, so even a very slow row cannot stop
        // the building from getting on.
        if (built && clock.elapsed() >= sliceMs)
            break;
        built |= make(i);
    }
    const bool released = isLazy() && releaseFarRows();
    if (built || released) {
        relayout();
        rowsBuiltOrGone();
    }
    // Rows just measured move the others: the next turn looks again, until
    // a turn finds every row it wants.
    setProperty("building", built);
    if (built)
        scheduleUpdate();
}

void LazyRowList::scheduleUpdate()
{
    // Many moves and resizes in one turn of the event loop lead to a single slice.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(this, &LazyRowList::buildSlice, Qt::QueuedConnection);
}

void LazyRowList::rowsBuiltOrGone()
{
    // The Tab order is set before the signal, so its receivers find it ready.
    orderTabStops();
    emit rowsChanged();
}

void LazyRowList::orderTabStops()
{
    QHash<const QWidget*, qsizetype> rowIndex;
    for (qsizetype i = 0; i < count(); ++i)
        if (const QWidget* widget = m_rows[size_t(i)].widget)
            rowIndex.insert(widget, i);
    // Climbs from a tab stop to the row it lies in; a stop in none of the rows gets -1.
    orderTabStopsByRow(this, [&](const QWidget* stop) {
        while (stop && stop->parentWidget() != this)
            stop = stop->parentWidget();
        return rowIndex.value(stop, -1);
    });
}

void LazyRowList::focusChanged(QWidget* now)
{
    // Focus that is nowhere or outside the list gives -1, which lets the rows around the old one
    // be released.
    const qsizetype index = now && isAncestorOf(now) ? indexOf(now) : -1;
    if (index == m_focusRow)
        return;
    m_focusRow = index;
    if (index < 0 || !isLazy())
        return;
    // The rows beside it exist before the next Tab or Shift+Tab.
    bool built = false;
    // On each side rows are made until one has a Tab stop, at most focusReach of them. If row 20
    // takes the focus and row 21 only shows text, row 22 is made as well.
    for (const int direction : {+1, -1}) {
        for (qsizetype i = index + direction, steps = 0; i >= 0 && i < count() && steps < focusReach;
             i += direction, ++steps) {
            built |= make(i);
            if (hasTabStop(m_rows[size_t(i)].widget))
                break;
        }
    }
    if (built) {
        relayout();
        rowsBuiltOrGone();
    }
}

// --- Events.

void LazyRowList::watchAncestors()
{
    // The chain of parents may have changed, so the old filters go before new ones are set;
    // otherwise a former ancestor would still trigger updates.
    for (const QPointer<QWidget>& ancestor : std::as_const(m_ancestors))
        if (ancestor)
            ancestor->removeEventFilter(this);
    m_ancestors.clear();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_ancestors.append(w);
    }
}

bool LazyRowList::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A row changed its size; which one is not said.
        for (Row& row : m_rows)
            row.measuredAt = -1;
        relayout();
        scheduleUpdate();
        return true;
    case QEvent::ParentChange:
        watchAncestors();
        scheduleUpdate();
        break;
    case QEvent::Show:
        // Heights taken while hidden may predate the final style and font, so all are measured
        // again. From here on shownRect() also reports the real view instead of a screenful.
        for (Row& row : m_rows)
            row.measuredAt = -1;
        relayout();
        scheduleUpdate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void LazyRowList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Measures at the new width. If the list now has the height it asked for, this pays the scroll
    // debt too.
    relayout();
    scheduleUpdate();
    // The list's new height has reached its scroll area (it is what made
    // this size): the view's top row can go back where it was.
    if (m_owedScroll)
        QMetaObject::invokeMethod(this, &LazyRowList::payOwedScroll, Qt::QueuedConnection);
}

bool LazyRowList::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        scheduleUpdate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // An ancestor that moves or changes size can bring other rows into view. When the list is
        // not lazy, all rows are built already.
        if (isLazy())
            scheduleUpdate();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zelvane
