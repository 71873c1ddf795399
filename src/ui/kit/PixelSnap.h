#pragma once

#include <QRectF>

class QPainter;

namespace zelvane {

// Lines and edges on whole device pixels. At a fractional scale (125 %,
// 150 %) a one-pixel outline half a pixel inside a widget's edge lands
// between device pixels and is smeared over two; so is a card whose top sits
// at a fractional position. These helpers move a rectangle's edges to the
// nearest device pixel edge and give a line a whole number of device pixels,
// under whatever the painter paints on (a window at any scale, a picture at
// 2×). A painter that rotates or shears is left as it is.
namespace PixelSnap {

// Device pixels per logical pixel under the painter (its device's pixel ratio
// times its own scale); 1 where it cannot tell.
qreal scale(const QPainter& painter);

// `rect` with each edge on the nearest device pixel edge.
QRectF rect(const QPainter& painter, const QRectF& rect);

// `width` logical pixels as a whole number of device pixels, at least one.
qreal lineWidth(const QPainter& painter, qreal width = 1);

// An outline of `width` (made whole in device pixels) drawn inside `rect`:
// the rectangle its pen follows and the pen's width.
struct Outline {
    QRectF path;
    qreal width = 1;
};
Outline inside(const QPainter& painter, const QRectF& rect, qreal width = 1);

} // namespace PixelSnap

} // namespace zelvane
