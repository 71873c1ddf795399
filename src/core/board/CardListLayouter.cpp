/*
 * Stacks cards into rows with running y positions, then answers geometry questions with index
 * arithmetic across and binary search down. Setters lower m_validRows and set m_dirty; questions
 * that need rows call layOut() first, which resumes after the last valid row. A card's row is its
 * index divided by columnCount(), so a change that can alter the column count has to invalidate
 * from row 0.
 */
#include "core/board/CardListLayouter.h"

#include <QtMath>
#include <algorithm>
#include <utility>

namespace zelvane {

void CardListLayouter::setMeasure(qreal& measure, qreal value)
{
    // A new value puts every row out of date.
    if (measure == value)
        return;
    measure = value;
    invalidateFrom(0);
}

void CardListLayouter::setMinimumItemWidth(qreal width)
{
    // The width of a card moves no row: nothing to place again.
    m_minimumItemWidth = width;
}

void CardListLayouter::setItems(QList<qreal> heights, QList<bool> headings)
{
    m_heights = std::move(heights);
    m_headings = std::move(headings);
    // Pads missing flags with false and cuts surplus ones, so layOut() can index both lists over
    // the same range.
    m_headings.resize(m_heights.size());
    invalidateFrom(0);
}

void CardListLayouter::setItemHeight(int index, qreal height)
{
    if (m_heights[index] == height)
        return;
    m_heights[index] = height;
    // With 3 columns, card 7 is in row 2, so rows 0 and 1 keep their places. The index must be
    // within the list.
    invalidateFrom(rowOf(index));
}

int CardListLayouter::columnCount() const
{
    if (m_columnMinimumWidth <= 0)
        return 1;
    return columnsFor(m_width - 2 * m_padding, m_columnMinimumWidth, m_spacing);
}

qreal CardListLayouter::itemWidth() const
{
    const int n = columnCount();
    return qMax(m_minimumItemWidth, (m_width - 2 * m_padding - (n - 1) * m_spacing) / n);
}

int CardListLayouter::columnsFor(qreal width, qreal minimum, qreal spacing)
{
    // The sum is the divisor below, so zero or less has no usable quotient.
    if (minimum + spacing <= 0)
        return 1;
    // n × m + (n − 1) × s ≤ W  ⇔  n ≤ (W + s) / (m + s)
    return qMax(1, int(std::floor((width + spacing) / (minimum + spacing) + 1e-9)));
}

void CardListLayouter::invalidateFrom(int row)
{
    // Keeps the topmost stale row over several changes: row 5, then 2, then 7 leaves 2.
    m_validRows = qMin(m_validRows, row);
    m_dirty = true;
}

void CardListLayouter::layOut()
{
    const int n = columnCount();
    const int count = this->count();
    // Rounds up, so 7 cards in 3 columns take 3 rows and no row is empty; max_element below relies
    // on that.
    const int rows = (count + n - 1) / n;
    if (!m_dirty)
        return;
    m_dirty = false;
    m_rows.resize(rows);
    m_validRows = qMin(m_validRows, rows);
    // Example with 2 columns, padding 10, spacing 5, heading height 20, heights 40, 60, 30 and a
    // heading on card 2: row 0 has its cards at 10 and ends at 70; row 1 has its top at 75, its
    // cards at 95 and ends at 125, so the content height is 135.
    qreal y = m_validRows == 0 ? m_padding : m_rows[m_validRows - 1].cardTop + m_rows[m_validRows - 1].height;
    for (int r = m_validRows; r < rows; ++r) {
        if (r > 0)
            y += m_spacing;
        Row& row = m_rows[r];
        row.top = y;
        const int end = qMin(count, (r + 1) * n);
        // One heading anywhere in the row moves all its cards down together.
        if (std::any_of(m_headings.cbegin() + r * n, m_headings.cbegin() + end, [](bool h) { return h; }))
            y += m_headingHeight;
        row.cardTop = y;
        row.height = *std::max_element(m_heights.cbegin() + r * n, m_heights.cbegin() + end);
        y += row.height;
    }
    m_validRows = rows;
    m_contentHeight = y + m_padding;
}

QRectF CardListLayouter::itemRect(int index)
{
    layOut();
    if (index < 0 || index >= count())
        return {};
    const int n = columnCount();
    const Row& row = m_rows[index / n];
    const qreal w = itemWidth();
    const qreal h = m_heights[index];
    return QRectF(m_padding + (index % n) * (w + m_spacing), row.cardTop, w, h);
}

QRectF CardListLayouter::headingRect(int index)
{
    // Also brings m_rows up to date for the read below.
    const QRectF card = itemRect(index);
    if (index < 0 || index >= count())
        return {};
    const Row& row = m_rows[index / columnCount()];
    return QRectF(card.left(), row.top, card.width(), row.cardTop - row.top);
}

qreal CardListLayouter::contentHeight()
{
    layOut();
    return m_contentHeight;
}

int CardListLayouter::firstVisibleIndex(qreal top)
{
    layOut();
    const auto row = std::upper_bound(m_rows.cbegin(), m_rows.cend(), top,
                                      [](qreal v, const Row& r) { return v < r.cardTop + r.height; });
    // The cap covers the case where no row matches, as a part-filled last row makes rows times
    // columns exceed the count.
    return qMin(count(), int(row - m_rows.cbegin()) * columnCount());
}

int CardListLayouter::lastVisibleIndex(qreal bottom)
{
    layOut();
    const auto after = std::partition_point(m_rows.cbegin(), m_rows.cend(),
                                            [bottom](const Row& r) { return r.cardTop < bottom; });
    return qMin(count(), int(after - m_rows.cbegin()) * columnCount()) - 1;
}

int CardListLayouter::indexAt(const QPointF& point)
{
    layOut();
    // The last row whose cards start at or above the point.
    const auto below = std::upper_bound(m_rows.cbegin(), m_rows.cend(), point.y(),
                                        [](qreal v, const Row& r) { return v < r.cardTop; });
    const qreal pitch = itemWidth() + m_spacing;
    if (below == m_rows.cbegin() || point.x() < m_padding || pitch <= 0)
        return -1;
    const int column = int(std::floor((point.x() - m_padding) / pitch));
    const int n = columnCount();
    const int index = int(below - m_rows.cbegin() - 1) * n + column;
    // Without the column check, a point right of the last column would count as a card of the next
    // row.
    if (column >= n || index >= count())
        return -1;
    const QRectF card = itemRect(index);
    const bool inside = point.x() >= card.left() && point.x() <= card.right() && point.y() >= card.top() &&
                        point.y() <= card.bottom();
    return inside ? index : -1;
}

} // namespace zelvane
