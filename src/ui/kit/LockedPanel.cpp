/*
 * Frames a content widget in a rounded, bordered card that fills the whole widget. The size limits
 * and the shadow are worked out from passed-in rectangles, since the shadow falls outside the
 * card, where the panel's own paint event cannot draw.
 */
#include "ui/kit/LockedPanel.h"

#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvane {

LockedPanel::LockedPanel(QWidget* content, qreal maxWidth, qreal maxHeight, QWidget* parent)
    : QWidget(parent), m_content(content), m_maxWidth(maxWidth), m_maxHeight(maxHeight)
{
    // Without this, a click the panel ignores would go on to its parent.
    setAttribute(Qt::WA_NoMousePropagation);
    layout::Column{layout::Margins{KitStyle::panelBorder}, layout::noSpacing, content}.attachTo(this);
}

QSizeF LockedPanel::panelSize(const QSizeF& area, qreal maxWidth, qreal maxHeight)
{
    // An area 400 wider than the margin gives 400, or the maximum if that is less; one narrower
    // than the margin gives 0, not a negative size.
    return QSizeF(qMin(maxWidth, qMax<qreal>(0, area.width() - horizontalMargin)),
                  qMin(maxHeight, qMax<qreal>(0, area.height() - verticalMargin)));
}

void LockedPanel::paintCard(QPainter& p, const QRectF& rect, const QPalette& palette)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, Theme::radius, Theme::radius);
    p.fillPath(shape, Theme::background(palette));
    const PixelSnap::Outline edge = PixelSnap::inside(p, rect);
    p.setPen(QPen(Theme::border(palette), edge.width));
    p.setBrush(Qt::NoBrush);
    // The pen straddles its path, so half its width comes off the radius to keep the outer curve
    // at the card's.
    p.drawRoundedRect(edge.path, Theme::radius - edge.width / 2, Theme::radius - edge.width / 2);
    p.restore();
}

void LockedPanel::paintShadow(QPainter& p, const QRectF& card)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Rings fading out over the radius, darkest next to the card.
    constexpr int rings = 12;
    // Each ring is a filled shape, so alphas add up inwards: ring 12 adds 0, ring 6 adds 3, ring 1
    // adds 8. They cover the card's area too, so the card must be painted afterwards.
    for (int i = rings; i >= 1; --i) {
        const qreal grow = shadowRadius * i / rings;
        const qreal t = 1.0 - qreal(i) / rings;
        p.setBrush(QColor(0, 0, 0, qRound(10 * t * t)));
        p.drawRoundedRect(card.adjusted(-grow, -grow, grow, grow), Theme::radius + grow,
                          Theme::radius + grow);
    }
    p.restore();
}

void LockedPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, QRectF(rect()), palette());
}

} // namespace zelvane
