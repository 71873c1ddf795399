#include "ui/admin/GitConnectPage.h"

#include "core/admin/ProviderRefresh.h"
#include "core/session/AppState.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/SheetParts.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/ZVCard.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// Stands in for the provider connection card until the account screens
// bring it: the provider and its connection as the app state knows it.
class ProviderCardStandIn : public ZVCard {
public:
    ProviderCardStandIn(AppState& app, const QString& provider, QWidget* parent)
        : ZVCard(parent), m_app(app), m_provider(provider)
    {
        setObjectName(QStringLiteral("providerCard-") + provider);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(new ThemedLabel(provider == QLatin1String("gitlab") ? QStringLiteral("GitLab")
                                                                            : QStringLiteral("GitHub"),
                                          &Theme::ink, Theme::heading(16), this));
        m_status = new ThemedLabel(QString(), &Theme::muted, Theme::font(Theme::TextStyle::callout), this);
        m_status->setObjectName(QStringLiteral("status"));
        layout->addWidget(m_status);
        for (auto signal : {&AppState::githubStatusChanged, &AppState::gitlabStatusChanged, &AppState::reposChanged,
                            &AppState::gitlabReposChanged})
            connect(&app, signal, this, [this] { update(); refreshStatus(); });
        refreshStatus();
    }

private:
    void refreshStatus()
    {
        const bool gitlab = m_provider == QLatin1String("gitlab");
        const std::optional<GitHubStatus>& status = gitlab ? m_app.gitlabStatus() : m_app.githubStatus();
        const qsizetype repos = (gitlab ? m_app.gitlabRepos() : m_app.repos()).size();
        if (!status || !status->connected) {
            m_status->setText(QStringLiteral("Not connected"));
            return;
        }
        m_status->setText(QStringLiteral("Connected") +
                          (status->username ? QStringLiteral(" as ") + *status->username : QString()) +
                          QStringLiteral(" · ") + QString::number(repos) + QStringLiteral(" repositories"));
    }

    AppState& m_app;
    QString m_provider;
    ThemedLabel* m_status;
};

} // namespace

GitConnectPage::GitConnectPage(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("gitConnectPage"));
    QVBoxLayout* column = pageColumn(this, AdminStyle::settingsPageWidth);
    column->addWidget(pageHeader(QStringLiteral("Git Connect"),
                                 QStringLiteral("Connect GitHub or GitLab to sync pull requests, reviews and comments."),
                                 nullptr, this));
    column->addWidget(new ProviderCardStandIn(app, QStringLiteral("github"), this));
    column->addWidget(new ProviderCardStandIn(app, QStringLiteral("gitlab"), this));
    column->addStretch(1);
}

void GitConnectPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        refreshProviders(m_app);
}

} // namespace zelvane
