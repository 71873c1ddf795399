/*
 * Turns each pull-request operation into a single request through m_api. The provider is chosen by
 * the address in details and by the caller's gitLab flag elsewhere; it changes only the path,
 * while parameters and reply type stay the same. Arguments are taken by value so that the
 * coroutine's frame owns them while it is suspended.
 */
#include "core/pullrequests/PullRequestService.h"

#include "core/board/BoardPaths.h"

#include <QJsonObject>

namespace zelvane {

// Looks for the path marker anywhere in the text, case-sensitively, and ignores the host, so a
// GitLab on its own domain is recognised too. "/group/project/-/merge_requests/7" gives true;
// "/owner/repo/pull/7" and empty text give false.
bool PullRequestService::isMergeRequestURL(const QString& url)
{
    return url.contains(u"/-/merge_requests/");
}

QCoro::Task<PullRequestDetails> PullRequestService::details(QString url)
{
    const QString path =
        isMergeRequestURL(url) ? QStringLiteral("/api/gitlab/mr") : QStringLiteral("/api/github/pr");
    APIClient::Query query;
    query.insert(QStringLiteral("url"), url);
    co_return co_await m_api.get<PullRequestDetails>(path, query);
}

QCoro::Task<PullsResponse> PullRequestService::openPulls(QString boardId)
{
    // The id becomes part of the path, not a query value, so it goes through APIClient::segment
    // first.
    co_return co_await m_api.get<PullsResponse>(QStringLiteral("/api/brevant/boards/") +
                                                APIClient::segment(boardId) + QStringLiteral("/pulls"));
}

QCoro::Task<BranchesResponse> PullRequestService::branches(bool gitLab, QString repo)
{
    // GitLab's path has an extra "user" part, so neither path can be made from the other by
    // swapping the provider's name.
    const QString path =
        gitLab ? QStringLiteral("/api/user/gitlab/branches") : QStringLiteral("/api/github/branches");
    APIClient::Query query;
    query.insert(QStringLiteral("repo"), repo);
    co_return co_await m_api.get<BranchesResponse>(path, query);
}

QCoro::Task<std::optional<CompareResponse>> PullRequestService::compare(bool gitLab, QString repo,
                                                                        QString base, QString head)
{
    const QString path =
        gitLab ? QStringLiteral("/api/user/gitlab/mr/compare") : QStringLiteral("/api/github/pr/compare");
    APIClient::Query query;
    query.insert(QStringLiteral("repo"), repo);
    query.insert(QStringLiteral("base"), base);
    query.insert(QStringLiteral("head"), head);
    co_return co_await m_api.get<std::optional<CompareResponse>>(path, query);
}

QCoro::Task<CreatedPull> PullRequestService::create(bool gitLab, NewPull pull)
{
    const QString path =
        gitLab ? QStringLiteral("/api/user/gitlab/mr/create") : QStringLiteral("/api/github/pr/create");
    // All six members are written, including empty texts and a false draft, so the body has the
    // same shape for every request.
    QJsonObject body;
    body.insert(QStringLiteral("repo"), pull.repo);
    body.insert(QStringLiteral("base"), pull.base);
    body.insert(QStringLiteral("head"), pull.head);
    body.insert(QStringLiteral("title"), pull.title);
    body.insert(QStringLiteral("body"), pull.body);
    body.insert(QStringLiteral("draft"), pull.draft);
    co_return co_await m_api.sendJSON<CreatedPull>(path, "POST", body);
}

QCoro::Task<void> PullRequestService::linkTask(QString taskId, QString address)
{
    // The task is named in the body, not in the path, and the address is the only other member
    // sent.
    QJsonObject body;
    body.insert(QStringLiteral("id"), taskId);
    body.insert(QStringLiteral("prUrl"), address);
    co_await m_api.sendJSON(BoardPaths::tasks, "PATCH", body);
}

// This and the next two methods share mergeVerifyPath; the HTTP method alone tells them apart:
// POST asks for a code, PUT checks it, DELETE gives up.
QCoro::Task<void> PullRequestService::sendMergeCode(QString taskId, QString taskTitle)
{
    QJsonObject body;
    body.insert(QStringLiteral("taskId"), taskId);
    body.insert(QStringLiteral("taskTitle"), taskTitle);
    co_await m_api.sendJSON(QString::fromLatin1(mergeVerifyPath), "POST", body);
}

// There is no result value: finishing without an exception is the only sign that the code was
// accepted.
QCoro::Task<void> PullRequestService::verifyMergeCode(QString taskId, QString code)
{
    QJsonObject body;
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("taskId"), taskId);
    co_await m_api.sendJSON(QString::fromLatin1(mergeVerifyPath), "PUT", body);
}

QCoro::Task<void> PullRequestService::cancelMergeVerification(QString taskId)
{
    APIClient::Query query;
    // The task travels in the query here, where the other two calls put it in the body.
    query.insert(QStringLiteral("taskId"), taskId);
    co_await m_api.deleteRequest(QString::fromLatin1(mergeVerifyPath), query);
}

} // namespace zelvane
