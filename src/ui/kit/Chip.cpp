/*
 * Draws a rounded label by hand: QLabel holds only the text and font, while sizeHint and
 * paintEvent lay out the capsule from the same horizontal padding. The colour has two sources, a
 * fixed colour or a role asked again at each paint with the current palette, and the role wins
 * while one is set.
 */
#include "ui/kit/Chip.h"

#include "ui/kit/KitStyle.h"
#include "ui/kit/Theme.h"

#include "core/text/ShownText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zelvane {

Chip::Chip(const QString& text, const QColor& color, QWidget* parent) : QLabel(parent), m_color(color)
{
    setTextFormat(Qt::PlainText);
    QFont f = Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
    setFont(f);
    // A name of any length or shape: what a chip can show, its direction
    // kept inside it.
    setText(ShownText::label(text));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Chip::Chip(const QString& text, Theme::Role role, QWidget* parent) : Chip(text, QColor(), parent)
{
    m_role = std::move(role);
}

QColor Chip::color() const
{
    return m_role ? m_role(palette()) : m_color;
}

void Chip::setColor(const QColor& color)
{
    m_color = color;
    // Drop the role, since color() would otherwise go on answering with it and the new colour
    // would never show.
    m_role = nullptr;
    update();
}

QSize Chip::sizeHint() const
{
    const QFontMetricsF fm(font());
    // The text width is rounded up with one pixel to spare, so an advance of 40.2 asks for 42 plus
    // both paddings and the text is not elided at its own size.
    return QSize(qCeil(fm.horizontalAdvance(text())) + 1 + 2 * KitStyle::chipPaddingX,
                 qCeil(fm.height()) + 2 * KitStyle::chipPaddingY);
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = this->color();
    QColor back = color;
    back.setAlphaF(float(color.alphaF() * 0.18));
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // The text in the chip's colour, made readable on the tint behind it.
    p.setPen(Theme::readableOnTint(color, 0.18, palette()));
    p.setFont(font());
    p.drawText(
        r.adjusted(KitStyle::chipPaddingX, 0, -KitStyle::chipPaddingX, 0),
        Qt::AlignCenter | Qt::TextSingleLine,
        QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, width() - 2 * KitStyle::chipPaddingX + 0.5));
}

} // namespace zelvane
