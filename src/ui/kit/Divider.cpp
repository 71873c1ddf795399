/*
 * Fixes the widget's size across the line, leaves its length to the layout, and fills the whole
 * rectangle with one colour.
 */
#include "ui/kit/Divider.h"

#include "ui/kit/KitStyle.h"
#include "ui/kit/Theme.h"

#include <QPainter>

namespace zelvane {

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(KitStyle::dividerThickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(KitStyle::dividerThickness);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

QSize Divider::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(KitStyle::dividerLength, KitStyle::dividerThickness)
                                           : QSize(KitStyle::dividerThickness, KitStyle::dividerLength);
}

void Divider::paintEvent(QPaintEvent*)
{
    // The colour is worked out from the palette at each paint, so none is stored that could go
    // stale when the palette changes.
    QPainter(this).fillRect(rect(), Theme::border(palette()));
}

} // namespace zelvane
