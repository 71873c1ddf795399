/*
 * Lines up four small buttons at the trailing end of a row and turns their clicks into signals;
 * the bar does no link work itself. The constructor records each button with its title, and that
 * list then drives both the width measurements and the switch between titles and bare symbols. A
 * resize compares the new width with what the titles need and picks the mode.
 */
#include "ui/admin/InviteLinkBar.h"

#include "core/platform/Tr.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/kit/LayoutBuilder.h"

#include <QHBoxLayout>
#include <QHash>
#include <QResizeEvent>

namespace zelvane {

InviteLinkBar::InviteLinkBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inviteBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QBoxLayout* row =
        layout::Row{layout::noMargins, layout::Spacing{AdminStyle::inviteBarSpacing}}.attachTo(this);
    row->addStretch(1);
    // Files the button in m_actions with its full title, so that setIconOnly can bring the text
    // back after blanking it.
    auto add = [&](Button* button, const char* name, const QString& title, const char* symbol) {
        button->setObjectName(QString::fromLatin1(name));
        button->setControlSize(ControlSize::small);
        button->setSymbol(QString::fromLatin1(symbol));
        button->setAccessibleName(title);
        row->addWidget(button);
        m_actions.append({button, title});
        return button;
    };
    connect(add(new Button(Tr::tr("Copy Link"), this), "copyLink", Tr::tr("Copy Link"), "doc.on.doc"),
            &QAbstractButton::clicked, this, &InviteLinkBar::copyRequested);
    connect(add(new Button(Tr::tr("Email Link"), this), "emailLink", Tr::tr("Email Link"), "envelope"),
            &QAbstractButton::clicked, this, &InviteLinkBar::emailRequested);
    Button* share = add(new Button(Tr::tr("Share"), this), "share", Tr::tr("Share"), "square.and.arrow.up");
    connect(share, &QAbstractButton::clicked, this, &InviteLinkBar::shareRequested);
    m_reset = new BusyButton(Tr::tr("Reset Link"), ControlEmphasis::secondary, this);
    add(m_reset, "resetLink", Tr::tr("Reset Link"), "arrow.triangle.2.circlepath");
    connect(m_reset, &QAbstractButton::clicked, this, &InviteLinkBar::resetRequested);
    // Has to come after the last add(), as it loops over m_actions; it also gives the buttons
    // their first tooltips.
    setIconOnly(false);
}

void InviteLinkBar::setResetting(bool resetting)
{
    m_reset->setBusy(resetting);
    m_reset->setEnabled(!resetting);
}

int InviteLinkBar::widthFor(bool iconOnly) const
{
    // Measured on copies of the labels, so the bar's own mode is untouched.
    int width = 0;
    for (const Action& action : m_actions) {
        Button probe(iconOnly ? QString() : action.title);
        probe.setControlSize(ControlSize::small);
        probe.setSymbol(action.button->symbol());
        width += probe.sizeHint().width();
    }
    // Spacing falls between buttons only: four actions have three gaps.
    return width + AdminStyle::inviteBarSpacing * int(m_actions.size() - 1);
}

QSize InviteLinkBar::sizeHint() const
{
    return {widthFor(false), m_actions.first().button->sizeHint().height()};
}

QSize InviteLinkBar::minimumSizeHint() const
{
    // The symbols-only width lets a layout squeeze the bar below its size hint, which is when
    // resizeEvent hides the titles.
    return {widthFor(true), m_actions.first().button->sizeHint().height()};
}

void InviteLinkBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The titled width does not depend on the current mode, so the bar cannot flip back and forth
    // at one width. A width exactly equal to it keeps the titles.
    setIconOnly(event->size().width() < widthFor(false));
}

void InviteLinkBar::setIconOnly(bool iconOnly)
{
    m_iconOnly = iconOnly;
    // Keyed by the translated title, the same text the actions carry. These two explain themselves
    // in both modes; a button not listed here gets its title as tooltip, and only while that title
    // is hidden.
    static const QHash<QString, QString> tooltips{
        {Tr::tr("Share"), Tr::tr("Open the Share Board dialog")},
        {Tr::tr("Reset Link"), Tr::tr("Issue a new invite link and stop the old one working")}};
    for (const Action& action : m_actions) {
        action.button->setText(iconOnly ? QString() : action.title);
        action.button->setAccessibleName(action.title);
        action.button->setToolTip(tooltips.value(action.title, iconOnly ? action.title : QString()));
    }
}

} // namespace zelvane
