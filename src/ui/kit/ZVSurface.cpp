/*
 * Works out the colours, sizes and font of themed controls and paints their rounded surface. A
 * caller resolves a state and a palette into a look, then passes that look on for painting, which
 * uses only its fill and outline. The text colour and opacity are left for the caller to apply.
 * Nothing is kept between calls.
 */
#include "ui/kit/ZVSurface.h"

#include "ui/kit/PixelSnap.h"
#include "ui/kit/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvane {

namespace ZVSurface {

ZVSurfaceLook look(const ZVSurfaceState& s, const QPalette& palette)
{
    QColor tint;
    switch (s.emphasis) {
    case ZVControlEmphasis::primary:
        tint = Theme::primary(palette);
        break;
    case ZVControlEmphasis::destructive:
        tint = Theme::destructive(palette);
        break;
    case ZVControlEmphasis::secondary:
        tint = s.selected ? Theme::primary(palette) : Theme::controlAccent(palette);
        break;
    }

    ZVSurfaceLook l;
    if (!s.enabled)
        l.text = Theme::muted(palette);
    else if (s.emphasis == ZVControlEmphasis::primary)
        l.text = Theme::onPrimary(palette);
    else
        l.text = tint;

    if (s.emphasis == ZVControlEmphasis::primary) {
        // Hovering does not change a primary control.
        l.fill = Theme::withAlpha(tint, !s.enabled ? 0.18 : (s.pressed ? 0.8 : 1.0));
    } else {
        // Selection highlights even a disabled control, while hover and press count only when
        // enabled: selected, pressed and disabled gives 0.12, not 0.20.
        const bool highlighted = s.selected || (s.enabled && (s.hovered || s.pressed));
        if (highlighted)
            l.fill = Theme::withAlpha(tint, (s.pressed && s.enabled) ? 0.20 : 0.12);
        else
            l.fill = Theme::withAlpha(Theme::fill(palette), 0.5);
    }
    l.outline = s.selected ? Theme::primary(palette) : Theme::border(palette);
    l.opacity = s.enabled ? 1.0 : 0.65;
    return l;
}

ZVSurfaceMetrics metrics(ZVControlSize size)
{
    switch (size) {
    case ZVControlSize::mini:
        return {12, 7, 5};
    case ZVControlSize::small:
        return {12, 10, 5};
    case ZVControlSize::regular:
    case ZVControlSize::large:
    case ZVControlSize::extraLarge:
        break;
    }
    // Shared by regular and the larger sizes; standing after the switch, it also covers a value
    // outside the enum.
    return {13, 10, 7};
}

QFont font(ZVControlSize size)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(metrics(size).fontPixelSize);
    f.setWeight(QFont::Medium);
    return f;
}

void paint(QPainter& painter, const QRectF& rect, const ZVSurfaceLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF snapped = PixelSnap::rect(painter, rect);
    QPainterPath shape;
    shape.addRoundedRect(snapped, cornerRadius, cornerRadius);
    painter.fillPath(shape, look.fill);
    // A 1-pixel outline drawn inside the shape, on whole device pixels.
    const PixelSnap::Outline inner = PixelSnap::inside(painter, snapped);
    painter.setPen(QPen(look.outline, inner.width));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the radius shrinks by half the pen's width to stay
    // concentric with the fill: a width of 1 gives 7.5 inside 8.
    painter.drawRoundedRect(inner.path, cornerRadius - inner.width / 2, cornerRadius - inner.width / 2);
    painter.restore();
}

} // namespace ZVSurface

} // namespace zelvane
