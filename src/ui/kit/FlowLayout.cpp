/*
 * Wraps items into rows, with one routine, arrange, for both measuring and placing, so the height
 * promised by heightForWidth matches what setGeometry lays out. Items that report themselves
 * empty, such as hidden widgets, take neither room nor spacing. The layout owns its items until
 * takeAt hands one over.
 */
#include "ui/kit/FlowLayout.h"

#include <QWidget>

namespace zelvane {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Gives null past the end, which is how Qt's loops over a layout know to stop.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size =
                size.expandedTo(item->hasHeightForWidth() ? item->minimumSize()
                                                          : item->minimumSize().expandedTo(item->sizeHint()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All in one row.
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width ? m_horizontalSpacing : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    // Only the left, top and right edges are used below, so heightForWidth can pass a height of 0.
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    // Items of a row are centred on the row's height, as a box row would.
    QList<std::pair<QLayoutItem*, QRect>> row;
    // Placing waits for the end of the row, since only then is its height known: an item 20 high
    // in a row of 30 moves down by 5.
    const auto endRow = [&] {
        if (apply)
            for (auto& [item, place] : row)
                item->setGeometry(place.translated(0, (rowHeight - place.height()) / 2));
        row.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint();
        // An item that can grow taller as it narrows (a label that wraps)
        // takes the row's width where its one line would pass the edge.
        if (hint.width() > area.width() && item->hasHeightForWidth()) {
            const int width = qMax(area.width(), item->minimumSize().width());
            hint = QSize(width, item->heightForWidth(width));
        }
        // right() is the last pixel inside, hence the + 1. In a width of 100 with spacing 8, after
        // an item of 60 the next starts at 68: 32 wide still fits, 33 wraps. The first item of a
        // row never wraps, so one too wide leaves no empty row before it.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            endRow();
            x = area.x();
            y += rowHeight + m_verticalSpacing;
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + m_horizontalSpacing;
        rowHeight = qMax(rowHeight, hint.height());
    }
    endRow();
    const QMargins m = contentsMargins();
    // y already includes the top margin, so only the bottom one is added.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace zelvane
