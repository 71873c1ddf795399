/*
 * Shows the GitHub connection as one of two child widgets, both built up front and switched by
 * visibility. Showing the panel or pressing the refresh button starts a request through the app
 * state, whose change signals lead to refresh, which picks the state to show and fills in the name
 * and the repository list. Typing in the filter runs the same method, so a new list and a new
 * filter text take one path.
 */
#include "ui/account/GitHubPanel.h"

#include "core/account/RepositoryLinks.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/account/RepositoryListView.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

namespace zelvane {

namespace {

const QString settingsPath = QStringLiteral("/settings");

} // namespace

GitHubPanel::GitHubPanel(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("gitHubPanel"));
    auto* title =
        Text(Tr::tr("GitHub Connection"), &Theme::ink).font(Theme::heading(22)).heading().make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    // Read from the visible title, so the spoken name and the shown one stay the same in each
    // language.
    setAccessibleName(title->text());
    auto* done = new Button(Tr::tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QAbstractButton::clicked, this, [this] { OverlayHost::dismiss(this); });
    // Both states must exist before refresh first runs: it uses their widgets without a null
    // check.
    m_connected = buildConnected();
    m_notConnected = buildNotConnected();
    // Both states have a stretch of 1, but a hidden widget takes no room in a layout, so the
    // visible one gets the remaining height.
    layout::Column{
        layout::Margins{AccountStyle::gitHubPadding},
        layout::Spacing{AccountStyle::gitHubSpacing},
        layout::Row{title, layout::Stretch{}, done},
        layout::Cell{m_connected, 1},
        layout::Cell{m_notConnected, 1},
    }
        .attachTo(this);

    connect(&m_app, &AppState::githubStatusChanged, this, &GitHubPanel::refresh);
    connect(&m_app, &AppState::reposChanged, this, &GitHubPanel::refresh);
    // Shows what the app state already holds, without waiting for the request that showEvent
    // starts.
    refresh();
}

// Connected: who, the repositories with their filter, and where to manage them.
QWidget* GitHubPanel::buildConnected()
{
    auto* state = new QWidget(this);
    auto* seal = new Symbol(QStringLiteral("checkmark.seal.fill"), AccountStyle::gitHubStatusSymbol,
                            &Theme::success, state);
    // Empty until refresh finds a connection and writes the account's name.
    m_connectedAs = Text(QString(), &Theme::success).make(state);
    m_connectedAs->setObjectName(QStringLiteral("connectedAs"));
    m_search = new TextField(Tr::tr("Filter repositories"), state);
    m_search->setObjectName(QStringLiteral("repoFilter"));
    // The field has no label beside it, so its placeholder also serves as its accessible name.
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    // The signal carries the new text, but refresh takes no argument and reads the field itself.
    connect(m_search, &QLineEdit::textChanged, this, &GitHubPanel::refresh);
    m_list = new RepositoryListView(QStringLiteral("github"), state);
    m_list->setObjectName(QStringLiteral("repoList"));
    m_list->setAccessibleName(Tr::tr("GitHub repositories"));
    m_list->setMinimumHeight(AccountStyle::repoListMinHeight);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* note = Text(Tr::tr("These are the same repositories and permissions as on the website. "
                             "Manage the connection in website Settings."),
                      &Theme::muted)
                     .style(Theme::TextStyle::caption)
                     .wrap()
                     .make(state);
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::gitHubSpacing},
        layout::Row{layout::Spacing{AccountStyle::gitHubStatusSpacing}, seal, layout::Cell{m_connectedAs, 1}},
        m_search,
        layout::Cell{m_list, 1},
        note,
    }
        .attachTo(state);
    return state;
}

// Not connected: the browser flow and the refresh after it.
QWidget* GitHubPanel::buildNotConnected()
{
    auto* state = new QWidget(this);
    auto* symbol =
        new Symbol(QStringLiteral("link.badge.plus"), AccountStyle::gitHubStatusSymbol, &Theme::ink, state);
    auto* none = Text(Tr::tr("No GitHub account connected"), &Theme::ink).make(state);
    // The host the connect button opens, so a test or staging service is
    // named as such.
    auto* flow = Text(Tr::tr("Connecting GitHub uses the secure browser flow on ") + m_app.websiteHost() +
                          QStringLiteral(". After authorising, come back and refresh."),
                      &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(state);
    flow->setObjectName(QStringLiteral("flowNote"));
    auto* connectButton = new Button(Tr::tr("Connect GitHub in Browser…"), ControlEmphasis::primary, state);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    // This just opens the browser. The panel learns of a new connection from a later request, made
    // by the refresh button or the next showing.
    connect(connectButton, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(settingsPath)); });
    auto* refreshButton = new Button(Tr::tr("I've connected — Refresh"), state);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    // No result is used here: a change comes back through the signals connected in the
    // constructor.
    connect(refreshButton, &QAbstractButton::clicked, this,
            [this] { m_requests.start(m_app.refreshGitHub()); });
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::gitHubSpacing},
        layout::Row{layout::Spacing{AccountStyle::gitHubStatusSpacing}, symbol, layout::Cell{none, 1}},
        flow,
        layout::Row{connectButton, refreshButton, layout::Stretch{}},
        layout::Stretch{},
    }
        .attachTo(state);
    return state;
}

QSize GitHubPanel::sizeHint() const
{
    // The preferred height of 480 goes through SheetFit first, and the result is rounded to whole
    // pixels, 431.6 becoming 432.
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
    // An empty status, as before an answer has arrived, counts as not connected; testing it first
    // keeps the empty optional from being read.
    const bool connected = status && status->connected;
    m_connected->setVisible(connected);
    m_notConnected->setVisible(!connected);
    // When not connected, the old name and list are left as they are, hidden along with their
    // parent.
    if (connected) {
        // The name is optional even on a connected account, which then reads "Connected as ?".
        m_connectedAs->setText(Tr::tr("Connected as ") + status->username.value_or(QStringLiteral("?")));
        // Filtering starts from the app state's full list, not from the rows on show, so
        // shortening the filter text can bring rows back.
        m_list->setRepos(RepositoryLinks::filter(m_app.repos(), m_search->text()));
    }
}

} // namespace zelvane
