#include "ui/kit/LockedPanel.h"

#include "ui/kit/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zelvane {

LockedPanel::LockedPanel(QWidget* content, qreal maxWidth, qreal maxHeight, QWidget* parent)
    : QWidget(parent), m_content(content), m_maxWidth(maxWidth), m_maxHeight(maxHeight)
{
    setAttribute(Qt::WA_NoMousePropagation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(content);
}

QSizeF LockedPanel::panelSize(const QSizeF& area, qreal maxWidth, qreal maxHeight)
{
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
    p.setPen(QPen(Theme::border(palette), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), Theme::radius - 0.5, Theme::radius - 0.5);
    p.restore();
}

void LockedPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, QRectF(rect()), palette());
}

} // namespace zelvane
