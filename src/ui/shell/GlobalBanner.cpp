/*
 * Lays out an icon, a text and a close button in a row and paints a rounded card behind them.
 * setText() changes the label, tooltip and accessible name together and then raises an alert for
 * screen readers. The close button only emits closeRequested; hiding the banner is left to whoever
 * listens. Colours come from the palette: the card reads it at each paint, while the icon is a
 * ready-made pixmap that has to be made again when the palette changes.
 */
#include "ui/shell/GlobalBanner.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/shell/ShellStyle.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace zelvane {

GlobalBanner::GlobalBanner(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A message that appears by itself: screen readers read it out as it comes.
    setAccessibleRole(this, QAccessible::AlertMessage);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(ShellStyle::globalBannerSymbol, ShellStyle::globalBannerSymbol);
    m_text = Text(QString()).style(Theme::TextStyle::callout).make(this);
    // Ignored keeps the length of the text out of the width calculation. With a normal policy a
    // long message would raise the banner's minimum width, and with it that of the window around
    // it.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_close = new CloseButton(Tr::tr("Close"), this, ShellStyle::globalBannerClose);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; }"));
    connect(m_close, &QToolButton::clicked, this, &GlobalBanner::closeRequested);
    layout::Row{
        layout::Margins{ShellStyle::globalBannerPadding},
        layout::Spacing{ShellStyle::globalBannerSpacing},
        m_icon,
        layout::Cell{m_text, 1},
        m_close,
    }
        .attachTo(this);
    updateIcons();
}

void GlobalBanner::setText(const QString& text)
{
    m_text->setText(text);
    // The whole text for when it is cut short; escaped, as tooltips read markup.
    m_text->setToolTip(plainToolTip(text));
    // The name is set before the alert goes out, because a screen reader that reacts to the alert
    // asks for the name and would otherwise read the previous message.
    setAccessibleName(text);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QString GlobalBanner::text() const
{
    return m_text->text();
}

void GlobalBanner::updateIcons()
{
    // The colour and the device pixel ratio are fixed in the pixmap at this moment; the label does
    // not recolour it later.
    m_icon->setPixmap(Icons::pixmap(QStringLiteral("info.circle.fill"), ShellStyle::globalBannerSymbol,
                                    Theme::primary(palette()), devicePixelRatioF()));
}

void GlobalBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::border(palette()), 1));
    painter.setBrush(Theme::card(palette()));
    // A pen one unit wide is centred on its path, so the path is moved in by half a unit. For a
    // 100 × 40 banner it runs from 0.5 to 99.5 across, and the stroke fills the outermost pixel on
    // each side instead of being cut in half at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::radiusSm, Theme::radiusSm);
}

void GlobalBanner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the icon needs this; paintEvent() looks up its colours afresh.
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
}

} // namespace zelvane
