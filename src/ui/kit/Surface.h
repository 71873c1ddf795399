#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace zelvane {

// The look of a themed control: secondary (the usual), primary (filled with the
// accent) or destructive (red).
enum class ControlEmphasis { secondary, primary, destructive };

// The control sizes a themed control can be drawn at.
enum class ControlSize { mini, small, regular, large, extraLarge };

// Everything that decides the colours of a control surface.
struct SurfaceState {
    ControlEmphasis emphasis = ControlEmphasis::secondary;
    bool selected = false;
    bool pressed = false;
    bool enabled = true;
    bool hovered = false;
};

// The colours of a control surface, resolved from a palette.
struct SurfaceLook {
    QColor text;    // text and symbol colour
    QColor fill;    // background inside the rounded rectangle
    QColor outline; // 1-pixel outline inside the same rectangle
    qreal opacity = 1.0;
};

struct SurfaceMetrics {
    int fontPixelSize;
    int horizontalPadding; // each side
    int verticalPadding;   // each side
};

namespace Surface {

inline constexpr qreal cornerRadius = 8;
inline constexpr int hoverAnimationMs = 120;

SurfaceLook look(const SurfaceState& state, const QPalette& palette);
SurfaceMetrics metrics(ControlSize size);
// System font at medium weight at the size's pixel size.
QFont font(ControlSize size);

// Fills and outlines the rounded surface in `rect`; the painter's opacity is
// left to the caller.
void paint(QPainter& painter, const QRectF& rect, const SurfaceLook& look);

} // namespace Surface

} // namespace zelvane
