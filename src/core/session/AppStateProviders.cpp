// The GitHub and GitLab connection state. GitHub keeps what it knew when a
// refresh fails; GitLab then counts as not connected.

#include "core/api/APIClient.h"
#include "core/logging/Log.h"
#include "core/session/AppState.h"

namespace zelvane {

namespace {

// Reads which code-hosting accounts are connected and publishes each status, with its repository
// list, through the AppState setters. A refresh asks for the status first and requests
// repositories only when that status says connected; otherwise the list is emptied. Session
// tickets taken before a request are checked after it, so replies that outlive their session
// change nothing. Disconnecting posts the request and then runs the same refresh, so the state
// shown comes from the service again.
bool isConnected(const std::optional<GitHubStatus>& status)
{
    return status && status->connected;
}

} // namespace

QCoro::Task<void> AppState::refreshGitHub()
{
    const Requests::Ticket session = m_session.ticket();
    std::optional<GitHubStatus> status;
    try {
        const QString path = QStringLiteral("/api/user/github/status");
        status = co_await m_requests.settle(m_api.get<std::optional<GitHubStatus>>(path));
    } catch (const std::exception&) {
        // Keeps the last known status; the next refresh tries again.
        qCInfo(lcSession).noquote() << "GitHub status not refreshed:"
                                    << Log::describe(std::current_exception());
        co_return;
    }
    if (!session.current())
        co_return;
    // Published before the repositories are requested: if that second request fails, the new
    // status stands beside the previous list.
    setGithubStatus(status);
    if (!isConnected(status)) {
        setRepos({});
        co_return;
    }
    QList<GitHubRepo> repos;
    try {
        const QString path = QStringLiteral("/api/user/github/repos");
        const ReposResponse reply = co_await m_requests.settle(m_api.get<ReposResponse>(path));
        repos = reply.all();
    } catch (const std::exception&) {
        qCInfo(lcSession).noquote() << "GitHub repositories not refreshed:"
                                    << Log::describe(std::current_exception());
        co_return;
    }
    if (session.current())
        setRepos(std::move(repos));
}

QCoro::Task<void> AppState::refreshGitLab()
{
    const Requests::Ticket session = m_session.ticket();
    std::optional<GitHubStatus> status;
    try {
        const QString path = QStringLiteral("/api/user/gitlab/status");
        status = co_await m_requests.settle(m_api.get<std::optional<GitHubStatus>>(path));
    } catch (const std::exception&) {
        // GitLab counts as not connected when its status cannot be read.
        qCInfo(lcSession).noquote() << "GitLab status not read:" << Log::describe(std::current_exception());
        status.reset();
    }
    if (!session.current())
        co_return;
    setGitlabStatus(status);
    if (!isConnected(status)) {
        setGitlabRepos({});
        co_return;
    }
    QList<GitHubRepo> repos;
    try {
        const QString path = QStringLiteral("/api/user/gitlab/repos");
        // A reply without a value leaves the list empty, which then replaces the old one.
        const std::optional<ReposResponse> reply =
            co_await m_requests.settle(m_api.get<std::optional<ReposResponse>>(path));
        if (reply)
            repos = reply->all();
    } catch (const std::exception&) {
        qCInfo(lcSession).noquote() << "GitLab repositories not read:"
                                    << Log::describe(std::current_exception());
        // Falls through to the setter, so a failed read empties the list while the status stays
        // connected.
        repos.clear();
    }
    if (session.current())
        setGitlabRepos(std::move(repos));
}

// Runs one after the other. Both refreshes catch their request failures, so a failed GitHub
// request does not keep GitLab from being read.
QCoro::Task<void> AppState::refreshProviders()
{
    co_await m_requests.settle(refreshGitHub());
    co_await m_requests.settle(refreshGitLab());
}

// A failed request throws to the caller before any state changes. Every provider other than
// "github" takes the GitLab branch.
QCoro::Task<void> AppState::disconnect(QString provider)
{
    const Requests::Ticket session = m_session.ticket();
    const QString path =
        QStringLiteral("/api/user/") + APIClient::segment(provider) + QStringLiteral("/disconnect");
    co_await m_requests.settle(m_api.sendJSON(path, "POST", QJsonObject()));
    if (!session.current())
        co_return;
    if (provider == QLatin1String("github")) {
        // Cleared first because refreshGitHub() returns early on failure and would leave the old
        // connection showing. GitLab needs no such step: its refresh clears the state itself.
        setGithubStatus(std::nullopt);
        setRepos({});
        co_await m_requests.settle(refreshGitHub());
    } else {
        co_await m_requests.settle(refreshGitLab());
    }
}

} // namespace zelvane
