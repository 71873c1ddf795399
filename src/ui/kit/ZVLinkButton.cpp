/*
 * Draws a text-only button by hand. setText and setLinkFont store what sizeHint measures and
 * paintEvent draws, so both ask for a new layout and a repaint; event tracks the hover state
 * behind the underline.
 */
#include "ui/kit/ZVLinkButton.h"

#include "ui/kit/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace zelvane {

ZVLinkButton::ZVLinkButton(const QString& text, QWidget* parent) : ZVLinkButton(text, Look::link, parent) {}

ZVLinkButton::ZVLinkButton(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void ZVLinkButton::setText(const QString& text)
{
    m_text = text;
    // The base class reads a single & as a shortcut marker, so "A & B" is passed on as "A && B";
    // m_text keeps the plain form for measuring and drawing.
    QAbstractButton::setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ZVLinkButton::setLinkFont(const QFont& font)
{
    m_font = font;
    updateGeometry();
    update();
}

QSize ZVLinkButton::sizeHint() const
{
    const QFontMetrics fm(m_font.value_or(font()));
    // Two pixels on each side, matching the inset in paintEvent: text 50 wide asks for 54 and is
    // drawn in 50.
    return QSize(fm.horizontalAdvance(m_text) + 4, fm.height() + 4);
}

void ZVLinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = m_font.value_or(font());
    f.setUnderline(m_look == Look::link && m_hovered && isEnabled());
    p.setFont(f);
    QColor c = isEnabled() ? Theme::primary(palette()) : Theme::muted(palette());
    if (isDown())
        c = c.darker(125);
    p.setPen(c);
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    if (hasFocus()) {
        QColor ring = Theme::primary(palette());
        ring.setAlphaF(0.5f);
        p.setPen(QPen(ring, 1, Qt::DotLine));
        // A one-pixel pen draws the right and bottom edges just past the rectangle, hence one
        // less.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool ZVLinkButton::event(QEvent* event)
{
    // These events arrive because the constructor sets WA_Hover.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        m_hovered = event->type() == QEvent::HoverEnter;
        update();
    }
    return QAbstractButton::event(event);
}

} // namespace zelvane
