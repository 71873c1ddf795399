#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace zelvane {

// A rounded rectangle on whole device pixels, filled, with an outline inside
// its edge: a card's frame, a surface, the board's control bar.
//
// Painted as one shape, such a frame crosses the count of spans (96) at
// which Qt's raster engine (6.4) splits a fill over its global thread pool
// and waits for the pieces: a few rows of its rounded corners are enough.
// For shapes this small the hand-over costs far more than the pixels:
// waking the pool's threads and waiting for them took a column's first
// paint from about 4 to 7 ms. So on a raster device the frame is put
// together on the painting thread: its four corners from a picture of one
// frame kept for the size, colours and scale, its straight parts as
// rectangles of a few dozen rows each, which cover exactly the pixels a
// straight edge covers. The result differs from one shape by rounding alone
// (a step or two of a colour channel); under a painter's opacity (a lifted
// card) the corners' partly covered pixels differ by a little more, their
// fill and outline being blended together, not one after the other.
// Elsewhere (a PDF, a printer, a painter that rotates or a frame smaller
// than its corners) it is painted as one shape.
namespace RoundedFrame {

void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline,
           qreal outlineWidth = 1);

} // namespace RoundedFrame

} // namespace zelvane
