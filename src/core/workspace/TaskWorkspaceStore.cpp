#include "core/workspace/TaskWorkspaceStore.h"

#include <QJsonObject>
#include <QPointer>

namespace zelvane {

namespace {

const QString commentsPath = QStringLiteral("/api/brevant/tasks/comments");

QString taskPath(const QString& taskId, const char* rest)
{
    return QStringLiteral("/api/brevant/tasks/") + APIClient::segment(taskId) + QLatin1String(rest);
}

// GitLab merge requests are told apart by the path GitLab gives them.
bool isGitLabAddress(const QString& url)
{
    return url.contains(QLatin1String("/-/merge_requests/"));
}

} // namespace

TaskWorkspaceStore::TaskWorkspaceStore(APIClient& api, QObject* parent) : QObject(parent), m_api(api)
{
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_loop)
            runPollPass(m_loop, m_loopTaskId);
    });
}

TaskWorkspaceStore::~TaskWorkspaceStore()
{
    stop();
}

// --- Published state.

void TaskWorkspaceStore::setComments(QList<TaskComment> comments)
{
    m_comments = std::move(comments);
    emit commentsChanged();
}

void TaskWorkspaceStore::setPr(std::optional<PullRequestDetails> pr)
{
    m_pr = std::move(pr);
    emit prChanged();
}

void TaskWorkspaceStore::setPrError(std::optional<QString> text)
{
    if (m_prError == text)
        return;
    m_prError = std::move(text);
    emit prErrorChanged();
}

void TaskWorkspaceStore::setCommentsLoading(bool loading)
{
    if (m_commentsLoading == loading)
        return;
    m_commentsLoading = loading;
    emit commentsLoadingChanged();
}

void TaskWorkspaceStore::setCanComment(bool canComment, std::optional<QString> reason)
{
    if (m_canComment == canComment && m_closedReason == reason)
        return;
    m_canComment = canComment;
    m_closedReason = std::move(reason);
    emit canCommentChanged();
}

void TaskWorkspaceStore::setMembers(QList<BoardMember> members)
{
    m_members = std::move(members);
    emit membersChanged();
}

void TaskWorkspaceStore::setContributor(std::optional<ContributorStats> contributor)
{
    m_contributor = std::move(contributor);
    emit contributorChanged();
}

void TaskWorkspaceStore::setPostError(std::optional<QString> text)
{
    m_postErrorFromLoad = false;
    if (m_postError == text)
        return;
    m_postError = std::move(text);
    emit postErrorChanged();
}

void TaskWorkspaceStore::setPrResult(std::optional<QString> text)
{
    if (m_prResult == text)
        return;
    m_prResult = std::move(text);
    emit prResultChanged();
}

void TaskWorkspaceStore::addPrRequests(int delta)
{
    const bool was = prLoading();
    m_prRequests += delta;
    if (prLoading() != was)
        emit prLoadingChanged();
}

void TaskWorkspaceStore::addPosts(int delta)
{
    const bool was = posting();
    m_posts += delta;
    if (posting() != was)
        emit postingChanged();
}

// --- Lifecycle.

void TaskWorkspaceStore::start(Task task)
{
    stop();
    m_loop = std::make_shared<LoopToken>();
    m_loopTaskId = task.id;
    runFirstPass(m_loop, std::move(task));
}

void TaskWorkspaceStore::stop()
{
    m_pollTimer.stop();
    if (m_loop)
        m_loop->cancelled = true;
    m_loop.reset();
}

QCoro::Task<void> TaskWorkspaceStore::runFirstPass(Token token, Task task)
{
    QPointer<TaskWorkspaceStore> self(this);
    co_await loadIn(std::move(task), token);
    if (!self || cancelled(token))
        co_return;
    m_pollTimer.start(m_intervals.poll);
}

// One refresh of the loop; the pause counts from its end, so passes never
// overlap.
QCoro::Task<void> TaskWorkspaceStore::runPollPass(Token token, QString taskId)
{
    QPointer<TaskWorkspaceStore> self(this);
    co_await commentsIn(taskId, token);
    if (!self || cancelled(token))
        co_return;
    co_await canCommentIn(taskId, token);
    if (!self || cancelled(token))
        co_return;
    m_pollTimer.start(m_intervals.poll);
}

// --- Loads.

QCoro::Task<void> TaskWorkspaceStore::load(Task task)
{
    return loadIn(std::move(task), nullptr);
}

QCoro::Task<void> TaskWorkspaceStore::loadIn(Task task, Token token)
{
    QPointer<TaskWorkspaceStore> self(this);
    m_linkedUrl = linkOf(task);
    m_linkKnown = true;
    setCommentsLoading(true);
    // All five are on their way before the first is awaited.
    auto comments = commentsIn(task.id, token);
    auto details = detailsIn(linkOf(task), token);
    auto verdict = canCommentIn(task.id, token);
    auto members = membersIn(task.boardId, token);
    auto stats = statsIn(task.id, token);
    co_await comments;
    co_await details;
    co_await verdict;
    co_await members;
    co_await stats;
    if (!self || cancelled(token))
        co_return;
    setCommentsLoading(false);
}

QCoro::Task<void> TaskWorkspaceStore::refreshComments(QString taskId)
{
    return commentsIn(std::move(taskId), nullptr);
}

QCoro::Task<void> TaskWorkspaceStore::commentsIn(QString taskId, Token token)
{
    QPointer<TaskWorkspaceStore> self(this);
    APIClient& api = m_api;
    const quint64 request = m_commentsOrder.next();
    std::optional<CommentsResponse> reply;
    QString failure;
    APIClient::Query query;
    query.insert(QStringLiteral("taskId"), taskId);
    try {
        reply = co_await api.get<CommentsResponse>(commentsPath, query);
    } catch (const APIError& error) {
        failure = error.description();
    }
    if (!self || cancelled(token) || !m_commentsOrder.take(request))
        co_return;
    if (reply) {
        setComments(std::move(reply->comments));
        if (m_postErrorFromLoad)
            setPostError(std::nullopt);
    } else if (m_comments.isEmpty()) {
        setPostError(failure);
        m_postErrorFromLoad = true;
    }
}

QCoro::Task<void> TaskWorkspaceStore::refreshCanComment(QString taskId)
{
    return canCommentIn(std::move(taskId), nullptr);
}

QCoro::Task<void> TaskWorkspaceStore::canCommentIn(QString taskId, Token token)
{
    QPointer<TaskWorkspaceStore> self(this);
    APIClient& api = m_api;
    const quint64 request = m_canCommentOrder.next();
    std::optional<CanCommentResponse> reply;
    bool failed = false;
    try {
        reply = co_await api.get<std::optional<CanCommentResponse>>(taskPath(taskId, "/can-comment"));
    } catch (const APIError&) {
        failed = true; // the verdict stays as it was
    }
    if (!self || cancelled(token) || !m_canCommentOrder.take(request) || failed || !reply)
        co_return;
    setCanComment(reply->canComment.value_or(true), reply->reason);
}

QCoro::Task<void> TaskWorkspaceStore::refreshPR(Task task)
{
    m_linkedUrl = linkOf(task);
    m_linkKnown = true;
    return detailsIn(m_linkedUrl, nullptr);
}

QCoro::Task<void> TaskWorkspaceStore::detailsIn(QString url, Token token)
{
    QPointer<TaskWorkspaceStore> self(this);
    APIClient& api = m_api;
    const quint64 request = m_prOrder.next();
    if (url.isEmpty()) {
        if (url == m_linkedUrl && m_prOrder.take(request)) {
            setPr(std::nullopt);
            setPrError(std::nullopt);
        }
        co_return;
    }
    addPrRequests(1);
    const QString path = isGitLabAddress(url) ? QStringLiteral("/api/gitlab/mr") : QStringLiteral("/api/github/pr");
    std::optional<PullRequestDetails> reply;
    std::optional<QString> failure;
    APIClient::Query query;
    query.insert(QStringLiteral("url"), url);
    try {
        reply = co_await api.get<std::optional<PullRequestDetails>>(path, query);
    } catch (const APIError& error) {
        failure = error.description();
    }
    if (!self)
        co_return;
    addPrRequests(-1);
    if (cancelled(token) || url != m_linkedUrl || !m_prOrder.take(request))
        co_return;
    if (failure) {
        setPr(std::nullopt);
        setPrError(failure);
    } else {
        setPr(std::move(reply));
        setPrError(std::nullopt);
        setPrResult(std::nullopt);
    }
}

QCoro::Task<void> TaskWorkspaceStore::refreshMembers(std::optional<QString> boardId)
{
    return membersIn(std::move(boardId), nullptr);
}

QCoro::Task<void> TaskWorkspaceStore::membersIn(std::optional<QString> boardId, Token token)
{
    if (!boardId || boardId->isEmpty())
        co_return;
    QPointer<TaskWorkspaceStore> self(this);
    APIClient& api = m_api;
    const quint64 request = m_membersOrder.next();
    std::optional<MembersResponse> reply;
    bool failed = false;
    try {
        reply = co_await api.get<std::optional<MembersResponse>>(
            QStringLiteral("/api/brevant/boards/") + APIClient::segment(*boardId) + QStringLiteral("/members"));
    } catch (const APIError&) {
        failed = true; // the members stay as they were
    }
    if (!self || cancelled(token) || !m_membersOrder.take(request) || failed || !reply)
        co_return;
    setMembers(std::move(reply->members));
}

QCoro::Task<void> TaskWorkspaceStore::refreshStats(QString taskId)
{
    return statsIn(std::move(taskId), nullptr);
}

QCoro::Task<void> TaskWorkspaceStore::statsIn(QString taskId, Token token)
{
    QPointer<TaskWorkspaceStore> self(this);
    APIClient& api = m_api;
    const quint64 request = m_statsOrder.next();
    std::optional<ContributorStats> reply;
    try {
        reply = co_await api.get<std::optional<ContributorStats>>(taskPath(taskId, "/contributor-stats"));
    } catch (const APIError&) {
        reply.reset(); // statistics that cannot be loaded are not shown
    }
    if (!self || cancelled(token) || !m_statsOrder.take(request))
        co_return;
    setContributor(std::move(reply));
}

// --- Posting.

QCoro::Task<std::optional<PostedComment>> TaskWorkspaceStore::postComment(Task task, QString author,
                                                                          QString content,
                                                                          std::optional<ReviewAction> action)
{
    QPointer<TaskWorkspaceStore> self(this);
    APIClient& api = m_api;
    addPosts(1);
    setPostError(std::nullopt);
    QJsonObject body{
        {QStringLiteral("taskId"), task.id},
        {QStringLiteral("author"), author},
        {QStringLiteral("content"), content},
    };
    for (const ReviewAction each : ReviewAction::allCases())
        body.insert(each.postFlag(), action && *action == each);

    QByteArray reply;
    try {
        reply = co_await api.sendJSON(commentsPath, "POST", body);
    } catch (const APIError&) {
        if (self)
            addPosts(-1);
        throw;
    }
    std::optional<PostedComment> posted;
    try {
        posted = decodeJson<PostedComment>(reply);
    } catch (const DecodingError&) {
        posted.reset(); // the comment was saved; only the outcomes are unknown
    }
    if (!self)
        co_return posted;
    // A store not told of the task's link yet takes the post's task as it.
    if (!m_linkKnown) {
        m_linkedUrl = linkOf(task);
        m_linkKnown = true;
    }
    co_await commentsIn(task.id, nullptr);
    if (self)
        co_await detailsIn(linkOf(task), nullptr);
    if (self)
        co_await statsIn(task.id, nullptr);
    if (self)
        addPosts(-1);
    co_return posted;
}

} // namespace zelvane
