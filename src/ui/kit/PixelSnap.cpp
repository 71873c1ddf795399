#include "ui/kit/PixelSnap.h"

#include <QPainter>
#include <QTransform>

#include <optional>

#include <cmath>

namespace zelvane {

namespace {

// The painter's logical-to-device mapping, when it is a plain scale and move.
std::optional<QTransform> deviceMapping(const QPainter& painter)
{
    // The device transform holds the device's pixel ratio and, for a widget,
    // its place in the window.
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale)
        return std::nullopt;
    return t;
}

} // namespace

namespace PixelSnap {

qreal scale(const QPainter& painter)
{
    const auto t = deviceMapping(painter);
    return t && t->m11() > 0 ? t->m11() : 1.0;
}

QRectF rect(const QPainter& painter, const QRectF& r)
{
    const auto t = deviceMapping(painter);
    if (!t || t->m11() <= 0 || t->m22() <= 0)
        return r;
    const QRectF device = t->mapRect(r);
    const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    return t->inverted().mapRect(snapped);
}

qreal lineWidth(const QPainter& painter, qreal width)
{
    const qreal s = scale(painter);
    return qMax<qreal>(1, std::round(width * s)) / s;
}

Outline inside(const QPainter& painter, const QRectF& r, qreal width)
{
    const qreal w = lineWidth(painter, width);
    return {rect(painter, r).adjusted(w / 2, w / 2, -w / 2, -w / 2), w};
}

} // namespace PixelSnap

} // namespace zelvane
