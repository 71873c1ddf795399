#include "ui/sidebar/SidebarFooter.h"

#include "core/api/APIClient.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "ui/kit/Icons.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/screens/SignOutGuard.h"
#include "ui/sidebar/SidebarIconButton.h"
#include "ui/sidebar/SidebarMetrics.h"
#include "ui/sidebar/SidebarTextButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {
constexpr int padding = SidebarMetrics::gutter;
constexpr int rowSpacing = 8;
} // namespace

SidebarFooter::SidebarFooter(AppState& app, Navigator& nav, QWidget* parent)
    : QWidget(parent), m_app(app), m_nav(nav)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    // The divider is painted along the top edge; the rows sit below it.
    layout->setContentsMargins(padding + SidebarMetrics::inset, padding + 1, padding, padding);
    layout->setSpacing(rowSpacing);

    m_github = new SidebarTextButton(QStringLiteral("link.badge.plus"), Tr::tr("Connect GitHub"), this);
    m_github->setObjectName(QStringLiteral("githubButton"));
    m_github->setFont(Theme::font(Theme::TextStyle::callout));
    connect(m_github, &QAbstractButton::clicked, this, [this] {
        if (!m_app.selectedBoardID())
            emit gitHubSheetRequested();
        else
            m_nav.setBoardPane(BoardPane::gitConnect);
    });
    layout->addWidget(m_github, 0, Qt::AlignLeft);

    auto* account = new QHBoxLayout;
    account->setSpacing(6);
    auto* user = new QVBoxLayout;
    user->setSpacing(0);
    QFont nameFont = Theme::font(Theme::TextStyle::callout, QFont::Medium);
    m_name = Text(QString()).font(nameFont).make(this);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    // Muted by updateUser, from the footer's own palette.
    m_email = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption2).make(this);
    m_email->setObjectName(QStringLiteral("emailLabel"));
    for (QLabel* label : {m_name, m_email})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    user->addWidget(m_name);
    user->addWidget(m_email);
    account->addLayout(user, 1);

    m_account = new SidebarIconButton(this);

    m_account->setObjectName(QStringLiteral("accountButton"));
    m_account->setFixedWidth(30);
    m_account->setAutoRaise(true);
    m_account->setPopupMode(QToolButton::InstantPopup);
    m_account->setIconSize(QSize(20, 20));
    m_account->setToolTip(Tr::tr("Account"));
    m_account->setAccessibleName(Tr::tr("Account"));
    m_account->setStyleSheet(QStringLiteral("QToolButton { border: none; }"
                                            "QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_menu = new QMenu(m_account);
    m_menu->setObjectName(QStringLiteral("accountMenu"));
    m_menu->addAction(Tr::tr("Settings…"), this, [this] { m_nav.setBoardPane(BoardPane::profile); });
    m_menu->addAction(Tr::tr("Join a Board…"), this, [this] { m_nav.setShowJoin(true); });
    m_menu->addAction(Tr::tr("Replay Tutorial"), this, [this] { m_nav.setShowTour(true); });
    m_menu->addAction(Tr::tr("Help and Docs"), this, [] { Browser::open(AppLinks::docs()); });
    m_menu->addAction(Tr::tr("Support"), this, [] { Browser::open(AppLinks::support()); });
    m_menu->addAction(Tr::tr("Legal and Privacy"), this, [this] { m_nav.setBoardPane(BoardPane::legal); });
    m_menu->addSeparator();
    m_menu->addAction(websiteItemTitle(), this,
                      [this] { Browser::open(m_app.websiteURL(QStringLiteral("/brevant"))); });
    m_menu->addAction(Tr::tr("Passkeys and Security (Website)"), this,
                      [this] { Browser::open(m_app.websiteURL(QStringLiteral("/settings"))); });
    m_menu->addSeparator();
    QAction* signOut =
        m_menu->addAction(Tr::tr("Sign Out"), this, [this] { SignOutGuard::signOut(this, m_app); });
    signOut->setObjectName(QStringLiteral("signOut"));
    markDestructive(signOut);
    openOnCurrentItem(m_menu);
    m_account->setMenu(m_menu);
    account->addWidget(m_account, 0, Qt::AlignVCenter);
    layout->addLayout(account);

    connect(&m_app, &AppState::githubStatusChanged, this, &SidebarFooter::updateGitHub);
    connect(&m_app, &AppState::userNameChanged, this, &SidebarFooter::updateUser);
    connect(&m_app, &AppState::userEmailChanged, this, &SidebarFooter::updateUser);
    updateGitHub();
    updateUser();
}

QString SidebarFooter::websiteItemTitle()
{
    return Tr::tr("Open ") + QUrl(APIClient::builtInBaseURL()).host();
}

void SidebarFooter::updateGitHub()
{
    const std::optional<GitHubStatus>& status = m_app.githubStatus();
    const bool connected = status && status->connected;
    if (connected) {
        m_github->setSymbol(QStringLiteral("checkmark.seal.fill"), &Theme::success);
        m_github->setText(Tr::tr("GitHub: ") + status->username.value_or(QStringLiteral("connected")));
    } else {
        m_github->setSymbol(QStringLiteral("link.badge.plus"), &Theme::muted);
        m_github->setText(Tr::tr("Connect GitHub"));
    }
    m_account->setIcon(Icons::icon(QStringLiteral("person.crop.circle")));
}

void SidebarFooter::updateUser()
{
    const std::optional<QString>& name = m_app.userName();
    const std::optional<QString>& email = m_app.userEmail();
    m_name->setText(name.value_or(email.value_or(QString())));
    m_email->setText(email.value_or(QString()));
    m_email->setVisible(name && email);
}

void SidebarFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(padding, 0, width() - 2 * padding, 1), Theme::border(palette()));
}

void SidebarFooter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateGitHub();
}

} // namespace zelvane
