/*
 * Paints a rounded square with three bars on it in theme colours. The constructor fixes the widget
 * at the edge length rounded up to whole pixels. Each paint asks geometry() for the layout, which
 * depends on the edge length alone, and reads the colours from the current palette.
 */
#include "ui/kit/BrandMark.h"

#include "ui/kit/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvane {

BrandMark::BrandMark(qreal size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Zelvane"));
}

// Every length scales with s except the bars' corner radius, which stays 2. For s = 44 the row is
// 26.4 wide and starts at x = 8.8; the tallest bar is 22.88 high and stands on y = 35.2.
BrandMark::Geometry BrandMark::geometry(qreal s)
{
    const qreal widths[3] = {0.16 * s, 0.16 * s, 0.14 * s};
    const qreal heights[3] = {0.52 * s, 0.34 * s, 0.42 * s};
    const qreal gap = 0.07 * s;
    const qreal rowWidth = widths[0] + widths[1] + widths[2] + 2 * gap;
    const qreal rowHeight = heights[0]; // the tallest bar
    // The row is centred in the square, then moved down; bars stand on its bottom.
    const qreal bottom = (s + rowHeight) / 2 + 0.04 * s;
    qreal x = (s - rowWidth) / 2;
    Geometry g{0.28 * s, {}, 2.0};
    for (int i = 0; i < 3; ++i) {
        g.bars[size_t(i)] = QRectF(x, bottom - heights[i], widths[i], heights[i]);
        x += widths[i] + gap;
    }
    return g;
}

QSize BrandMark::sizeHint() const
{
    return QSize(qCeil(m_size), qCeil(m_size));
}

void BrandMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Geometry g = geometry(m_size);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, m_size, m_size), g.cornerRadius, g.cornerRadius);
    p.fillPath(square, Theme::primary(palette()));
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::onPrimary(palette()));
    for (const QRectF& bar : g.bars)
        p.drawRoundedRect(bar, g.barCornerRadius, g.barCornerRadius);
}

} // namespace zelvane
