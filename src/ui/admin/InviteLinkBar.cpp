#include "ui/admin/InviteLinkBar.h"

#include "ui/admin/BusyButton.h"

#include <QHBoxLayout>
#include <QHash>
#include <QResizeEvent>

namespace zelvane {

namespace {

constexpr int barSpacing = 8;

} // namespace

InviteLinkBar::InviteLinkBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inviteBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(barSpacing);
    row->addStretch(1);
    auto add = [&](ZVButton* button, const char* name, const QString& title, const char* symbol) {
        button->setObjectName(QString::fromLatin1(name));
        button->setControlSize(ZVControlSize::small);
        button->setSymbol(QString::fromLatin1(symbol));
        button->setAccessibleName(title);
        row->addWidget(button);
        m_actions.append({button, title});
        return button;
    };
    connect(add(new ZVButton(QStringLiteral("Copy Link"), this), "copyLink", QStringLiteral("Copy Link"),
                "doc.on.doc"),
            &QAbstractButton::clicked, this, &InviteLinkBar::copyRequested);
    connect(add(new ZVButton(QStringLiteral("Email Link"), this), "emailLink", QStringLiteral("Email Link"),
                "envelope"),
            &QAbstractButton::clicked, this, &InviteLinkBar::emailRequested);
    ZVButton* share = add(new ZVButton(QStringLiteral("Share"), this), "share", QStringLiteral("Share"),
                          "square.and.arrow.up");
    connect(share, &QAbstractButton::clicked, this, &InviteLinkBar::shareRequested);
    m_reset = new BusyButton(QStringLiteral("Reset Link"), ZVControlEmphasis::secondary, this);
    add(m_reset, "resetLink", QStringLiteral("Reset Link"), "arrow.triangle.2.circlepath");
    connect(m_reset, &QAbstractButton::clicked, this, &InviteLinkBar::resetRequested);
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
        ZVButton probe(iconOnly ? QString() : action.title);
        probe.setControlSize(ZVControlSize::small);
        probe.setSymbol(action.button->symbol());
        width += probe.sizeHint().width();
    }
    return width + barSpacing * int(m_actions.size() - 1);
}

QSize InviteLinkBar::sizeHint() const
{
    return {widthFor(false), m_actions.first().button->sizeHint().height()};
}

QSize InviteLinkBar::minimumSizeHint() const
{
    return {widthFor(true), m_actions.first().button->sizeHint().height()};
}

void InviteLinkBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setIconOnly(event->size().width() < widthFor(false));
}

void InviteLinkBar::setIconOnly(bool iconOnly)
{
    m_iconOnly = iconOnly;
    static const QHash<QString, QString> tooltips{
        {QStringLiteral("Share"), QStringLiteral("Open the Share Board dialog")},
        {QStringLiteral("Reset Link"),
         QStringLiteral("Issue a new invite link and stop the old one working")}};
    for (const Action& action : m_actions) {
        action.button->setText(iconOnly ? QString() : action.title);
        action.button->setAccessibleName(action.title);
        action.button->setToolTip(tooltips.value(action.title, iconOnly ? action.title : QString()));
    }
}

} // namespace zelvane
