// The GitHub and GitLab connection state. GitHub keeps what it knew when a
// refresh fails; GitLab then counts as not connected.

#include "core/api/APIClient.h"
#include "core/logging/Log.h"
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
    const EpochGuard g = guard();
    std::optional<GitHubStatus> status;
    try {
        status = co_await m_api.get<std::optional<GitHubStatus>>(QStringLiteral("/api/user/github/status"));
    } catch (...) {
        // Keeps the last known status; the next refresh tries again.
        qCInfo(lcSession).noquote() << "GitHub status not refreshed:"
                                    << Log::describe(std::current_exception());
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
        qCInfo(lcSession).noquote() << "GitHub repositories not refreshed:"
                                    << Log::describe(std::current_exception());
        co_return;
    }
    if (g.current())
        setRepos(std::move(repos));
}

QCoro::Task<void> AppState::refreshGitLab()
{
    const EpochGuard g = guard();
    std::optional<GitHubStatus> status;
    try {
        status = co_await m_api.get<std::optional<GitHubStatus>>(QStringLiteral("/api/user/gitlab/status"));
    } catch (...) {
        // GitLab counts as not connected when its status cannot be read.
        qCInfo(lcSession).noquote() << "GitLab status not read:" << Log::describe(std::current_exception());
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
        qCInfo(lcSession).noquote() << "GitLab repositories not read:"
                                    << Log::describe(std::current_exception());
        repos.clear();
    }
    if (g.current())
        setGitlabRepos(std::move(repos));
}

QCoro::Task<void> AppState::disconnect(QString provider)
{
    const EpochGuard g = guard();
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
