/*
 * Lays out the GitHub row and, below it, the user's name and e-mail beside the account button with
 * its menu. The constructor connects the app state's change signals to updateGitHub and
 * updateUser, then calls both once. Each reads the current state afresh, so it can run at any time
 * and in either order. The menu items act through the navigator, the browser or the sign-out
 * guard.
 */
#include "ui/sidebar/SidebarFooter.h"

#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/screens/SignOutGuard.h"
#include "ui/sidebar/SidebarIconButton.h"
#include "ui/sidebar/SidebarMetrics.h"
#include "ui/sidebar/SidebarTextButton.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

SidebarFooter::SidebarFooter(AppState& app, Navigator& nav, QWidget* parent)
    : QWidget(parent), m_app(app), m_nav(nav)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* rows = new QVBoxLayout(this);
    // The divider is painted along the top edge; the rows sit below it.
    constexpr int gutter = SidebarMetrics::gutter;
    // The left margin is 10 + 8 = 18, the sidebar's common edge for icons and letters. The top
    // takes one pixel more than the bottom, for the divider.
    rows->setContentsMargins(gutter + SidebarMetrics::inset, gutter + 1, gutter, gutter);
    rows->setSpacing(SidebarMetrics::footerRowSpacing);

    m_github = new SidebarTextButton(QStringLiteral("link.badge.plus"), Tr::tr("Connect GitHub"), this);
    m_github->setObjectName(QStringLiteral("githubButton"));
    m_github->setFont(Theme::font(Theme::TextStyle::callout));
    connect(m_github, &QAbstractButton::clicked, this, [this] {
        // The selection is read at each click, so the row needs no update when another board is
        // selected.
        if (!m_app.selectedBoardID())
            emit gitHubSheetRequested();
        else
            m_nav.setBoardPane(BoardPane::gitConnect);
    });
    rows->addWidget(m_github, 0, Qt::AlignLeft);

    QFont nameFont = Theme::font(Theme::TextStyle::callout, QFont::Medium);
    m_name = Text(QString()).font(nameFont).make(this);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    // Muted by updateUser, from the footer's own palette.
    m_email = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption2).make(this);
    m_email->setObjectName(QStringLiteral("emailLabel"));
    // With the Ignored policy a long name or address does not widen the footer; the labels take
    // whatever width the row's stretch gives them.
    for (QLabel* label : {m_name, m_email})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_account = new SidebarIconButton(this);

    m_account->setObjectName(QStringLiteral("accountButton"));
    m_account->setFixedWidth(SidebarMetrics::accountButtonWidth);
    m_account->setAutoRaise(true);
    // A press opens the menu at once, so the button has no click handler of its own.
    m_account->setPopupMode(QToolButton::InstantPopup);
    m_account->setIconSize(QSize(SidebarMetrics::accountIcon, SidebarMetrics::accountIcon));
    m_account->setToolTip(Tr::tr("Account"));
    m_account->setAccessibleName(Tr::tr("Account"));
    // The menu arrow is given zero width as well as no image, so that it takes no room beside the
    // icon.
    m_account->setStyleSheet(QStringLiteral("QToolButton { border: none; }"
                                            "QToolButton::menu-indicator { image: none; width: 0px; }"));
    // QToolButton::setMenu does not take ownership, so the button is made the menu's parent to
    // have the two deleted together.
    m_menu = new QMenu(m_account);
    m_menu->setObjectName(QStringLiteral("accountMenu"));
    m_menu->addAction(Tr::tr("Settings…"), this, [this] { m_nav.setBoardPane(BoardPane::profile); });
    m_menu->addAction(Tr::tr("Join a Board…"), this, [this] { m_nav.setShowJoin(true); });
    m_menu->addAction(Tr::tr("Replay Tutorial"), this, [this] { m_nav.setShowTour(true); });
    m_menu->addAction(Tr::tr("Help and Docs"), this, [] { Browser::open(AppLinks::docs()); });
    m_menu->addAction(Tr::tr("Support"), this, [] { Browser::open(AppLinks::support()); });
    m_menu->addAction(Tr::tr("Legal and Privacy"), this, [this] { m_nav.setBoardPane(BoardPane::legal); });
    m_menu->addSeparator();
    // The address is asked for when the item is chosen, not when the menu is built.
    m_menu->addAction(websiteItemTitle(m_app), this,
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
    rows->addLayout(layout::Row{
        layout::Spacing{SidebarMetrics::footerAccountSpacing},
        layout::Cell{layout::Column{layout::noSpacing, m_name, m_email}, 1},
        layout::Cell{m_account, 0, Qt::AlignVCenter},
    }
                        .layout());

    connect(&m_app, &AppState::githubStatusChanged, this, &SidebarFooter::updateGitHub);
    connect(&m_app, &AppState::userNameChanged, this, &SidebarFooter::updateUser);
    // The e-mail shares updateUser with the name, because it also stands in for a missing name.
    connect(&m_app, &AppState::userEmailChanged, this, &SidebarFooter::updateUser);
    // The signals report only later changes, so these first calls supply the texts and icons for
    // the state as it is now.
    updateGitHub();
    updateUser();
}

QString SidebarFooter::websiteItemTitle(const AppState& app)
{
    return Tr::tr("Open ") + app.websiteHost();
}

void SidebarFooter::updateGitHub()
{
    const std::optional<GitHubStatus>& status = m_app.githubStatus();
    // A status not yet known counts as not connected, just like a known one that says so.
    const bool connected = status && status->connected;
    if (connected) {
        m_github->setSymbol(QStringLiteral("checkmark.seal.fill"), &Theme::success);
        // A connection without a username reads "GitHub: connected"; with the username "octo" it
        // reads "GitHub: octo".
        m_github->setText(Tr::tr("GitHub: ") + status->username.value_or(QStringLiteral("connected")));
    } else {
        m_github->setSymbol(QStringLiteral("link.badge.plus"), &Theme::muted);
        m_github->setText(Tr::tr("Connect GitHub"));
    }
    // This icon does not depend on GitHub. It is set here because this method runs both at
    // construction and on a palette change, the two times the icon is needed.
    m_account->setIcon(Icons::icon(QStringLiteral("person.crop.circle")));
}

void SidebarFooter::updateUser()
{
    const std::optional<QString>& name = m_app.userName();
    const std::optional<QString>& email = m_app.userEmail();
    // The upper line falls back from the name to the e-mail and then to nothing.
    m_name->setText(name.value_or(email.value_or(QString())));
    m_email->setText(email.value_or(QString()));
    // Shown only beside a real name: with an e-mail alone, the upper line already holds the
    // address and it would appear twice.
    m_email->setVisible(name && email);
}

void SidebarFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The divider stops a gutter short of both edges: in a footer 240 wide it starts at 10 and is
    // 220 long.
    painter.fillRect(QRect(SidebarMetrics::gutter, 0, width() - 2 * SidebarMetrics::gutter, 1),
                     Theme::border(palette()));
}

void SidebarFooter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new palette changes nothing in the app state, so no connected signal would fire; the icons
    // are set again from here.
    if (event->type() == QEvent::PaletteChange)
        updateGitHub();
}

} // namespace zelvane
