/*
 * Paints the ring that marks keyboard focus, and adds it on top of an icon button's ordinary
 * painting.
 */
#include "ui/sidebar/SidebarFocusRing.h"

#include "ui/kit/Theme.h"

#include <QPainter>

namespace zelvane {

namespace {
constexpr qreal sidebarFocusRingWidth = 2;
} // namespace

void paintSidebarFocusRing(QPainter& painter, const QRectF& rect, const QPalette& palette, qreal radius)
{
    // Saved and restored so that the caller's pen, brush and opacity survive; the opacity is reset
    // in between, so a faded control still gets a full-strength ring.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::primary(palette), sidebarFocusRingWidth));
    // A pen is centred on its path, so half its width, 1, is taken off each side to keep the whole
    // stroke inside the rectangle.
    const qreal inset = sidebarFocusRingWidth / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void SidebarIconButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    paintSidebarFocusRing(painter, QRectF(rect()), palette());
}

} // namespace zelvane
