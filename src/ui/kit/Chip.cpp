#include "ui/kit/Chip.h"

#include "ui/kit/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zelvane {

namespace {
constexpr int hPadding = 8;
constexpr int vPadding = 3;
} // namespace

Chip::Chip(const QString& text, const QColor& color, QWidget* parent) : QLabel(parent), m_color(color)
{
    setTextFormat(Qt::PlainText);
    QFont f = Theme::font(Theme::TextStyle::caption);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize Chip::sizeHint() const
{
    const QFontMetricsF fm(font());
    return QSize(qCeil(fm.horizontalAdvance(text())) + 1 + 2 * hPadding, qCeil(fm.height()) + 2 * vPadding);
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = m_color;
    back.setAlphaF(float(m_color.alphaF() * 0.18));
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(r.adjusted(hPadding, 0, -hPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, width() - 2 * hPadding + 0.5));
}

} // namespace zelvane
