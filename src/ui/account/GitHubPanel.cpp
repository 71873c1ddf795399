#include "ui/account/GitHubPanel.h"

#include "core/account/RepositoryLinks.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/RepositoryListView.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelvane {

namespace {

const QString settingsPath = QStringLiteral("/settings");

} // namespace

GitHubPanel::GitHubPanel(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("gitHubPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* title =
        Text(Tr::tr("GitHub Connection"), &Theme::ink).font(Theme::heading(22)).heading().make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    header->addWidget(title);
    header->addStretch(1);
    auto* done = new Button(Tr::tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QAbstractButton::clicked, this, [this] { OverlayHost::dismiss(this); });
    header->addWidget(done);
    layout->addLayout(header);

    // Connected.
    m_connected = new QWidget(this);
    auto* connected = new QVBoxLayout(m_connected);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->setSpacing(14);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(new Symbol(QStringLiteral("checkmark.seal.fill"), 16, &Theme::success, m_connected));
    m_connectedAs = Text(QString(), &Theme::success).make(m_connected);
    m_connectedAs->setObjectName(QStringLiteral("connectedAs"));
    status->addWidget(m_connectedAs, 1);
    connected->addLayout(status);
    m_search = new TextField(Tr::tr("Filter repositories"), m_connected);
    m_search->setObjectName(QStringLiteral("repoFilter"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &GitHubPanel::refresh);
    connected->addWidget(m_search);
    m_list = new RepositoryListView(QStringLiteral("github"), m_connected);
    m_list->setObjectName(QStringLiteral("repoList"));
    m_list->setAccessibleName(Tr::tr("GitHub repositories"));
    m_list->setMinimumHeight(120);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connected->addWidget(m_list, 1);
    auto* note = Text(Tr::tr("These are the same repositories and permissions as on the website. "
                             "Manage the connection in website Settings."),
                      &Theme::muted)
                     .style(Theme::TextStyle::caption)
                     .wrap()
                     .make(m_connected);
    connected->addWidget(note);
    layout->addWidget(m_connected, 1);

    // Not connected.
    m_notConnected = new QWidget(this);
    auto* notConnected = new QVBoxLayout(m_notConnected);
    notConnected->setContentsMargins(0, 0, 0, 0);
    notConnected->setSpacing(14);
    auto* none = new QHBoxLayout;
    none->setSpacing(6);
    none->addWidget(new Symbol(QStringLiteral("link.badge.plus"), 16, &Theme::ink, m_notConnected));
    none->addWidget(Text(Tr::tr("No GitHub account connected"), &Theme::ink).make(m_notConnected), 1);
    notConnected->addLayout(none);
    // The host the connect button opens, so a test or staging service is
    // named as such.
    auto* flow = Text(Tr::tr("Connecting GitHub uses the secure browser flow on ") +
                          m_app.websiteURL(settingsPath).host() +
                          QStringLiteral(". After authorising, come back and refresh."),
                      &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(m_notConnected);
    flow->setObjectName(QStringLiteral("flowNote"));
    notConnected->addWidget(flow);
    auto* buttons = new QHBoxLayout;
    auto* connectButton =
        new Button(Tr::tr("Connect GitHub in Browser…"), ControlEmphasis::primary, m_notConnected);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connect(connectButton, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(settingsPath)); });
    auto* refreshButton = new Button(Tr::tr("I've connected — Refresh"), m_notConnected);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    connect(refreshButton, &QAbstractButton::clicked, this,
            [this] { m_requests.start(m_app.refreshGitHub()); });
    buttons->addWidget(connectButton);
    buttons->addWidget(refreshButton);
    buttons->addStretch(1);
    notConnected->addLayout(buttons);
    notConnected->addStretch(1);
    layout->addWidget(m_notConnected, 1);

    connect(&m_app, &AppState::githubStatusChanged, this, &GitHubPanel::refresh);
    connect(&m_app, &AppState::reposChanged, this, &GitHubPanel::refresh);
    refresh();
}

QSize GitHubPanel::sizeHint() const
{
    return QSize(520, qRound(SheetFit::height(480)));
}

void GitHubPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing asks again; the answer lands in the app state.
    m_requests.start(m_app.refreshGitHub());
}

void GitHubPanel::refresh()
{
    const std::optional<GitHubStatus>& status = m_app.githubStatus();
    const bool connected = status && status->connected;
    m_connected->setVisible(connected);
    m_notConnected->setVisible(!connected);
    if (connected) {
        m_connectedAs->setText(Tr::tr("Connected as ") + status->username.value_or(QStringLiteral("?")));
        m_list->setRepos(RepositoryLinks::filter(m_app.repos(), m_search->text()));
    }
}

} // namespace zelvane
