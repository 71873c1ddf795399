#pragma once

// WCAG contrast measured on painted pixels: the ratio of two opaque colours,
// a colour painted over a backdrop, and the pixel of an area that stands out
// most from its backdrop.

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace zelvane::PixelContrast {

inline double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The WCAG contrast ratio of two opaque colours (1 to 21).
inline double contrast(QRgb a, QRgb b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// `color` painted over the opaque `backdrop`.
inline QRgb over(const QColor& color, QRgb backdrop)
{
    const double a = color.alphaF();
    const auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
    return qRgb(mix(color.red(), qRed(backdrop)), mix(color.green(), qGreen(backdrop)),
                mix(color.blue(), qBlue(backdrop)));
}

// The pixel of `area` in `image` that stands out most from `backdrop`.
inline QRgb strongest(const QImage& image, const QRect& area, QRgb backdrop)
{
    QRgb best = backdrop;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast(image.pixel(x, y), backdrop) > contrast(best, backdrop))
                best = image.pixel(x, y);
    return best;
}

} // namespace zelvane::PixelContrast
