#include "ui/account/ProviderConnectionCard.h"

#include "core/account/AccountEndpoints.h"
#include "core/account/RepositoryLinks.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/ProviderLogo.h"
#include "ui/account/RepositoryListView.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/DisclosureButton.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

ProviderConnectionCard::ProviderConnectionCard(AppState& app, const QString& provider, QWidget* parent)
    : QWidget(parent), m_app(app), m_provider(provider), m_title(RepositoryLinks::title(provider))
{
    setObjectName(QStringLiteral("providerCard-") + provider);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    // The group box's label: the mark and the title above the box.
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(6);
    auto* logo = new ProviderLogo(provider, this);
    logo->setFixedSize(16, 16);
    labelRow->addWidget(logo);
    auto* title = Text(m_title, &Theme::ink).heading().make(this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    labelRow->addWidget(title);
    labelRow->addStretch(1);
    outer->addLayout(labelRow);

    auto* box = new Card(this, Theme::radiusSm, 12);
    outer->addWidget(box);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(4, 4, 4, 4);
    stack->setSpacing(10);

    // Connected.
    m_connectedBox = new QWidget(box);
    auto* connectedLayout = new QVBoxLayout(m_connectedBox);
    connectedLayout->setContentsMargins(0, 0, 0, 0);
    connectedLayout->setSpacing(10);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(new Symbol(QStringLiteral("checkmark.seal.fill"), 16, &Theme::success, box));
    m_connectedAs = Text(QString(), &Theme::success).wrap().make(box);
    m_connectedAs->setObjectName(QStringLiteral("connectedAs"));
    statusRow->addWidget(m_connectedAs, 1);
    auto* disconnect = new Button(Tr::tr("Disconnect"), box);
    disconnect->setObjectName(QStringLiteral("disconnectButton"));
    disconnect->setDestructiveRole(true);
    // Both providers' cards can stand on one page: the name says which.
    disconnect->setAccessibleName(Tr::tr("Disconnect ") + m_title);
    connect(disconnect, &QAbstractButton::clicked, this, &ProviderConnectionCard::confirmDisconnect);
    statusRow->addWidget(disconnect);
    connectedLayout->addLayout(statusRow);

    m_disclosure = new DisclosureButton(box);
    m_disclosure->setObjectName(QStringLiteral("reposDisclosure"));
    connect(m_disclosure, &QToolButton::clicked, this, [this] {
        m_showRepos = !m_showRepos;
        refresh();
    });
    connectedLayout->addWidget(m_disclosure, 0, Qt::AlignLeft);

    m_reposBox = new QWidget(box);
    auto* reposLayout = new QVBoxLayout(m_reposBox);
    reposLayout->setContentsMargins(0, 6, 0, 0);
    reposLayout->setSpacing(8);
    m_search = new TextField(Tr::tr("Filter repositories"), m_reposBox);
    m_search->setObjectName(QStringLiteral("repoFilter"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    reposLayout->addWidget(m_search);
    m_list = new RepositoryListView(provider, m_reposBox);
    m_list->setObjectName(QStringLiteral("repoList"));
    m_list->setAccessibleName(m_title + Tr::tr(" repositories"));
    m_list->setEmptyText(Tr::tr("No repositories found"));
    m_list->setMaximumContentHeight(240);
    m_list->setMaximumHeight(240);
    reposLayout->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, &ProviderConnectionCard::refresh);
    connectedLayout->addWidget(m_reposBox);
    stack->addWidget(m_connectedBox);

    // Not connected.
    m_notConnectedBox = new QWidget(box);
    auto* notConnected = new QVBoxLayout(m_notConnectedBox);
    notConnected->setContentsMargins(0, 0, 0, 0);
    notConnected->setSpacing(10);
    auto* note = Text(Tr::tr("Connecting opens ") + m_title +
                          Tr::tr(" in your browser. This page updates when you come back."),
                      &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(m_notConnectedBox);
    notConnected->addWidget(note);
    auto* connectButton = new Button(Tr::tr("Connect ") + m_title + Tr::tr(" in Browser…"),
                                     ControlEmphasis::primary, m_notConnectedBox);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connect(connectButton, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(AccountEndpoints::providerStartPath(m_provider))); });
    notConnected->addWidget(connectButton, 0, Qt::AlignLeft);
    stack->addWidget(m_notConnectedBox);

    m_error = new ErrorLine(box);
    stack->addWidget(m_error);
    outer->addStretch(1);

    const bool gitlab = provider == QLatin1String("gitlab");
    connect(&m_app, gitlab ? &AppState::gitlabStatusChanged : &AppState::githubStatusChanged, this,
            &ProviderConnectionCard::refresh);
    connect(&m_app, gitlab ? &AppState::gitlabReposChanged : &AppState::reposChanged, this,
            &ProviderConnectionCard::refresh);
    refresh();
}

bool ProviderConnectionCard::connected() const
{
    const auto& status = m_provider == QLatin1String("gitlab") ? m_app.gitlabStatus() : m_app.githubStatus();
    return status && status->connected;
}

void ProviderConnectionCard::refresh()
{
    const bool gitlab = m_provider == QLatin1String("gitlab");
    const auto& status = gitlab ? m_app.gitlabStatus() : m_app.githubStatus();
    const QList<GitHubRepo>& all = gitlab ? m_app.gitlabRepos() : m_app.repos();
    const bool isConnected = connected();
    m_connectedBox->setVisible(isConnected);
    m_notConnectedBox->setVisible(!isConnected);
    if (isConnected) {
        m_connectedAs->setText(Tr::tr("Connected as ") + status->username.value_or(m_title));
        m_disclosure->setText(Tr::tr("Repositories (") + QString::number(all.size()) + QStringLiteral(")"));
        m_disclosure->setExpanded(m_showRepos);
        m_reposBox->setVisible(m_showRepos);
        if (m_showRepos)
            m_list->setRepos(RepositoryLinks::filter(all, m_search->text()));
    }
}

void ProviderConnectionCard::confirmDisconnect()
{
    if (m_confirm)
        return;
    m_confirm = confirm(this,
                        Confirmation{.name = QStringLiteral("disconnectConfirmation"),
                                     .question = Tr::tr("Disconnect ") + m_title +
                                                 Tr::tr("? PR actions stop working until you reconnect."),
                                     .action = Tr::tr("Disconnect")},
                        [self = QPointer(this)] {
                            if (self)
                                self->disconnectProvider();
                        });
}

void ProviderConnectionCard::disconnectProvider()
{
    // Not tied to the card: the disconnect runs to its end even when the
    // card goes away, and only a failure comes back to it.
    m_requests.start(m_app.disconnect(m_provider),
                     [this](const std::exception_ptr& error) { m_error->setError(Log::describe(error)); });
}

} // namespace zelvane
