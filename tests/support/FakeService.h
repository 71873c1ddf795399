#pragma once

#include "FakeServicePasskeys.h"
#include "FakeServiceState.h"
#include "TestServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace zelvane {

// An in-memory planning service behind the test server: users and sessions,
// boards with members, columns, tasks, labels, comments, attachments, uploads,
// git-provider accounts and profiles. It answers the service's endpoints with
// the JSON the client decodes, checks the session token (bearer header or
// session cookie) and really changes its state on writes, so flows run end to
// end: sign in, load boards, create a task, see it after the reload.
//
// Tests seed it through the add... methods, read it back through `state`, and
// install it as the server's fallback: a scripted route for the same path
// still wins, and may call handle() to pass a request on.
class FakeService {
public:
    FakeService();

    // Makes this service answer every request the server's routes do not.
    // The service must outlive the server's use of it.
    void install(TestServer& server);
    ScriptedReply handle(const RecordedRequest& request);

    FakeServiceState state;
    FakePasskeys passkeys; // in FakeServicePasskeys.cpp

    // Knobs.
    int replyDelayMs = 0;      // every reply of the service waits this long
    bool echoReviewers = true; // task updates answer with the saved task (reviewers included)
    // Column writes (create, update, width, order, delete) need the board's
    // owner, as on a service that allows owners only; any member otherwise.
    bool ownerOnlyColumns = false;
    QStringList newBoardColumns{QStringLiteral("To Do"), QStringLiteral("In Progress"),
                                QStringLiteral("Done")}; // the columns a new board starts with
    QString handoffUserId;  // who the browser hand-off signs in; the first user when empty
    QDateTime fixedNow;     // the clock of timestamps; the real time when invalid
    QString fixedMergeCode; // the merge-verification code sent; a random "XXXX-XXXX" when empty
    // The contributor statistics of a task as given, in place of the ones
    // worked out from the boards (FakeServiceWorkspace.cpp).
    QHash<QString, QJsonValue> contributorStatsOf;
    // Task share links handed out: token -> task id.
    QHash<QString, QString> taskShareLinks;
    // The activity feed answers with every event, whatever limit the client
    // asks for, as a misbehaving service would.
    bool activityIgnoresLimit = false;

    // Seeding. Every add returns the new record's id; fields left empty in a
    // record (its id, timestamps, order) are filled in.
    QString addUser(const QString& name, const QString& email);
    QString issueSession(const QString& userId); // a new session token of that user
    struct Account {
        QString userId;
        QString token;
    };
    Account addSignedInUser(const QString& name, const QString& email); // a user with a session
    void endSession(const QString& token);
    QString addBoard(const QString& name, const QString& ownerUserId);
    QString addBoard(FakeBoard board); // its owner becomes a member with the role "owner"
    void addMember(const QString& boardId, const QString& userId,
                   const QString& role = QStringLiteral("member"));
    QString addColumn(const QString& boardId, const QString& name, const QString& columnType = {});
    QString addColumn(FakeColumn column); // order: after the board's last column unless set
    QString addLabel(const QString& boardId, const QString& name, const QString& color);
    QString addTask(const QString& boardId, const QString& columnId, const QString& title);
    QString addTask(FakeTask task); // order: after the column's last task unless set
    QString addComment(FakeComment comment);
    // An event of the activity feed; its id and time are filled in when empty.
    QString addActivity(FakeActivityEvent event);
    // A member other than `userId` moves a task of one of that user's boards
    // to another column, sometimes as the pull-request sync would; for trying
    // the notification bell against the standalone service.
    void simulateTeammateMove(const QString& userId);
    // A one-time code the exchange endpoint turns into a session of that user.
    QString issueHandoffCode(const QString& userId);

    // Git providers (FakeServicePullRequests.cpp). A new repository has its
    // default branch with one commit; a branch starts as a copy of `from` and
    // adds `commits`; a request without number or address gets the next ones.
    FakeGitRepo& addGitRepo(bool gitLab, const QString& path,
                            const QString& defaultBranch = QStringLiteral("main"));
    void addGitBranch(bool gitLab, const QString& repoPath, const QString& name, const QString& from,
                      QList<FakeGitCommit> commits);
    qint64 addGitPull(bool gitLab, const QString& repoPath, FakeGitPull pull);

    // Inspection.
    const FakeUser* userForToken(const QString& token) const;
    bool hasSession(const QString& token) const;

    // Sample data for trying the app: a signed-in demo user and a few boards.
    struct Sample {
        QString userId;  // the demo user
        QString token;   // a session of the demo user
        QString boardId; // the board with a linked GitHub repository
        QStringList boardIds;
    };
    Sample seedSample();
    // A board of `taskCount` tasks over `columnCount` columns, owned by
    // `ownerUserId`, with labels, checklists, people, pull requests and
    // markdown descriptions; for measuring and trying the board screen.
    // Returns the board's id. FakeServiceLargeBoard.cpp
    QString seedLargeBoard(const QString& ownerUserId, int taskCount, int columnCount);
    // A board of hostile content for trying the app by hand: megabyte titles,
    // descriptions and comments, ten huge pictures, SVGs naming a picture on
    // this machine (`localPicturePath`). FakeServiceHostileBoard.cpp
    QString seedHostileBoard(const QString& ownerUserId, const QString& localPicturePath);
    // Hostile content by count on that board: 100,000 labels on one task,
    // 10,000 members assigned to and reviewing one task, and the texts
    // below; and a board whose name begins with a direction override.
    // FakeServiceHostileCounts.cpp
    void seedHostileCounts(const QString& boardId, const QString& columnId, const QString& ownerUserId);
    // `labelCount` new labels of the board, all on one new task; returns
    // the task's id.
    QString seedManyLabels(const QString& boardId, const QString& columnId, const QString& authorId,
                           int labelCount);
    // `memberCount` new members of the board, each an assignee and a
    // reviewer of one new task with a linked request; returns its id.
    QString seedManyMembers(const QString& boardId, const QString& columnId, const QString& authorId,
                            int memberCount);
    // A task whose request address is a megabyte long, and one whose title
    // begins with 10,000 right-to-left overrides.
    void seedHostileTexts(const QString& boardId, const QString& columnId, const QString& authorId);
    // Every name a teammate gives, in `text`: a new board (returned) of the
    // owner's with a column, a label, a member who comments, an attachment,
    // a task whose title and request address are the text, and an open
    // pull request of its repository of that title; the board's activity
    // names them too. `address` is the request address (the text by
    // default). FakeServiceHostileCounts.cpp
    QString seedHostileNames(const QString& ownerUserId, const QString& text, const QString& address = {});
    // Content by count, as the hostile board holds it and its benchmarks
    // measure it beside ordinary counts (FakeServiceHostileBoard.cpp):
    // columns added until the board has `columns`, each new one with one
    // task; a task with a checklist of `items`, with `comments` comments,
    // with `files` attachments (each returns the task's id); boards added
    // for the user until they are in `boards`; `events` task moves by a
    // teammate in the board's activity feed.
    void addColumnsUpTo(const QString& boardId, int columns);
    QString addTaskWithChecklist(const QString& boardId, const QString& columnId, int items);
    QString addTaskWithComments(const QString& boardId, const QString& columnId, int comments);
    QString addTaskWithAttachments(const QString& boardId, const QString& columnId, int files);
    void addBoardsUpTo(const QString& userId, int boards);
    void addTeammateMoves(const QString& boardId, int events);

    // The reply of a refused request: status and {"error": message}.
    static ScriptedReply errorReply(int status, const QString& message);
    // The session token a request carries (bearer or either cookie); empty
    // without one.
    QString tokenOf(const RecordedRequest& request) const;
    static ScriptedReply jsonReply(const QJsonValue& value, int status = 200);

    // Why a request is refused; the handlers throw it.
    struct Refusal {
        int status;
        QString message;
        QByteArray key = "error"; // the member that carries the message
    };

    // One request on its way through a handler.
    struct Call {
        const RecordedRequest& request;
        QStringList args;               // the path segments the route left open
        const FakeUser* user = nullptr; // the signed-in user, if any
        QString token;
        QJsonObject body; // a JSON object body, else empty
        QString query(const QString& name) const { return request.queryValue(name); }
    };

private:
    using Handler = ScriptedReply (FakeService::*)(Call&);
    struct Route {
        QByteArray method;
        QStringList segments; // "*" matches one segment
        bool needsUser;
        Handler handler;
    };

    QString nextId(const char* prefix);
    QString now() const;
    void registerRoutes();

    // Access checks; they throw Refusal.
    FakeBoard& boardFor(const Call& call, const QString& boardId, bool ownerOnly);
    FakeTask& taskFor(const Call& call, const QString& taskId);
    bool isOwner(const FakeBoard& board, const QString& userId) const;
    std::optional<QString> roleOf(const FakeBoard& board, const QString& userId) const;
    qint64 nextColumnOrder(const QString& boardId) const;
    double nextTaskOrder(const QString& columnId) const;

    // Endpoints, in FakeServiceAuth.cpp.
    ScriptedReply handoff(Call&);
    ScriptedReply exchange(Call&);
    ScriptedReply session(Call&);
    ScriptedReply signout(Call&);
    ScriptedReply websitePage(Call&);
    ScriptedReply providerStart(Call&);
    // FakeServiceBoards.cpp.
    ScriptedReply listBoards(Call&);
    ScriptedReply createBoard(Call&);
    ScriptedReply updateBoard(Call&);
    ScriptedReply deleteBoard(Call&);
    ScriptedReply joinBoard(Call&);
    ScriptedReply rotateShareToken(Call&);
    ScriptedReply bootstrap(Call&);
    ScriptedReply listMembers(Call&);
    ScriptedReply inviteMember(Call&);
    ScriptedReply updateMember(Call&);
    ScriptedReply removeMember(Call&);
    ScriptedReply syncPulls(Call&);
    // FakeServiceTasks.cpp.
    ScriptedReply getTask(Call&);
    ScriptedReply createTask(Call&);
    ScriptedReply updateTask(Call&);
    ScriptedReply deleteTask(Call&);
    ScriptedReply checkMerged(Call&);
    ScriptedReply listComments(Call&);
    ScriptedReply postComment(Call&);
    ScriptedReply canComment(Call&);
    ScriptedReply uploadAttachment(Call&);
    // FakeServiceWorkspace.cpp.
    ScriptedReply contributorStats(Call&);
    ScriptedReply shareTask(Call&);
    ScriptedReply removeAttachment(Call&);
    ScriptedReply upload(Call&);
    ScriptedReply mediaFile(Call&);
    // FakeServiceColumns.cpp.
    ScriptedReply createColumn(Call&);
    ScriptedReply updateColumn(Call&);
    ScriptedReply deleteColumn(Call&);
    ScriptedReply createLabel(Call&);
    ScriptedReply updateLabel(Call&);
    ScriptedReply deleteLabel(Call&);
    // FakeServiceActivity.cpp.
    ScriptedReply listActivity(Call&);
    void recordMove(const FakeTask& task, const QString& userId, const std::optional<QString>& fromColumnId);
    void seedSampleActivity(const Sample& sample);
    // FakeServiceUser.cpp.
    ScriptedReply profile(Call&);
    ScriptedReply updateProfile(Call&);
    ScriptedReply providerStatus(Call&);
    ScriptedReply providerRepos(Call&);
    ScriptedReply providerDisconnect(Call&);
    // FakeServicePasskeys.cpp.
    ScriptedReply listPasskeys(Call&);
    ScriptedReply passkeyOptions(Call&);
    ScriptedReply verifyPasskey(Call&);
    ScriptedReply deletePasskey(Call&);

    // FakeServicePullRequests.cpp.
    void registerPullRequestRoutes();
    void seedSampleGit(const QString& plannerBoardId); // FakeServiceSampleGit.cpp
    QString nextCommitSha();
    void applyGitFault(const QString& endpoint);
    bool gitLabProviderOf(const Call& call);
    FakeGitRepo& gitRepoFor(const Call& call, bool gitLab, const QString& path);
    ScriptedReply pullDetails(Call&);
    ScriptedReply listOpenPulls(Call&);
    ScriptedReply listBranches(Call&);
    ScriptedReply compareRefs(Call&);
    ScriptedReply createPull(Call&);
    ScriptedReply sendMergeCode(Call&);
    ScriptedReply verifyMergeCode(Call&);
    ScriptedReply cancelMergeVerification(Call&);

    QList<Route> m_routes;
    QHash<QString, QString> m_handoffCodes; // code -> user id
    QHash<QByteArray, quint64> m_counters;  // per id prefix
};

} // namespace zelvane
