#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace zelvane {

// Where the cards of a painted list go: a column's single file of cards, or
// the grid's rows of cards side by side. It takes each card's height, the
// list's width and its measures, and answers where a card is, which cards a
// band of the list shows, which card a point falls on and how tall the list
// is. Cards fill rows left to right; a row is as tall as its tallest card,
// and the cards of a row share their top, so that their titles line up.
//
// Nothing is placed when an input changes: a change only marks the rows
// from there on as out of date, and the next question places them, once,
// however many changes came before it. That is why the questions that place
// rows are not const. A new height for one card re-places its row and the
// rows after it, never the rows above.
class CardListLayouter {
public:
    // The width the cards are laid out in (the list's viewport).
    void setWidth(qreal width) { setMeasure(m_width, width); }
    qreal width() const { return m_width; }
    // Room around the cards, on every side.
    void setPadding(qreal padding) { setMeasure(m_padding, padding); }
    // Room between cards, across and down.
    void setSpacing(qreal spacing) { setMeasure(m_spacing, spacing); }
    // Cards stand side by side as many as fit, each at least this wide; 0
    // keeps them in one column.
    void setColumnMinimumWidth(qreal width) { setMeasure(m_columnMinimumWidth, width); }
    // No card is narrower than this, however narrow the list.
    void setMinimumItemWidth(qreal width);
    // The room a heading takes above the first card of a group.
    void setHeadingHeight(qreal height) { setMeasure(m_headingHeight, height); }

    // The cards, by their heights; `headings[i]` tells whether a group
    // heading stands above card i (none when the list is empty).
    void setItems(QList<qreal> heights, QList<bool> headings = {});
    void setItemHeight(int index, qreal height);
    int count() const { return int(m_heights.size()); }
    qreal itemHeight(int index) const { return m_heights[index]; }

    // These follow from the width and measures alone.
    int columnCount() const;
    qreal itemWidth() const;

    // A card's rectangle in the list's coordinates; empty past the end.
    QRectF itemRect(int index);
    // The band of a card's group heading, above the card; of no height
    // without one.
    QRectF headingRect(int index);
    // The height of all rows with the padding above and below.
    qreal contentHeight();
    // The first card of the first row that reaches below `top`; count() when
    // no row does.
    int firstVisibleIndex(qreal top);
    // The last card of the last row whose cards start above `bottom`; -1
    // when none does.
    int lastVisibleIndex(qreal bottom);
    // The card under a point, edges included; -1 in the gaps, the padding
    // and the room below a shorter card of its row.
    int indexAt(const QPointF& point);

    // How many cards `minimum` wide and `spacing` apart fit in `width`; at
    // least one.
    static int columnsFor(qreal width, qreal minimum, qreal spacing);

private:
    void setMeasure(qreal& measure, qreal value);
    // Places the rows that are out of date.
    void layOut();
    void invalidateFrom(int row);
    int rowOf(int index) const { return index / columnCount(); }

    qreal m_width = 0;
    qreal m_padding = 0;
    qreal m_spacing = 0;
    qreal m_columnMinimumWidth = 0;
    qreal m_minimumItemWidth = 0;
    qreal m_headingHeight = 0;
    QList<qreal> m_heights;
    QList<bool> m_headings;

    // Per row: the top of its heading (of its cards without one), the top
    // of its cards and their height. Rows before `m_validRows` are placed.
    struct Row {
        qreal top = 0;
        qreal cardTop = 0;
        qreal height = 0;
    };
    QList<Row> m_rows;
    int m_validRows = 0;
    bool m_dirty = true;
    qreal m_contentHeight = 0;
};

} // namespace zelvane
