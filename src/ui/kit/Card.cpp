/*
 * Paints a rounded panel behind whatever its layout holds. Padding is kept as the widget's
 * contents margins, which the layout respects by itself, while radius and fill matter only in
 * paintEvent(). An unset fill is looked up there from the palette, so it follows theme changes.
 */
#include "ui/kit/Card.h"

#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/Theme.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

Card::Card(QWidget* parent, qreal radius, int padding, std::optional<QColor> fill)
    : QWidget(parent), m_radius(radius), m_fill(std::move(fill))
{
    setContentsMargins(padding, padding, padding, padding);
}

Card* Card::wrap(QWidget* content, qreal radius, int padding, std::optional<QColor> fill)
{
    auto* card = new Card(nullptr, radius, padding, std::move(fill));
    layout::Column{layout::noMargins, layout::noSpacing, content}.attachTo(card);
    return card;
}

void Card::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void Card::setPadding(int padding)
{
    setContentsMargins(padding, padding, padding, padding);
}

void Card::setFill(std::optional<QColor> fill)
{
    m_fill = std::move(fill);
    update();
}

bool Card::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int Card::heightForWidth(int width) const
{
    if (!layout())
        return -1;
    // A card at most 300 wide that is offered 500 answers with the height for 300, the width it
    // will really get. The total variant counts the card's padding too.
    return layout()->totalHeightForWidth(qMin(width, maximumWidth()));
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(shape, m_fill.value_or(Theme::card(palette())));
    const PixelSnap::Outline edge = PixelSnap::inside(p, QRectF(rect()));
    p.setPen(QPen(Theme::border(palette()), edge.width));
    p.setBrush(Qt::NoBrush);
    // The pen straddles its path, so the radius shrinks by half its width: 14 becomes 13.5 for a
    // 1-wide pen.
    p.drawRoundedRect(edge.path, m_radius - edge.width / 2, m_radius - edge.width / 2);
}

} // namespace zelvane
