#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace zelvane {

// The look of a themed control: secondary (the usual), primary (filled with the
// accent) or destructive (red).
enum class ZVControlEmphasis { secondary, primary, destructive };

// The control sizes a themed control can be drawn at.
enum class ZVControlSize { mini, small, regular, large, extraLarge };

// Everything that decides the colours of a control surface.
struct ZVSurfaceState {
    ZVControlEmphasis emphasis = ZVControlEmphasis::secondary;
    bool selected = false;
    bool pressed = false;
    bool enabled = true;
    bool hovered = false;
};

// The colours of a control surface, resolved from a palette.
struct ZVSurfaceLook {
    QColor text;    // text and symbol colour
    QColor fill;    // background inside the rounded rectangle
    QColor outline; // 1-pixel outline inside the same rectangle
    qreal opacity = 1.0;
};

struct ZVSurfaceMetrics {
    int fontPixelSize;
    int horizontalPadding; // each side
    int verticalPadding;   // each side
};

namespace ZVSurface {

inline constexpr qreal cornerRadius = 8;
inline constexpr int hoverAnimationMs = 120;

ZVSurfaceLook look(const ZVSurfaceState& state, const QPalette& palette);
ZVSurfaceMetrics metrics(ZVControlSize size);
// System font at medium weight at the size's pixel size.
QFont font(ZVControlSize size);

// Fills and outlines the rounded surface in `rect`; the painter's opacity is
// left to the caller.
void paint(QPainter& painter, const QRectF& rect, const ZVSurfaceLook& look);

} // namespace ZVSurface

} // namespace zelvane
