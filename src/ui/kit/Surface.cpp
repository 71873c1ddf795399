/*
 * Turns a control's state into colours, sizes and a painted background. look() first picks a tint
 * from the emphasis, then derives text, fill and outline from it; metrics() gives the sizes that
 * font() builds on. paint() draws only fill and outline, so the caller applies the look's text
 * colour and opacity itself.
 */
#include "ui/kit/Surface.h"

#include "ui/kit/RoundedFrame.h"
#include "ui/kit/Theme.h"

#include <QPainter>

namespace zelvane {

namespace Surface {

SurfaceLook look(const SurfaceState& s, const QPalette& palette)
{
    QColor tint;
    switch (s.emphasis) {
    case ControlEmphasis::primary:
        tint = Theme::primary(palette);
        break;
    case ControlEmphasis::destructive:
        tint = Theme::destructive(palette);
        break;
    case ControlEmphasis::secondary:
        tint = s.selected ? Theme::primary(palette) : Theme::controlAccent(palette);
        break;
    }

    // Disabled comes first and mutes the text whatever the emphasis or selection.
    SurfaceLook l;
    if (!s.enabled)
        l.text = Theme::muted(palette);
    else if (s.emphasis == ControlEmphasis::primary)
        l.text = Theme::onPrimary(palette);
    else if (s.emphasis == ControlEmphasis::secondary && !s.selected)
        l.text = tint;
    else
        l.text = Theme::readableOnTint(tint, 0.20, palette); // on its own highlight

    if (s.emphasis == ControlEmphasis::primary) {
        // Hovering does not change a primary control. Its text is on the
        // fill, which is made dark (or light) enough for it.
        const QColor fill = s.enabled ? Theme::primaryFill(palette) : tint;
        // A disabled primary control keeps a faint wash of the accent at 0.18 instead of the solid
        // fill; pressing shows only while enabled.
        l.fill = Theme::withAlpha(fill, !s.enabled ? 0.18 : (s.pressed ? 0.8 : 1.0));
    } else {
        // Selection stays highlighted on a disabled control, while hover and press count only on
        // an enabled one. The strongest tint, 0.20, is the one the text colour above was made
        // readable on.
        const bool highlighted = s.selected || (s.enabled && (s.hovered || s.pressed));
        if (highlighted)
            l.fill = Theme::withAlpha(tint, (s.pressed && s.enabled) ? 0.20 : 0.12);
        else
            l.fill = Theme::withAlpha(Theme::fill(palette), 0.5);
    }
    // The outline follows selection, not emphasis: a selected destructive control gets the accent
    // outline too.
    l.outline = s.selected ? Theme::primary(palette) : Theme::border(palette);
    l.opacity = s.enabled ? 1.0 : 0.65;
    return l;
}

SurfaceMetrics metrics(ControlSize size)
{
    switch (size) {
    case ControlSize::mini:
        return {12, 7, 5};
    case ControlSize::small:
        return {12, 10, 5};
    case ControlSize::regular:
    case ControlSize::large:
    case ControlSize::extraLarge:
        break;
    }
    // Regular and the two larger sizes share these metrics.
    return {13, 10, 7};
}

QFont font(ControlSize size)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(metrics(size).fontPixelSize);
    f.setWeight(QFont::Medium);
    return f;
}

void paint(QPainter& painter, const QRectF& rect, const SurfaceLook& look)
{
    // A 1-pixel outline drawn inside the shape, on whole device pixels.
    RoundedFrame::paint(painter, rect, cornerRadius, look.fill, look.outline);
}

} // namespace Surface

} // namespace zelvane
