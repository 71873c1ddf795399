/*
 * Builds a titled box for one git provider and swaps its content between two prebuilt panes, one
 * for a live connection and one for none. Status and repository signals, filter text and the
 * disclosure's click all end in refresh(), which reads the app state again and pushes it into the
 * widgets. Both panes must exist before the first refresh(), because it writes to widgets from
 * each of them. A disconnect goes from the button through a confirmation to a request, whose
 * failure lands in the box's error line.
 */
#include "ui/account/ProviderConnectionCard.h"

#include "core/account/AccountEndpoints.h"
#include "core/account/RepositoryLinks.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/account/ProviderLogo.h"
#include "ui/account/RepositoryListView.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/DisclosureButton.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/FirstFocus.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace zelvane {

ProviderConnectionCard::ProviderConnectionCard(AppState& app, const QString& provider, QWidget* parent)
    : QWidget(parent), m_app(app), m_provider(provider), m_title(RepositoryLinks::title(provider))
{
    setObjectName(QStringLiteral("providerCard-") + provider);
    // The group box's label: the mark and the title above the box.
    auto* logo = new ProviderLogo(provider, this);
    logo->setFixedSize(AccountStyle::providerMark, AccountStyle::providerMark);
    auto* title = Text(m_title, &Theme::ink).heading().make(this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);

    auto* box = new Card(this, Theme::radiusSm, AccountStyle::providerBoxPadding);
    m_connectedBox = buildConnected(box);
    m_notConnectedBox = buildNotConnected(box);
    // The error line is a sibling of the two panes, so a message stays in place whichever of them
    // shows.
    m_error = new ErrorLine(box);
    layout::Column{
        layout::Margins{AccountStyle::providerBoxInset},
        layout::Spacing{AccountStyle::providerSpacing},
        m_connectedBox,
        m_notConnectedBox,
        m_error,
    }
        .attachTo(box);
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::providerLabelSpacing},
        layout::Row{layout::Spacing{AccountStyle::providerLabelSpacing}, logo, title, layout::Stretch{}},
        box,
        layout::Stretch{},
    }
        .attachTo(this);

    // Only this provider's signals are followed, so the other one's changes don't redraw the card.
    // Each conditional picks between two member pointers, which must have the same type for this
    // to compile.
    const bool gitlab = provider == QLatin1String("gitlab");
    connect(&m_app, gitlab ? &AppState::gitlabStatusChanged : &AppState::githubStatusChanged, this,
            &ProviderConnectionCard::refresh);
    connect(&m_app, gitlab ? &AppState::gitlabReposChanged : &AppState::reposChanged, this,
            &ProviderConnectionCard::refresh);
    // The connections above bring later changes only. What the app state already holds is drawn
    // here, and this call also hides one of the two panes.
    refresh();
}

// Connected: who, the way to disconnect, and the repositories behind their
// disclosure.
QWidget* ProviderConnectionCard::buildConnected(QWidget* box)
{
    auto* state = new QWidget(box);
    auto* seal =
        new Symbol(QStringLiteral("checkmark.seal.fill"), AccountStyle::providerMark, &Theme::success, state);
    m_connectedAs = Text(QString(), &Theme::success).wrap().make(state);
    m_connectedAs->setObjectName(QStringLiteral("connectedAs"));
    auto* disconnect = new Button(Tr::tr("Disconnect"), state);
    disconnect->setObjectName(QStringLiteral("disconnectButton"));
    disconnect->setDestructiveRole(true);
    // Both providers' cards can stand on one page: the name says which.
    disconnect->setAccessibleName(Tr::tr("Disconnect ") + m_title);
    setNeverFirstFocus(disconnect);
    connect(disconnect, &QAbstractButton::clicked, this, &ProviderConnectionCard::confirmDisconnect);

    m_disclosure = new DisclosureButton(state);
    m_disclosure->setObjectName(QStringLiteral("reposDisclosure"));
    // The flag is the one record of whether the list is open. refresh() carries it to the
    // disclosure, the box and the rows, so the three can't drift apart.
    connect(m_disclosure, &QToolButton::clicked, this, [this] {
        m_showRepos = !m_showRepos;
        refresh();
    });

    m_reposBox = new QWidget(state);
    m_search = new TextField(Tr::tr("Filter repositories"), m_reposBox);
    m_search->setObjectName(QStringLiteral("repoFilter"));
    // The placeholder gives way to typed text, so the same words are also set as the name a screen
    // reader uses.
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_list = new RepositoryListView(m_provider, m_reposBox);
    m_list->setObjectName(QStringLiteral("repoList"));
    m_list->setAccessibleName(m_title + Tr::tr(" repositories"));
    m_list->setEmptyText(Tr::tr("No repositories found"));
    // Two caps with one value: the first limits the height the list asks for in its size hint, the
    // second stops the layout from stretching it beyond that.
    m_list->setMaximumContentHeight(AccountStyle::providerReposHeight);
    m_list->setMaximumHeight(AccountStyle::providerReposHeight);
    // Each edit filters the full list again instead of narrowing the rows on show, so deleting a
    // letter brings rows back.
    connect(m_search, &QLineEdit::textChanged, this, &ProviderConnectionCard::refresh);
    layout::Column{
        layout::Margins{AccountStyle::providerReposInset},
        layout::Spacing{AccountStyle::providerReposSpacing},
        m_search,
        m_list,
    }
        .attachTo(m_reposBox);

    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::providerSpacing},
        layout::Row{
            layout::Spacing{AccountStyle::providerLabelSpacing},
            seal,
            layout::Cell{m_connectedAs, 1},
            disconnect,
        },
        layout::Cell{m_disclosure, 0, Qt::AlignLeft},
        m_reposBox,
    }
        .attachTo(state);
    return state;
}

// Not connected: the browser flow that connects.
QWidget* ProviderConnectionCard::buildNotConnected(QWidget* box)
{
    auto* state = new QWidget(box);
    auto* note = Text(Tr::tr("Connecting opens ") + m_title +
                          Tr::tr(" in your browser. This page updates when you come back."),
                      &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(state);
    auto* connectButton =
        new Button(Tr::tr("Connect ") + m_title + Tr::tr(" in Browser…"), ControlEmphasis::primary, state);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    // The address is put together at the click, not when the pane is built, so it uses what the
    // app state returns at that moment.
    connect(connectButton, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(AccountEndpoints::providerStartPath(m_provider))); });
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::providerSpacing},
        note,
        layout::Cell{connectButton, 0, Qt::AlignLeft},
    }
        .attachTo(state);
    return state;
}

// An absent status counts as not connected, so the connect button shows until a status arrives.
// refresh() relies on this test before it dereferences the status.
bool ProviderConnectionCard::connected() const
{
    const auto& status = m_provider == QLatin1String("gitlab") ? m_app.gitlabStatus() : m_app.githubStatus();
    return status && status->connected;
}

// Derives everything from the app state, the open flag and the filter text, so it can run at any
// time after construction and in any order of signals.
void ProviderConnectionCard::refresh()
{
    const bool gitlab = m_provider == QLatin1String("gitlab");
    const auto& status = gitlab ? m_app.gitlabStatus() : m_app.githubStatus();
    const QList<GitHubRepo>& all = gitlab ? m_app.gitlabRepos() : m_app.repos();
    const bool isConnected = connected();
    m_connectedBox->setVisible(isConnected);
    m_notConnectedBox->setVisible(!isConnected);
    if (isConnected) {
        // A connection without a username falls back to the provider's title.
        m_connectedAs->setText(Tr::tr("Connected as ") + status->username.value_or(m_title));
        // The count is of all repositories, not of the filtered ones: with 12 repositories and a
        // filter that keeps 3, the label still says 12.
        m_disclosure->setText(Tr::tr("Repositories (") + QString::number(all.size()) + QStringLiteral(")"));
        m_disclosure->setExpanded(m_showRepos);
        m_reposBox->setVisible(m_showRepos);
        // A closed list isn't filled. Its rows may be out of date while hidden, and opening it
        // comes through here again and replaces them.
        if (m_showRepos)
            m_list->setRepos(RepositoryLinks::filter(all, m_search->text()));
    }
}

void ProviderConnectionCard::confirmDisconnect()
{
    // One confirmation at a time: a second click while it stands does nothing. The guarded pointer
    // turns null when the dialog is destroyed, which lets the next click ask again.
    if (m_confirm)
        return;
    m_confirm = confirm(this,
                        Confirmation{.name = QStringLiteral("disconnectConfirmation"),
                                     .question = Tr::tr("Disconnect ") + m_title +
                                                 Tr::tr("? PR actions stop working until you reconnect."),
                                     .action = Tr::tr("Disconnect")},
                        [self = QPointer(this)] {
                            // The answer may come after the card is gone, so the callback holds a
                            // guarded pointer instead of a bare this.
                            if (self)
                                self->disconnectProvider();
                        });
}

// Reached only from the confirmation's callback. It doesn't switch the panes itself: that waits
// until refresh() reads a changed status.
void ProviderConnectionCard::disconnectProvider()
{
    // Not tied to the card: the disconnect runs to its end even when the
    // card goes away, and only a failure comes back to it.
    m_requests.start(m_app.disconnect(m_provider),
                     [this](const std::exception_ptr& error) { m_error->setError(Log::describe(error)); });
}

} // namespace zelvane
