/*
 * Lays out toggle chips in a grid of equal columns, paints them without child widgets and scrolls
 * them by a pixel offset when they do not fit. The geometry follows from the width: chipRect()
 * places a chip and chipAt() reverses that for the mouse and tooltips. A press by mouse, Space or
 * screen reader only emits toggled() with the wanted state; the chip looks chosen once the owner
 * calls setChosen(). Since there are no child widgets, the accessible classes present each chip by
 * its index.
 */
#include "ui/task/FlexibleChipRow.h"

#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PaintedItemAccessible.h"
#include "ui/kit/PaintedListAccessible.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/ScrollFocusIntoView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>

namespace zelvane {

namespace {

// One chip as a screen reader hears it: a toggle named by its text, checked
// while chosen, pressed through its action. It stands for its index.
class ChipAccessible : public PaintedActionItemAccessible {
public:
    ChipAccessible(FlexibleChipRow* row, int index)
        : PaintedActionItemAccessible(row, row, toggleAction()), m_row(row), m_index(index)
    {
    }

    // The item holds an index, not a chip: it turns invalid when the row is destroyed or the list
    // gets too short, and otherwise stands for whatever chip is now at that place.
    bool isValid() const override { return m_row && m_row->chip(m_index); }
    QString text(QAccessible::Text t) const override
    {
        const FlexibleChipRow::Chip* chip = isValid() ? m_row->chip(m_index) : nullptr;
        if (!chip)
            return {};
        if (t == QAccessible::Name)
            return chip->text;
        if (t == QAccessible::Description)
            return chip->toolTip;
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }

protected:
    QRect paintedRect() const override { return m_row->chipRect(m_index); }
    bool isCurrent() const override { return m_row->current() == m_index; }
    void addStates(QAccessible::State& state) const override
    {
        state.checkable = true;
        state.checked = m_row->isChosen(m_row->chip(m_index)->id);
    }
    void press() override
    {
        const QString id = m_row->chip(m_index)->id;
        // Sends the same signal as a click, asking for the opposite of the present choice.
        emit m_row->toggled(id, !m_row->isChosen(id));
    }

private:
    QPointer<FlexibleChipRow> m_row;
    int m_index;
};

// The chips as a group of toggles, named as the caption over them reads.
class ChipRowAccessible : public PaintedListAccessible<int> {
public:
    explicit ChipRowAccessible(FlexibleChipRow* row) : PaintedListAccessible(row, QAccessible::Grouping) {}

    int childCount() const override { return int(row()->count()); }
    QAccessibleInterface* child(int index) const override
    {
        return row()->chip(index) ? item(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The keyboard focus belongs to the whole row, so the current chip is reported as the
        // focused child.
        return row()->hasFocus() ? child(row()->current()) : nullptr;
    }

protected:
    QAccessibleInterface* makeItem(const int& index) const override
    {
        return new ChipAccessible(row(), index);
    }
    int indexOfItem(const int& index) const override { return row()->chip(index) ? index : -1; }
    int childIndexAt(QPoint at) const override { return row()->chipAt(row()->mapFromGlobal(at)); }

private:
    FlexibleChipRow* row() const { return static_cast<FlexibleChipRow*>(widget()); }
};

// Qt offers objects of other classes here as well; null leaves them to the other factories.
QAccessibleInterface* chipRowFactory(const QString&, QObject* object)
{
    if (auto* row = qobject_cast<FlexibleChipRow*>(object))
        return new ChipRowAccessible(row);
    return nullptr;
}

} // namespace

FlexibleChipRow::FlexibleChipRow(TaskChip::Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // A static local is initialised once, so the factory is installed with the first row and not
    // again for later ones.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(chipRowFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask heightForWidth() only when the policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::NoFocus); // until it has chips
    // Without tracking, moves arrive only while a button is held, and the hand cursor would not
    // follow the pointer.
    setMouseTracking(true);
    setFont(TaskChip::font());
}

void FlexibleChipRow::setChips(QList<Chip> chips)
{
    m_chips = std::move(chips);
    // No chips, no Tab stop: an empty group would be met by Tab and heard
    // with nothing in it.
    setFocusPolicy(m_chips.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    // Keeps the current index inside the new list: 7 becomes 3 when four chips remain. An empty
    // list gives 0, for which chip() returns null.
    m_current = qBound(0, m_current, qMax(0, int(m_chips.size()) - 1));
    // A press under way is dropped, because its index may now mean another chip.
    m_pressed = -1;
    updateGeometry();
    update();
    announceListChanged(this);
}

void FlexibleChipRow::setChosen(const QSet<QString>& ids)
{
    if (ids == m_chosen)
        return;
    m_chosen = ids;
    update();
}

int FlexibleChipRow::columnsFor(int width) const
{
    // n columns need only n - 1 gaps, so one gap is added to the width before dividing. With a
    // minimum of 100 and a spacing of 8, 316 pixels hold three columns (324 / 108) and 315 hold
    // two. The result is at least 1, so callers can divide by it.
    return qMax(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int FlexibleChipRow::rowHeight() const
{
    // Measured with an empty text: every row has the same height, whatever its chips say.
    return qCeil(TaskChip::size(QString()).height());
}

int FlexibleChipRow::contentHeight(int width) const
{
    if (m_chips.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounds up, so a partly filled row counts: 7 chips in 3 columns make (7 + 2) / 3 = 3 rows.
    const int rows = int((m_chips.size() + columns - 1) / columns);
    return rows * rowHeight() + (rows - 1) * spacing;
}

int FlexibleChipRow::heightForWidth(int width) const
{
    // Grows with the chips up to maximumRows rows and the gaps between them; what lies beyond is
    // reached by scrolling.
    return qMin(contentHeight(width), maximumRows * (rowHeight() + spacing) - spacing);
}

QSize FlexibleChipRow::sizeHint() const
{
    const int width = 3 * minimumColumnWidth + 2 * spacing;
    return QSize(width, heightForWidth(width));
}

QSize FlexibleChipRow::minimumSizeHint() const
{
    return QSize(minimumColumnWidth, heightForWidth(minimumColumnWidth));
}

const FlexibleChipRow::Chip* FlexibleChipRow::chip(int index) const
{
    return index >= 0 && index < m_chips.size() ? &m_chips.at(index) : nullptr;
}

QRect FlexibleChipRow::chipRect(int index) const
{
    if (!chip(index))
        return {};
    const int columns = columnsFor(width());
    const int cell = (width() - (columns - 1) * spacing) / columns;
    const int row = index / columns;
    const int column = index % columns;
    // A short chip keeps its natural width and a long one is held to its cell, so the rest of a
    // cell does not belong to the chip.
    const int w = qMin(cell, qCeil(TaskChip::size(m_chips.at(index).text).width()));
    // In widget coordinates: the offset is taken off, so a row scrolled out at the top has a
    // negative y.
    return QRect(column * (cell + spacing), row * (rowHeight() + spacing) - m_offset, w, rowHeight());
}

QRect FlexibleChipRow::chipRect(const QString& id) const
{
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips.at(i).id == id)
            return chipRect(i);
    return {};
}

int FlexibleChipRow::chipAt(QPoint at) const
{
    // The offset is added to y below, so a point above the widget could otherwise hit a row that
    // is scrolled out of sight.
    if (m_chips.isEmpty() || at.x() < 0 || at.y() < 0)
        return -1;
    const int columns = columnsFor(width());
    const int cell = (width() - (columns - 1) * spacing) / columns;
    // The column is capped, or a point far to the right would count into the next row.
    const int index = ((at.y() + m_offset) / (rowHeight() + spacing)) * columns +
                      qMin(columns - 1, at.x() / (cell + spacing));
    // Rejects the gaps and the blank end of a cell. An index past the last chip has an empty
    // rectangle, which contains no point.
    return chipRect(index).contains(at) ? index : -1;
}

void FlexibleChipRow::paintEvent(QPaintEvent* event)
{
    if (m_chips.isEmpty())
        return;
    QPainter p(this);
    // Only the rows the region to paint crosses: a list of thousands costs
    // what the view shows of it.
    const int pitch = rowHeight() + spacing;
    const int columns = columnsFor(width());
    // With a pitch of 32, an offset of 40 and 3 columns, painting y 0 to 99 covers rows 40 / 32 =
    // 1 to 139 / 32 = 4, which are chips 3 to 14.
    const int firstRow = qMax(0, (event->rect().top() + m_offset) / pitch);
    const int lastRow = (event->rect().bottom() + m_offset) / pitch;
    const int first = firstRow * columns;
    const int last = qMin(int(m_chips.size()) - 1, (lastRow + 1) * columns - 1);
    const bool ring = m_focusRing.shows(this);
    for (int i = first; i <= last; ++i) {
        const Chip& c = m_chips.at(i);
        TaskChip::Look look;
        look.kind = m_kind;
        look.chosen = m_chosen.contains(c.id);
        look.labelColor = c.labelColor;
        look.focusRing = ring && i == m_current;
        TaskChip::paint(p, QRectF(chipRect(i)), c.text, look, palette());
    }
}

bool FlexibleChipRow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = chipAt(help->pos());
        // The rectangle ties the tooltip to this chip, so it goes away when the pointer leaves it.
        // Over a gap or a chip without one, a tooltip still showing is hidden.
        if (index >= 0 && !m_chips.at(index).toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(m_chips.at(index).toolTip), this,
                               chipRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void FlexibleChipRow::mousePressEvent(QMouseEvent* event)
{
    // Only remembers the chip; it is toggled on release, and any other button clears the memory.
    m_pressed = event->button() == Qt::LeftButton ? chipAt(event->position().toPoint()) : -1;
    if (m_pressed >= 0) {
        m_current = m_pressed;
        update();
    }
    QWidget::mousePressEvent(event);
}

void FlexibleChipRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before press() emits, so a receiver that replaces the chips finds no press pending.
    // Releasing over another chip or a gap cancels the click.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 && chipAt(event->position().toPoint()) == pressed)
        press(pressed);
    QWidget::mouseReleaseEvent(event);
}

void FlexibleChipRow::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(chipAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void FlexibleChipRow::keyPressEvent(QKeyEvent* event)
{
    if (m_chips.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int columns = columnsFor(width());
    const int last = int(m_chips.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Space:
        press(m_current);
        return;
    // Left and Right follow the list order and so run on across row ends.
    case Qt::Key_Left:
        moveTo(m_current - 1);
        return;
    case Qt::Key_Right:
        moveTo(m_current + 1);
        return;
    // Up and Down step by a whole row and stay put if no chip is there: with 7 chips in 3 columns,
    // Down from index 5 would be 8 and does nothing.
    case Qt::Key_Up:
        moveTo(m_current - columns);
        return;
    case Qt::Key_Down:
        moveTo(m_current + columns);
        return;
    case Qt::Key_Home:
        moveTo(0);
        return;
    case Qt::Key_End:
        moveTo(last);
        return;
    default:
        // Return and Tab belong to the form.
        QWidget::keyPressEvent(event);
    }
}

void FlexibleChipRow::moveTo(int index)
{
    // Told even when the move is refused at an end, which is why the repaint below is
    // unconditional.
    m_focusRing.keyUsed();
    if (index >= 0 && index < m_chips.size() && index != m_current) {
        // Set before the announcement, so that focusChild() already answers with the new chip.
        m_current = index;
        showChip(index);
        announceListItem(this, index, false);
    }
    update();
}

void FlexibleChipRow::scrollTo(int offset)
{
    // The largest offset puts the last row at the bottom edge: 152 pixels of chips in a height of
    // 120 allow 32. Chips that fit allow 0.
    const int most = qMax(0, contentHeight(width()) - height());
    offset = qBound(0, offset, most);
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void FlexibleChipRow::showChip(int index)
{
    const QRect rect = chipRect(index);
    // QRect::bottom() is the last pixel inside, hence the + 1: in a height of 120, a chip with its
    // bottom at 151 needs 32 more pixels of offset.
    if (rect.top() < 0)
        scrollTo(m_offset + rect.top());
    else if (rect.bottom() >= height())
        scrollTo(m_offset + rect.bottom() - height() + 1);
    // Computed anew, since scrollTo() may have moved the chip.
    bringIntoView(this, chipRect(index));
}

void FlexibleChipRow::wheelEvent(QWheelEvent* event)
{
    // Chips beyond the rows shown scroll by wheel; at either end the wheel
    // scrolls what holds them.
    const int before = m_offset;
    const QPoint pixels = event->pixelDelta();
    // Uses exact pixels where the device reports them. Otherwise a notch of 120 moves one and a
    // half rows: 120 * 3 * 32 / 240 = 48 pixels at a pitch of 32. A positive delta scrolls back,
    // so it is subtracted.
    scrollTo(m_offset -
             (!pixels.isNull() ? pixels.y() : event->angleDelta().y() * 3 * (rowHeight() + spacing) / 240));
    if (m_offset == before)
        event->ignore();
    else
        event->accept();
}

void FlexibleChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A wider or taller row needs less scrolling, so the old offset is limited again to what is
    // now possible.
    scrollTo(m_offset);
}

void FlexibleChipRow::press(int index)
{
    // An index without a chip does nothing. m_chosen is left alone, so an owner that refuses the
    // change need not undo it.
    if (const Chip* c = chip(index))
        emit toggled(c->id, !m_chosen.contains(c->id));
}

void FlexibleChipRow::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QWidget::focusInEvent(event);
    // Brings the current chip into view only if its ring is to be shown; otherwise taking focus
    // leaves the scroll position as it is.
    if (m_focusRing.shows(this))
        showChip(m_current);
    update();
}

void FlexibleChipRow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints without the ring.
    update();
}

} // namespace zelvane
