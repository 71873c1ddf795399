// The GitHub and GitLab connection state. GitHub keeps what it knew when a
// refresh fails; GitLab then counts as not connected.

#include "core/api/APIClient.h"
#include "core/session/AppState.h"

namespace zelvane {

namespace {

bool isConnected(const std::optional<GitHubStatus>& status)
{
    return status && status->connected;
}

} // namespace

QCoro::Task<void> AppState::refreshGitHub()
{
    Guard g = guard();
    std::optional<GitHubStatus> status;
    try {
        status = co_await m_api.get<std::optional<GitHubStatus>>(QStringLiteral("/api/user/github/status"));
    } catch (...) {
        co_return;
    }
    if (!g.current())
        co_return;
    setGithubStatus(status);
    if (!isConnected(status)) {
        setRepos({});
        co_return;
    }
    QList<GitHubRepo> repos;
    try {
        const ReposResponse reply =
            co_await m_api.get<ReposResponse>(QStringLiteral("/api/user/github/repos"));
        repos = reply.all();
    } catch (...) {
        co_return;
    }
    if (g.current())
        setRepos(std::move(repos));
}

QCoro::Task<void> AppState::refreshGitLab()
{
    Guard g = guard();
    std::optional<GitHubStatus> status;
    try {
        status = co_await m_api.get<std::optional<GitHubStatus>>(QStringLiteral("/api/user/gitlab/status"));
    } catch (...) {
        status.reset();
    }
    if (!g.current())
        co_return;
    setGitlabStatus(status);
    if (!isConnected(status)) {
        setGitlabRepos({});
        co_return;
    }
    QList<GitHubRepo> repos;
    try {
        const std::optional<ReposResponse> reply =
            co_await m_api.get<std::optional<ReposResponse>>(QStringLiteral("/api/user/gitlab/repos"));
        if (reply)
            repos = reply->all();
    } catch (...) {
        repos.clear();
    }
    if (g.current())
        setGitlabRepos(std::move(repos));
}

QCoro::Task<void> AppState::disconnect(QString provider)
{
    Guard g = guard();
    co_await m_api.sendJSON(QStringLiteral("/api/user/") + APIClient::segment(provider) +
                                QStringLiteral("/disconnect"),
                            "POST", QJsonObject());
    if (!g.current())
        co_return;
    if (provider == QLatin1String("github")) {
        setGithubStatus(std::nullopt);
        setRepos({});
        co_await refreshGitHub();
    } else {
        co_await refreshGitLab();
    }
}

} // namespace zelvane
