/*
 * Paints a flat button with a symbol at the left and one line of text beside it, without using the
 * widget style. The setters store a value and request a repaint; colours are kept as functions,
 * which paintEvent() calls with the current palette. Only the text affects the preferred width, so
 * setText() also has the layout ask for sizeHint() again.
 */
#include "ui/sidebar/SidebarTextButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"
#include "ui/sidebar/SidebarMetrics.h"

#include <QFocusEvent>
#include <QPainter>

namespace zelvane {

SidebarTextButton::SidebarTextButton(const QString& symbol, const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_text(text), m_symbolRole(&Theme::primary),
      m_textRole(&Theme::ink)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
}

void SidebarTextButton::setText(const QString& text)
{
    // Kept here and not in QAbstractButton, whose setText() is not virtual: a call through a base
    // pointer would not reach m_text.
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void SidebarTextButton::setSymbol(const QString& symbol, Role symbolRole)
{
    m_symbol = symbol;
    m_symbolRole = symbolRole;
    update();
}

void SidebarTextButton::setTextRole(Role role)
{
    m_textRole = role;
    update();
}

QSize SidebarTextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // paintEvent() gives the text everything right of the symbol, so at this width it gets its
    // measured advance plus the slack.
    return {SidebarMetrics::textButtonSymbol + SidebarMetrics::textButtonSpacing +
                metrics.horizontalAdvance(m_text) + SidebarMetrics::textButtonTextSlack,
            qMax(SidebarMetrics::textButtonSymbol, metrics.height()) +
                2 * SidebarMetrics::textButtonPaddingY};
}

QSize SidebarTextButton::minimumSizeHint() const
{
    // The text may shrink away to nothing, but the symbol and its gap keep their room.
    return {SidebarMetrics::textButtonSymbol + SidebarMetrics::textButtonSpacing, sizeHint().height()};
}

void SidebarTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Being disabled wins over being pressed. The opacity stays set for the whole paint, so it
    // fades the focus ring as well.
    painter.setOpacity(isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.4);
    Icons::paint(painter,
                 QRectF(0, (height() - SidebarMetrics::textButtonSymbol) / 2.0,
                        SidebarMetrics::textButtonSymbol, SidebarMetrics::textButtonSymbol),
                 m_symbol, m_symbolRole(palette()));
    painter.setPen(m_textRole(palette()));
    painter.setFont(font());
    const QRect textRect(SidebarMetrics::textButtonSymbol + SidebarMetrics::textButtonSpacing, 0,
                         width() - SidebarMetrics::textButtonSymbol - SidebarMetrics::textButtonSpacing,
                         height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width()));
    if (m_focusRing.shows(this))
        Theme::paintFocusRing(painter, QRectF(rect()), 5, palette());
}

void SidebarTextButton::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

} // namespace zelvane
