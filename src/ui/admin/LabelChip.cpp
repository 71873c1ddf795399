#include "ui/admin/LabelChip.h"

#include "ui/board/BoardZoomEnvironment.h"
#include "ui/kit/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zelvane {

LabelChip::LabelChip(TaskLabel label, QWidget* parent) : QWidget(parent), m_label(std::move(label))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_label.name.value_or(QStringLiteral("Label")));
}

void LabelChip::setLabel(TaskLabel label)
{
    if (label == m_label)
        return;
    m_label = std::move(label);
    setAccessibleName(m_label.name.value_or(QStringLiteral("Label")));
    updateGeometry();
    update();
}

bool LabelChip::isWhite(const TaskLabel& label)
{
    return label.color.value_or(QString()).toLower() == QLatin1String("#ffffff");
}

LabelChip::Look LabelChip::look(const TaskLabel& label, qreal zoom, const QPalette& palette)
{
    Look look;
    look.text = label.name.value_or(QStringLiteral("Label"));
    look.font = QGuiApplication::font();
    look.font.setPixelSize(std::max(1, int(std::lround(10 * zoom))));
    look.font.setWeight(QFont::DemiBold);
    look.horizontalPadding = 7 * zoom;
    look.verticalPadding = 2 * zoom;
    look.fill = colorFromHex(label.color).value_or(Theme::primary(palette));
    look.textColor = isWhite(label) ? QColor(Qt::black) : QColor(Qt::white);
    return look;
}

qreal LabelChip::zoom() const
{
    return BoardZoomEnvironment::factor(this);
}

QSize LabelChip::sizeHint() const
{
    const Look l = look(m_label, zoom(), palette());
    const QFontMetricsF fm(l.font);
    return QSize(int(std::ceil(fm.horizontalAdvance(l.text) + 2 * l.horizontalPadding)),
                 int(std::ceil(fm.height() + 2 * l.verticalPadding)));
}

QSize LabelChip::minimumSizeHint() const
{
    const Look l = look(m_label, zoom(), palette());
    const QFontMetricsF fm(l.font);
    // Room for an ellipsis at least.
    return QSize(int(std::ceil(fm.horizontalAdvance(QStringLiteral("…")) + 2 * l.horizontalPadding)),
                 int(std::ceil(fm.height() + 2 * l.verticalPadding)));
}

bool LabelChip::event(QEvent* event)
{
    if (event->type() == BoardZoomEnvironment::changeEventType()) {
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

void LabelChip::paintEvent(QPaintEvent*)
{
    const Look l = look(m_label, zoom(), palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, l.fill);
    p.setFont(l.font);
    p.setPen(l.textColor);
    const QRectF textRect = r.adjusted(l.horizontalPadding, l.verticalPadding, -l.horizontalPadding,
                                       -l.verticalPadding);
    const QString shown = QFontMetricsF(l.font).elidedText(l.text, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

} // namespace zelvane
