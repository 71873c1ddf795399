#include "ui/kit/RoundedFrame.h"

#include "ui/kit/PixelSnap.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace zelvane::RoundedFrame {

namespace {

// Rows of a straight part filled at a time: a row is one span, well below
// the hand-over's count.
constexpr int straightRows = 64;
// Pictures kept: a few sizes of corner (zoom steps, scales, a selected
// card's wider outline) in the light and the dark palette.
constexpr qsizetype mostPictures = 32;

struct Look {
    qreal radius = 0;
    qreal scale = 1;
    qreal outlineWidth = 1;
    QRgb fill = 0;
    QRgb outline = 0;

    bool operator==(const Look& other) const = default;
};

size_t qHash(const Look& look, size_t seed = 0)
{
    return qHashMulti(seed, look.radius, look.scale, look.outlineWidth, look.fill, look.outline);
}

// The frame as one shape.
void paintWhole(QPainter& painter, const QRectF& frame, qreal radius, const QColor& fill,
                const QColor& outline, const PixelSnap::Outline& edge)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, edge.width));
    const qreal inner = std::max<qreal>(0, radius - edge.width / 2);
    painter.drawRoundedRect(edge.path, inner, inner);
}

// A frame of twice the corner's side, whose quarters are the four corners.
// Kept per thread: a picture is painted wherever a board is.
const QImage& cornerPicture(const Look& look, int side)
{
    thread_local QHash<Look, QImage> pictures;
    if (const auto found = pictures.constFind(look); found != pictures.cend())
        return *found;
    if (pictures.size() >= mostPictures)
        pictures.clear();
    QImage picture(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(look.scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, 2 * side / look.scale, 2 * side / look.scale);
    const PixelSnap::Outline edge = PixelSnap::inside(painter, frame, look.outlineWidth);
    // A row at a time, so that the picture too is painted on this thread.
    // A clip's edges round to whole rows.
    for (int row = 0; row < 2 * side; ++row) {
        painter.save();
        painter.setClipRect(QRectF(-1, row / look.scale, frame.width() + 2, 1 / look.scale));
        paintWhole(painter, frame, look.radius, QColor::fromRgba(look.fill), QColor::fromRgba(look.outline),
                   edge);
        painter.restore();
    }
    painter.end();
    return *pictures.insert(look, picture);
}

} // namespace

void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline,
           qreal outlineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = PixelSnap::rect(painter, rect);
    const PixelSnap::Outline edge = PixelSnap::inside(painter, frame, outlineWidth);

    const QPaintEngine* engine = painter.paintEngine();
    const QTransform t = painter.deviceTransform();
    const qreal scale = t.m11();
    // The corner's side in device pixels, the curve and its outline inside.
    const int side = int(std::ceil(radius * scale));
    const QSizeF device = t.mapRect(frame).size();
    const bool parts = engine && engine->type() == QPaintEngine::Raster && t.type() <= QTransform::TxScale &&
                       scale > 0 && qFuzzyCompare(scale, t.m22()) && side > 0 &&
                       std::round(device.width()) >= 2 * side && std::round(device.height()) >= 2 * side;
    if (!parts) {
        paintWhole(painter, frame, radius, fill, outline, edge);
        painter.restore();
        return;
    }

    const QImage& picture = cornerPicture({radius, scale, outlineWidth, fill.rgba(), outline.rgba()}, side);
    const qreal c = side / scale;
    const qreal w = edge.width;
    const auto corner = [&](qreal x, qreal y, int column, int row) {
        painter.drawImage(QRectF(x, y, c, c), picture, QRectF(column * side, row * side, side, side));
    };
    corner(frame.left(), frame.top(), 0, 0);
    corner(frame.right() - c, frame.top(), 1, 0);
    corner(frame.left(), frame.bottom() - c, 0, 1);
    corner(frame.right() - c, frame.bottom() - c, 1, 1);

    // Straight parts, each the fill and then the outline over it, as one
    // shape paints them. Their edges lie on whole device pixels, up to the
    // rounding of the mapping back from them: without antialiasing a
    // rectangle's edges are rounded to the pixels meant, where with it an
    // edge a hair off a pixel would make the rectangle a shape.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Which edges of a straight part carry the outline.
    enum class Outlined { top, sides, bottom };
    const auto straight = [&](const QRectF& area, Outlined outlined) {
        for (qreal y = area.top(); y < area.bottom() - 1e-9;) {
            const qreal to = std::min(area.bottom(), y + straightRows / scale);
            const QRectF band(area.left(), y, area.width(), to - y);
            painter.fillRect(band, fill);
            if (outlined == Outlined::top && y == area.top())
                painter.fillRect(QRectF(band.left(), band.top(), band.width(), w), outline);
            if (outlined == Outlined::bottom && to == area.bottom())
                painter.fillRect(QRectF(band.left(), band.bottom() - w, band.width(), w), outline);
            if (outlined == Outlined::sides) {
                painter.fillRect(QRectF(band.left(), band.top(), w, band.height()), outline);
                painter.fillRect(QRectF(band.right() - w, band.top(), w, band.height()), outline);
            }
            y = to;
        }
    };
    straight(QRectF(frame.left() + c, frame.top(), frame.width() - 2 * c, c), Outlined::top);
    straight(QRectF(frame.left(), frame.top() + c, frame.width(), frame.height() - 2 * c), Outlined::sides);
    straight(QRectF(frame.left() + c, frame.bottom() - c, frame.width() - 2 * c, c), Outlined::bottom);
    painter.restore();
}

} // namespace zelvane::RoundedFrame
