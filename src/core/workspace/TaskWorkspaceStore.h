#pragma once

#include "core/api/APIClient.h"
#include "core/api/SessionClient.h"
#include "core/async/Requests.h"
#include "core/logging/FailureStreak.h"
#include "core/logging/Log.h"
#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "core/model/TaskComment.h"
#include "core/pullrequests/PostedComment.h"
#include "core/pullrequests/PullRequestDetails.h"
#include "core/workspace/ContributorStats.h"
#include "core/workspace/ReviewAction.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

namespace zelvane {

// The store behind one full task view: the task's comments, the details of
// its linked pull or merge request, whether the user may comment, the board's
// members and the contributor statistics. While started it loads all five at
// once and then refreshes the comments and the may-comment verdict after each
// pause. Everything runs on the GUI thread.
//
// Replies: each field takes only replies to requests sent after the one it
// last applied, so a slow reply never undoes a newer one (a poll sent before a
// post cannot hide the posted comment). Details apply only while the task
// still links the address they were asked for. Work started by start() that
// is still running when stop() is called changes nothing when it ends.
class TaskWorkspaceStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<TaskComment> comments READ comments NOTIFY commentsChanged)
    Q_PROPERTY(std::optional<PullRequestDetails> pr READ pr NOTIFY prChanged)
    Q_PROPERTY(std::optional<QString> prError READ prError NOTIFY prErrorChanged)
    Q_PROPERTY(bool prLoading READ prLoading NOTIFY prLoadingChanged)
    Q_PROPERTY(bool commentsLoading READ commentsLoading NOTIFY commentsLoadingChanged)
    Q_PROPERTY(bool canComment READ canComment NOTIFY canCommentChanged)
    Q_PROPERTY(QList<BoardMember> members READ members NOTIFY membersChanged)
    Q_PROPERTY(std::optional<ContributorStats> contributor READ contributor NOTIFY contributorChanged)
    Q_PROPERTY(bool posting READ posting NOTIFY postingChanged)
    Q_PROPERTY(std::optional<QString> postError READ postError WRITE setPostError NOTIFY postErrorChanged)
    Q_PROPERTY(std::optional<QString> prResult READ prResult WRITE setPrResult NOTIFY prResultChanged)
    Q_PROPERTY(std::optional<QString> closedReason READ closedReason NOTIFY canCommentChanged)

public:
    // The pause between two refreshes. Fixed in the program; tests shorten it.
    struct Intervals {
        std::chrono::milliseconds poll{12'000};
    };

    explicit TaskWorkspaceStore(APIClient& api, QObject* parent = nullptr);
    ~TaskWorkspaceStore() override;

    void setIntervals(Intervals intervals) { m_intervals = intervals; }

    const QList<TaskComment>& comments() const { return m_comments; }
    const std::optional<PullRequestDetails>& pr() const { return m_pr; }
    const std::optional<QString>& prError() const { return m_prError; }
    bool prLoading() const { return m_prRequests > 0; }
    bool commentsLoading() const { return m_commentsLoading; }
    bool canComment() const { return m_canComment; }
    const QList<BoardMember>& members() const { return m_members; }
    const std::optional<ContributorStats>& contributor() const { return m_contributor; }
    bool posting() const { return m_posts > 0; }
    // A failed post's text (the view sets it); stays until the next post.
    const std::optional<QString>& postError() const { return m_postError; }
    void setPostError(std::optional<QString> text);
    // What the provider did not do with the last post's action.
    const std::optional<QString>& prResult() const { return m_prResult; }
    void setPrResult(std::optional<QString> text);
    // The service's reason why commenting is closed ("read_only": a public
    // board and the user is no member).
    const std::optional<QString>& closedReason() const { return m_closedReason; }

    // --- Lifecycle.
    // Starts, or restarts, the first load and the refresh loop for `task`.
    void start(Task task);
    // Ends the loop; what it still has in flight lands nowhere.
    void stop();
    bool isRunning() const { return m_running; }

    // --- Loads. None fails: each handles its own failure.
    QCoro::Task<void> load(Task task);
    QCoro::Task<void> refreshComments(QString taskId);
    QCoro::Task<void> refreshCanComment(QString taskId);
    // Follows the task's current link: the details of another address that
    // are still on their way are dropped.
    QCoro::Task<void> refreshPR(Task task);
    QCoro::Task<void> refreshMembers(std::optional<QString> boardId);
    QCoro::Task<void> refreshStats(QString taskId);

    // Posts a comment with the action's flag, then reloads the comments, the
    // details and the statistics. Returns the provider outcomes, or none when
    // the reply cannot be read. A failed post throws APIError; one whose
    // reply was lost (a network error) reloads the comments first: when the
    // comment shows there it counts as posted (the result line says so),
    // and the error says when it does not.
    QCoro::Task<std::optional<PostedComment>> postComment(Task task, QString author, QString content,
                                                          std::optional<ReviewAction> action);

signals:
    // Each fires only when its value changed: the poll brings the same
    // comments most of the time, and a redraw would drop what the user has
    // selected in them.
    void commentsChanged();
    void prChanged();
    void prErrorChanged();
    void prLoadingChanged();
    void commentsLoadingChanged();
    void canCommentChanged();
    void membersChanged();
    void contributorChanged();
    void postingChanged();
    void postErrorChanged();
    void prResultChanged();

private:
    // The description of a failed request; none when it was answered.
    using Failure = std::optional<QString>;

    // The order of one field's requests (not an era): a reply is taken only when it answers
    // a request sent after the one whose reply the field last took.
    struct ReplyOrder {
        quint64 sent = 0;
        quint64 taken = 0;
        quint64 next() { return ++sent; }
        bool take(quint64 request)
        {
            if (request <= taken)
                return false;
            taken = request;
            return true;
        }
    };

    // A task's linked address; empty when none.
    static QString linkOf(const Task& task) { return task.prUrl.value_or(QString()); }
    // Logs the failure of a load the view asked for, unless it is shown.
    static void logFailure(const char* load, const Failure& failure);

    using Ticket = Requests::Ticket;

    QCoro::Task<void> runFirstPass(Task task);
    QCoro::Task<void> runPollPass(QString taskId);
    // Counts a pass of the loop in its streak; `failures` names what failed.
    void passEnded(const QStringList& failures);

    // Each applies its reply while `era` is current and tells how its
    // request went: the loop's era for work of the loop, the store's for
    // work the view asks for. loadIn lists the failures of its loads that
    // are not shown (a details failure is, in prError).
    QCoro::Task<QStringList> loadIn(Task task, Ticket era);
    QCoro::Task<Failure> commentsIn(QString taskId, Ticket era);
    QCoro::Task<Failure> canCommentIn(QString taskId, Ticket era);
    QCoro::Task<Failure> detailsIn(QString url, Ticket era);
    QCoro::Task<Failure> membersIn(std::optional<QString> boardId, Ticket era);
    QCoro::Task<Failure> statsIn(QString taskId, Ticket era);

    void setComments(QList<TaskComment> comments);
    void setPr(std::optional<PullRequestDetails> pr);
    void setPrError(std::optional<QString> text);
    void setCommentsLoading(bool loading);
    void setCanComment(bool canComment, std::optional<QString> reason);
    void setMembers(QList<BoardMember> members);
    void setContributor(std::optional<ContributorStats> contributor);
    void addPrRequests(int delta);
    void addPosts(int delta);

    // Every request of the store belongs to the session it was made in.
    SessionClient m_api;
    Intervals m_intervals;

    QList<TaskComment> m_comments;
    std::optional<PullRequestDetails> m_pr;
    std::optional<QString> m_prError;
    int m_prRequests = 0;
    bool m_commentsLoading = false;
    bool m_canComment = true;
    QList<BoardMember> m_members;
    std::optional<ContributorStats> m_contributor;
    int m_posts = 0;
    std::optional<QString> m_postError;
    // The post error came from a failed comment load, which the next
    // successful load clears; a post's error stays until the next post.
    bool m_postErrorFromLoad = false;
    std::optional<QString> m_prResult;
    std::optional<QString> m_closedReason;

    // The address the task links now; details of another one are dropped.
    QString m_linkedUrl;
    bool m_linkKnown = false;
    ReplyOrder m_commentsOrder;
    ReplyOrder m_canCommentOrder;
    ReplyOrder m_prOrder;
    ReplyOrder m_membersOrder;
    ReplyOrder m_statsOrder;

    bool m_running = false;
    QString m_loopTaskId;
    QTimer m_pollTimer;
    // Every await of the store settles here: nothing resumes into a store
    // that is gone. Never restarted, so work the view asks for lands while
    // the store exists, stop() or not.
    Requests m_requests{this, lcBoard()};
    // Restarted by stop() and start(): what an ended loop still has in
    // flight lands nowhere.
    Requests m_loop{this, lcBoard()};
    FailureStreak m_loopFailures{lcBoard(), QStringLiteral("Task workspace refresh")};
};

} // namespace zelvane
