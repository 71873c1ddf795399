/*
 * Loads and refreshes what one task's view shows, and posts its comments. The loop and the public
 * refresh methods share the same coroutines, the ones ending in "In", and differ in the ticket
 * they pass: stop() outdates the loop's tickets but not the store's. Such a coroutine draws a
 * request number, awaits the reply, then checks its ticket and number before a setter stores the
 * value and signals a change. A pass arms the single-shot timer when it ends, and the timer starts
 * the next pass. postComment sends first and then runs the comments, details and statistics loads
 * again.
 */
#include "core/workspace/TaskWorkspaceStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"

#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace zelvane {

namespace {

// The same path serves the GET that lists comments and the POST that adds one.
const QString commentsPath = QStringLiteral("/api/brevant/tasks/comments");

// The id is escaped but `rest` is appended as it is, so it must be a literal that brings its own
// slash, such as "/can-comment".
QString taskPath(const QString& taskId, const char* rest)
{
    return QStringLiteral("/api/brevant/tasks/") + APIClient::segment(taskId) + QLatin1String(rest);
}

// GitLab merge requests are told apart by the path GitLab gives them.
bool isGitLabAddress(const QString& url)
{
    // An address ending in "/-/merge_requests/7" matches; detailsIn sends whatever does not match
    // to the GitHub endpoint.
    return url.contains(QLatin1String("/-/merge_requests/"));
}

} // namespace

TaskWorkspaceStore::TaskWorkspaceStore(APIClient& api, QObject* parent) : QObject(parent), m_api(api)
{
    // A repeating timer could start a pass while a slow one is still running; this one waits to be
    // armed again by the end of a pass.
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_running)
            m_loop.start(runPollPass(m_loopTaskId));
    });
}

TaskWorkspaceStore::~TaskWorkspaceStore()
{
    stop();
}

// --- Published state.

void TaskWorkspaceStore::setComments(QList<TaskComment> comments)
{
    if (m_comments == comments)
        return;
    m_comments = std::move(comments);
    emit commentsChanged();
}

void TaskWorkspaceStore::setPr(std::optional<PullRequestDetails> pr)
{
    if (m_pr == pr)
        return;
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
    // The verdict and its reason share one signal, so a new reason alone is announced too.
    if (m_canComment == canComment && m_closedReason == reason)
        return;
    m_canComment = canComment;
    m_closedReason = std::move(reason);
    emit canCommentChanged();
}

void TaskWorkspaceStore::setMembers(QList<BoardMember> members)
{
    if (m_members == members)
        return;
    m_members = std::move(members);
    emit membersChanged();
}

void TaskWorkspaceStore::setContributor(std::optional<ContributorStats> contributor)
{
    if (m_contributor == contributor)
        return;
    m_contributor = std::move(contributor);
    emit contributorChanged();
}

void TaskWorkspaceStore::setPostError(std::optional<QString> text)
{
    // This comes before the comparison on purpose: setting the same text again still makes the
    // error one that a later comment load may not clear.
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
    // A count rather than a flag lets requests overlap. Going 0, 1, 2, 1, 0 signals at the first
    // step and the last, not in between.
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
    // Ending the old loop first outdates its tickets, so replies for the previous task cannot land
    // in the new run.
    stop();
    m_running = true;
    // The id is copied before the next line moves the task away.
    m_loopTaskId = task.id;
    m_loop.start(runFirstPass(std::move(task)));
}

void TaskWorkspaceStore::stop()
{
    m_pollTimer.stop();
    m_running = false;
    m_loop.restart();
}

QCoro::Task<void> TaskWorkspaceStore::runFirstPass(Task task)
{
    const QStringList failures = co_await m_loop.settle(loadIn(std::move(task), m_loop.ticket()));
    passEnded(failures);
    m_pollTimer.start(m_intervals.poll);
}

// One refresh of the loop; the pause counts from its end, so passes never
// overlap.
QCoro::Task<void> TaskWorkspaceStore::runPollPass(QString taskId)
{
    QStringList failures;
    // The two requests run one after the other, and a failed comment load does not keep the
    // verdict from being asked for.
    const Failure comments = co_await m_loop.settle(commentsIn(taskId, m_loop.ticket()));
    if (comments)
        failures.append(QStringLiteral("comments: ") + *comments);
    const Failure verdict = co_await m_loop.settle(canCommentIn(taskId, m_loop.ticket()));
    if (verdict)
        failures.append(QStringLiteral("may-comment check: ") + *verdict);
    passEnded(failures);
    m_pollTimer.start(m_intervals.poll);
}

void TaskWorkspaceStore::passEnded(const QStringList& failures)
{
    // A pass counts once however many of its loads failed. Two failures are joined into one text,
    // such as "comments: …; may-comment check: …".
    if (failures.isEmpty())
        m_loopFailures.succeeded();
    else
        m_loopFailures.failed(failures.join(QStringLiteral("; ")));
}

void TaskWorkspaceStore::logFailure(const char* load, const Failure& failure)
{
    if (failure)
        qCWarning(lcBoard()).noquote() << load << "failed:" << *failure;
}

// --- Loads.

QCoro::Task<void> TaskWorkspaceStore::load(Task task)
{
    // The store's ticket is used here, so stop() does not discard a load the view asked for.
    const QStringList failures = co_await m_requests.settle(loadIn(std::move(task), m_requests.ticket()));
    for (const QString& failure : failures)
        qCWarning(lcBoard()).noquote() << "Task workspace load:" << failure;
}

QCoro::Task<QStringList> TaskWorkspaceStore::loadIn(Task task, Ticket era)
{
    // The link must be set before detailsIn is called, which compares its address with it and, for
    // a task without a link, does so before any await.
    m_linkedUrl = linkOf(task);
    m_linkKnown = true;
    setCommentsLoading(true);
    // All five are on their way before the first is awaited.
    auto comments = commentsIn(task.id, era);
    auto details = detailsIn(linkOf(task), era);
    auto verdict = canCommentIn(task.id, era);
    auto members = membersIn(task.boardId, era);
    auto stats = statsIn(task.id, era);
    QStringList failures;
    // Puts the load's name before the failure, so the joined log text tells which request it
    // belongs to.
    const auto note = [&failures](const char* what, const Failure& failure) {
        if (failure)
            failures.append(QLatin1String(what) + QStringLiteral(": ") + *failure);
    };
    // Each settles its own awaits: a store that goes ends all five.
    note("comments", co_await m_requests.settle(std::move(comments)));
    co_await m_requests.settle(std::move(details)); // a failure is shown (prError)
    note("may-comment check", co_await m_requests.settle(std::move(verdict)));
    note("members", co_await m_requests.settle(std::move(members)));
    note("statistics", co_await m_requests.settle(std::move(stats)));
    // After a restart the flag belongs to the newer load, so an outdated one must not clear it.
    if (era.current())
        setCommentsLoading(false);
    co_return failures;
}

QCoro::Task<void> TaskWorkspaceStore::refreshComments(QString taskId)
{
    const Failure failure = co_await m_requests.settle(commentsIn(std::move(taskId), m_requests.ticket()));
    logFailure("Comments load", failure);
}

QCoro::Task<TaskWorkspaceStore::Failure> TaskWorkspaceStore::commentsIn(QString taskId, Ticket era)
{
    const SessionClient api = m_api;
    // The number is drawn before sending, so it reflects the order of asking. If request 2 is
    // answered first, request 1 is refused later because 1 is not above 2.
    const quint64 request = m_commentsOrder.next();
    std::optional<CommentsResponse> reply;
    Failure failure;
    APIClient::Query query;
    query.insert(QStringLiteral("taskId"), taskId);
    try {
        reply = co_await m_requests.settle(api.get<CommentsResponse>(commentsPath, query));
    } catch (const APIError&) {
        failure = Log::describe(std::current_exception());
    }
    // The ticket is tested first, so an outdated reply does not use up a number. A failure does
    // take its number, and an older success arriving after it is refused.
    if (!era.current() || !m_commentsOrder.take(request))
        co_return failure;
    if (reply) {
        setComments(std::move(reply->comments));
        // An error from a failed post is left standing; the one a failed load put there goes.
        if (m_postErrorFromLoad)
            setPostError(std::nullopt);
    } else if (m_comments.isEmpty()) {
        // The error is shown while there are no comments to show; otherwise the list stays and the
        // caller just gets the failure. The flag has to be set after setPostError, which resets
        // it.
        setPostError(failure);
        m_postErrorFromLoad = true;
    }
    co_return failure;
}

QCoro::Task<void> TaskWorkspaceStore::refreshCanComment(QString taskId)
{
    const Failure failure = co_await m_requests.settle(canCommentIn(std::move(taskId), m_requests.ticket()));
    logFailure("May-comment check", failure);
}

QCoro::Task<TaskWorkspaceStore::Failure> TaskWorkspaceStore::canCommentIn(QString taskId, Ticket era)
{
    const SessionClient api = m_api;
    const quint64 request = m_canCommentOrder.next();
    std::optional<CanCommentResponse> reply;
    Failure failure;
    try {
        reply = co_await m_requests.settle(
            api.get<std::optional<CanCommentResponse>>(taskPath(taskId, "/can-comment")));
    } catch (const APIError&) {
        // Not shown: the verdict stays as it was.
        failure = Log::describe(std::current_exception());
    }
    // take() runs before the failure is looked at, so a failed check also outdates older ones. An
    // empty answer changes nothing.
    if (!era.current() || !m_canCommentOrder.take(request) || failure || !reply)
        co_return failure;
    // An answer that leaves the verdict out counts as permission.
    setCanComment(reply->canComment.value_or(true), reply->reason);
    co_return failure;
}

QCoro::Task<void> TaskWorkspaceStore::refreshPR(Task task)
{
    m_linkedUrl = linkOf(task);
    m_linkKnown = true;
    // A failure is shown (prError), so nothing is logged.
    co_await m_requests.settle(detailsIn(m_linkedUrl, m_requests.ticket()));
}

QCoro::Task<TaskWorkspaceStore::Failure> TaskWorkspaceStore::detailsIn(QString url, Ticket era)
{
    const SessionClient api = m_api;
    const quint64 request = m_prOrder.next();
    if (url.isEmpty()) {
        // Nothing is sent for a task without a link, yet a number is still taken, so that details
        // requested earlier cannot reappear after this has cleared them.
        if (url == m_linkedUrl && m_prOrder.take(request)) {
            setPr(std::nullopt);
            setPrError(std::nullopt);
        }
        co_return std::nullopt;
    }
    addPrRequests(1);
    const QString path =
        isGitLabAddress(url) ? QStringLiteral("/api/gitlab/mr") : QStringLiteral("/api/github/pr");
    std::optional<PullRequestDetails> reply;
    Failure failure;
    APIClient::Query query;
    query.insert(QStringLiteral("url"), url);
    try {
        reply = co_await m_requests.settle(api.get<std::optional<PullRequestDetails>>(path, query));
    } catch (const APIError&) {
        failure = Log::describe(std::current_exception());
    }
    // Counted down whatever the era: the store is still there.
    addPrRequests(-1);
    // The address is compared again because the task may have been linked elsewhere during the
    // await.
    if (!era.current() || url != m_linkedUrl || !m_prOrder.take(request))
        co_return failure;
    if (failure) {
        // The old details go along with the failure, so the error does not stand beside data from
        // an earlier request.
        setPr(std::nullopt);
        setPrError(failure);
    } else {
        setPr(std::move(reply));
        setPrError(std::nullopt);
        // Fresh details replace the note on the last post's action. postComment depends on this
        // order and sets its own note after its reload.
        setPrResult(std::nullopt);
    }
    co_return failure;
}

QCoro::Task<void> TaskWorkspaceStore::refreshMembers(std::optional<QString> boardId)
{
    const Failure failure = co_await m_requests.settle(membersIn(std::move(boardId), m_requests.ticket()));
    logFailure("Members load", failure);
}

QCoro::Task<TaskWorkspaceStore::Failure> TaskWorkspaceStore::membersIn(std::optional<QString> boardId,
                                                                       Ticket era)
{
    // Without a board id nothing is asked, the members stay, and this does not count as a failure.
    if (!boardId || boardId->isEmpty())
        co_return std::nullopt;
    const SessionClient api = m_api;
    const quint64 request = m_membersOrder.next();
    std::optional<MembersResponse> reply;
    Failure failure;
    try {
        reply = co_await m_requests.settle(api.get<std::optional<MembersResponse>>(
            QStringLiteral("/api/brevant/boards/") + APIClient::segment(*boardId) +
            QStringLiteral("/members")));
    } catch (const APIError&) {
        // Not shown: the members stay as they were.
        failure = Log::describe(std::current_exception());
    }
    if (!era.current() || !m_membersOrder.take(request) || failure || !reply)
        co_return failure;
    setMembers(std::move(reply->members));
    co_return failure;
}

QCoro::Task<void> TaskWorkspaceStore::refreshStats(QString taskId)
{
    const Failure failure = co_await m_requests.settle(statsIn(std::move(taskId), m_requests.ticket()));
    logFailure("Contributor statistics load", failure);
}

QCoro::Task<TaskWorkspaceStore::Failure> TaskWorkspaceStore::statsIn(QString taskId, Ticket era)
{
    const SessionClient api = m_api;
    const quint64 request = m_statsOrder.next();
    std::optional<ContributorStats> reply;
    Failure failure;
    try {
        reply = co_await m_requests.settle(
            api.get<std::optional<ContributorStats>>(taskPath(taskId, "/contributor-stats")));
    } catch (const APIError&) {
        // Statistics that cannot be loaded are not shown.
        reply.reset();
        failure = Log::describe(std::current_exception());
    }
    // Unlike the verdict and the members, a failure is not filtered out here: it goes on with an
    // empty reply and clears the statistics.
    if (!era.current() || !m_statsOrder.take(request))
        co_return failure;
    setContributor(std::move(reply));
    co_return failure;
}

// --- Posting.

QCoro::Task<std::optional<PostedComment>> TaskWorkspaceStore::postComment(Task task, QString author,
                                                                          QString content,
                                                                          std::optional<ReviewAction> action)
{
    const SessionClient api = m_api;
    addPosts(1);
    setPostError(std::nullopt);
    QJsonObject body{
        {QStringLiteral("taskId"), task.id},
        {QStringLiteral("author"), author},
        {QStringLiteral("content"), content},
    };
    // All four flags are always sent. For merge, "mergePR" is true and the other three are false;
    // without an action all four are false.
    for (const ReviewAction each : ReviewAction::allCases())
        body.insert(each.postFlag(), action && *action == each);

    // The comments known before it: one the service shows beyond these,
    // by this author with this text, is this one.
    QSet<QString> known;
    // The ids are gathered before the request is sent, since a poll may add the new comment to the
    // list while the post is awaited.
    for (const TaskComment& comment : std::as_const(m_comments))
        known.insert(comment.id);

    QByteArray reply;
    // The error is kept and handled below because C++ does not allow co_await inside a catch
    // block.
    std::optional<APIError> failure;
    try {
        reply = co_await m_requests.settle(api.sendJSON(commentsPath, "POST", body));
    } catch (const APIError& error) {
        failure = error;
    }
    bool reconciled = false;
    if (failure) {
        // A lost reply leaves it unknown whether the comment was saved: the
        // discussion is reloaded and looked at before the composer offers to
        // send again, so a comment that landed is never sent twice.
        std::optional<bool> landed;
        // `landed` has three states: found, not found, and unset when the error was not a network
        // one or the reload failed too.
        if (failure->kind() == APIError::Kind::network) {
            const Failure comments = co_await m_requests.settle(commentsIn(task.id, m_requests.ticket()));
            logFailure("Comments reload", comments);
            if (!comments)
                landed = std::any_of(m_comments.cbegin(), m_comments.cend(), [&](const TaskComment& c) {
                    // Both texts are trimmed the same way before comparing, so a difference in
                    // outer blanks does not make a saved comment look lost. The id check keeps an
                    // older comment with the same text from matching.
                    return !known.contains(c.id) && c.author == author &&
                           trimBlanks(c.content.value_or(QString()), LineBreaks::trim) ==
                               trimBlanks(content, LineBreaks::trim);
                });
        }
        // Not found and unknown both throw, but the sentence that it can be sent again is added
        // just for a reload that worked and did not show the comment.
        if (!landed || !*landed) {
            addPosts(-1);
            if (landed)
                throw APIError::network(failure->message() + QLatin1Char(' ') +
                                        Tr::tr("The comment was not saved; you can send it again."));
            throw *failure;
        }
        reconciled = true;
    }
    std::optional<PostedComment> posted;
    try {
        // A comment found by the reload has no reply to decode, so the result stays empty for it.
        if (!reconciled)
            posted = decodeJson<PostedComment>(reply);
    } catch (const DecodingError& error) {
        // The comment was saved; only the provider's outcomes are unknown.
        qCWarning(lcBoard()).noquote()
            << "The reply to a posted comment does not read:" << Log::describe(error);
    }
    // A store not told of the task's link yet takes the post's task as it.
    if (!m_linkKnown) {
        // Otherwise the stored link would still be empty and detailsIn would drop the details of a
        // linked task as belonging to another address.
        m_linkedUrl = linkOf(task);
        m_linkKnown = true;
    }
    // One store ticket covers the three reloads, so they still apply when the loop is stopped
    // meanwhile.
    const Ticket own = m_requests.ticket();
    const Failure comments = co_await m_requests.settle(commentsIn(task.id, own));
    logFailure("Comments reload", comments);
    co_await m_requests.settle(detailsIn(linkOf(task), own)); // a failure is shown (prError)
    const Failure stats = co_await m_requests.settle(statsIn(task.id, own));
    logFailure("Contributor statistics reload", stats);
    // This has to follow the details reload, because a successful one clears the result line.
    if (reconciled)
        setPrResult(Tr::tr("The connection was lost after sending, but the comment was saved."));
    // Posting counts as under way until the reloads are done, not just until the service has
    // answered.
    addPosts(-1);
    co_return posted;
}

} // namespace zelvane
