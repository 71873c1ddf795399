/*
 * Draws a provider's mark as a vector path, with the same test on the provider word choosing its
 * shape, colour and accessible name. paintEvent() hands the widget's own rect and palette to the
 * static paint(), which can also serve a painter without a ProviderLogo widget.
 */
#include "ui/account/ProviderLogo.h"

#include "ui/account/LogoShape.h"
#include "ui/kit/Theme.h"

#include <QPainter>

namespace zelvane {

ProviderLogo::ProviderLogo(const QString& provider, QWidget* parent) : QWidget(parent), m_provider(provider)
{
    const bool gitlab = provider == QLatin1String("gitlab");
    setAccessibleName(gitlab ? QStringLiteral("GitLab") : QStringLiteral("GitHub"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ProviderLogo::paint(QPainter& painter, const QRectF& rect, const QString& provider,
                         const QPalette& palette)
{
    const bool gitlab = provider == QLatin1String("gitlab");
    const LogoShape shape(gitlab ? LogoShape::gitlab() : LogoShape::github());
    QPainterPath path = shape.path(rect);
    // With winding fill, subpaths that overlap in the same direction stay solid instead of cutting
    // holes.
    path.setFillRule(Qt::WindingFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.fillPath(path, gitlab ? QColor::fromRgbF(0.99f, 0.43f, 0.15f) : Theme::ink(palette));
    painter.restore();
}

void ProviderLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_provider, palette());
}

} // namespace zelvane
