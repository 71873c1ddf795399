#pragma once

#include "core/api/APIClient.h"
#include "core/api/SessionClient.h"
#include "core/async/Requests.h"
#include "core/board/BoardDrag.h"
#include "core/board/BoardPlaces.h"
#include "core/board/BoardStoreRef.h"
#include "core/board/PendingUpload.h"
#include "core/logging/FailureStreak.h"
#include "core/logging/Log.h"
#include "core/model/BoardMember.h"
#include "core/model/ChecklistItem.h"
#include "core/model/Column.h"
#include "core/model/Task.h"
#include "core/model/TaskLabel.h"
#include "core/task/TaskListMerge.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <functional>
#include <optional>

class QMimeData;

namespace zelvane {

struct ListMergeInputs;

struct BootstrapResponse;

// The live state of the one open board: its columns, tasks, members and
// labels as last loaded, kept in step by a poll loop and an optional
// pull-request sync loop, and every change to them. Everything runs on the
// GUI thread.
//
// Lifetime: a store made by `create` is shared (BoardStoreRef) by whatever
// writes through it, and deletes itself once the last reference is gone and
// its writes have ended, so a write begun from a panel or a drag always has
// its store. The last reference also stops the loops. Stopping ends only the
// loops: while anyone holds the store, shown or not (a full task view left
// open over another board), a write's reload and the reloads its screens ask
// for still run and apply. Once nobody holds it, nothing is reloaded or
// applied; requests a write has already started still finish, so the
// service never sees half of a user's change.
class BoardStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString boardId READ boardId CONSTANT)
    Q_PROPERTY(QList<Column> columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(QList<Task> tasks READ tasks NOTIFY tasksChanged)
    Q_PROPERTY(QList<BoardMember> members READ members NOTIFY membersChanged)
    Q_PROPERTY(bool membersLoaded READ membersLoaded NOTIFY membersLoadedChanged)
    Q_PROPERTY(QList<TaskLabel> labels READ labels NOTIFY labelsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(std::optional<QDateTime> lastSyncedAt READ lastSyncedAt NOTIFY lastSyncedAtChanged)
    Q_PROPERTY(int pendingWrites READ pendingWrites NOTIFY pendingWritesChanged)
    Q_PROPERTY(std::optional<BoardDragPayload> activeDrag READ activeDrag NOTIFY activeDragChanged)

public:
    // The loops' pauses. Fixed in the program; tests shorten them.
    struct Intervals {
        std::chrono::milliseconds poll{20'000};
        std::chrono::milliseconds autoSync{120'000};
        // A write pending this long is stuck (its reply trickles, or never
        // comes until the client's deadline): reloads no longer wait for it,
        // and a teammate's changes show beside it.
        std::chrono::milliseconds stuckWrite{5'000};
    };

    // The fields of a new task. Empty optional fields are left out of the
    // request; a given date is sent even when empty.
    struct NewTask {
        QString title{};
        QString description{};
        QString columnId{};
        QStringList labels{};
        QStringList assignees{};
        QStringList reviewers{};
        QString prUrl{};
        bool isLocked = false;
        std::optional<QString> startDate{};
        std::optional<QString> endDate{};
        QList<ChecklistItem> checklist{};
        QList<PendingUpload> files{};
    };

    BoardStore(QString boardId, APIClient& api, QObject* parent = nullptr);
    ~BoardStore() override;

    void setIntervals(Intervals intervals) { m_intervals = intervals; }
    const Intervals& intervals() const { return m_intervals; }

    const QString& boardId() const { return m_boardId; }
    const QList<Column>& columns() const { return m_columns; }
    const QList<Task>& tasks() const { return m_tasks; }
    const QList<BoardMember>& members() const { return m_members; }
    // Whether a member list has arrived since the store was made. The member
    // request fails silently, so without it an empty list may be a failure.
    bool membersLoaded() const { return m_membersLoaded; }
    const QList<TaskLabel>& labels() const { return m_labels; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& error() const { return m_error; }
    void setError(std::optional<QString> error);
    const std::optional<QDateTime>& lastSyncedAt() const { return m_lastSyncedAt; }
    int pendingWrites() const { return m_pendingWrites; }
    // How many reloads got past their pending-write check.
    qint64 generation() const { return qint64(m_reloadCount); }

    // --- Lifecycle and reloads.

    // A store shared by references: see the class comment. (A store made
    // with `new` or on the stack belongs to its parent or scope, and
    // references to it only read.)
    static BoardStoreRef create(QString boardId, APIClient& api);

    // Starts (or restarts) the poll loop: a reload at once that shows as
    // loading, then one reload each poll interval after the previous ended.
    // While a round of an earlier loop still waits for its reply, the first
    // reload follows as soon as that round ends.
    void start();
    // Ends both loops: a round of theirs whose reply comes afterwards applies
    // nothing. Other reloads (after a write, or asked for by a screen) still
    // run while the store is held.
    void stop();
    // Ends the pull-request sync loop and, when enabled, starts a new one that
    // syncs at once and then each interval after the previous pass.
    void configureAutoCreate(bool enabled);
    bool isAutoSyncRunning() const { return m_syncRunning; }
    bool isPollRunning() const { return m_pollRunning; }

    // Reloads the board's content. Never fails: a failure ends in error() or
    // is dropped. Skipped while a write is pending, unless the writes have
    // been pending so long they are stuck: then it goes on beside them, and
    // the moves among them stay shown where the user put them. Dropped when
    // a newer reload or a write began or ended while it waited.
    QCoro::Task<void> refresh(bool initial = false, bool syncPullRequests = false);

    // One column's tasks in display order: by ascending order (none counts as
    // 0), ties in the order of tasks().
    QList<Task> tasks(const QString& columnId) const;
    // The role of a user on this board, as the members were last loaded.
    std::optional<QString> role(const std::optional<QString>& userId) const;

    // --- Writes. Each fails with the APIError of the step that failed and
    // reloads the board after success, unless noted.

    // Creates the task, then uploads its files one after another. Returns the
    // new task's id. A failed upload throws TaskAttachmentUploadError after
    // reloading the board (the task exists by then).
    QCoro::Task<QString> createTask(NewTask task);
    // Sends only the given fields; JSON null clears a field.
    QCoro::Task<void> updateTask(QString id, QJsonObject fields);
    // An update that sends whole lists of the task ("checklist", "labels",
    // "assignees", "reviewers"; other fields go as given). `base` holds the
    // lists as the screen took them (TaskListMerge::listsOf). Inside the
    // write the task is read afresh, and the members too when people are
    // sent, and the user's change is merged onto what the service holds
    // now, so that a teammate's change stays. Returns the merge: what was
    // sent, and the line the screen shows about it.
    QCoro::Task<TaskListMerge> updateTaskLists(QString id, QJsonObject fields, QJsonObject base);
    // The same read and merge alone, for a write that runs outside the
    // write count (the reviewer save).
    QCoro::Task<TaskListMerge> mergeTaskLists(QString id, QJsonObject fields, QJsonObject base);
    // Saves the reviewers outside the write count and checks that the service
    // echoes the same set; otherwise fails with status 409.
    QCoro::Task<void> updateReviewers(QString taskId, QStringList reviewers);
    QCoro::Task<void> deleteTask(QString id);

    QCoro::Task<void> inviteMember(QString email, QString role);
    QCoro::Task<void> updateMemberRole(QString userId, QString role);
    QCoro::Task<void> removeMember(QString userId);

    QCoro::Task<void> createColumn(QString name, QString color, QString columnType);
    QCoro::Task<void> updateColumn(QString id, QJsonObject fields);
    // Moves the column's tasks to `moveTasksTo` first, when given, then reads
    // the board again and deletes the column only if it is then empty: the
    // service deletes whatever is still in a column, and tasks may have
    // arrived since the last reload. Returns false when tasks were found
    // (nothing is deleted; the store then lists them). A failure after an
    // accepted request reloads the board before it is passed on.
    QCoro::Task<bool> deleteColumn(QString id, std::optional<QString> moveTasksTo);
    // Outside the write count; never fails: a failure shows in error().
    QCoro::Task<void> saveColumnWidth(QString id, double width);

    QCoro::Task<void> createLabel(QString name, QString color);
    QCoro::Task<void> updateLabel(QString id, QString name, QString color);
    QCoro::Task<void> deleteLabel(QString id);

    // --- Moves, applied locally first and rolled back when refused. They
    // never fail: the outcome shows in tasks()/columns() and error().

    // None when the task may move to the column, else the reason.
    std::optional<QString> moveRestriction(const Task& task, const Column& target) const;
    // Moves the task into the column, before the task `before` or at the end.
    QCoro::Task<void> moveTask(Task task, QString columnId, std::optional<QString> before);
    // Moves the column just before (or after) the column `to`.
    QCoro::Task<void> reorderColumn(QString id, QString to, bool after = false);

    // --- Drags.

    const std::optional<BoardDragPayload>& activeDrag() const { return m_activeDrag; }
    std::optional<QString> draggingTaskId() const;
    std::optional<QString> draggingColumnId() const;
    // Records a new drag of a task card or a column and returns its data
    // (plain text with the payload's JSON) for the caller's QDrag.
    QMimeData* beginDrag(BoardDragPayload::Kind kind, const QString& id);
    // The drag gesture of `payload` is over. Unless one of its drops is still
    // being completed, the active drag is cleared when it is still `payload`.
    void finishDrag(const BoardDragPayload& payload);

signals:
    void columnsChanged();
    void tasksChanged();
    void membersChanged();
    void membersLoadedChanged();
    void labelsChanged();
    void isLoadingChanged();
    void errorChanged();
    void lastSyncedAtChanged();
    void pendingWritesChanged();
    void activeDragChanged();

private:
    friend class BoardDrag;
    friend class BoardStoreRef;

    void retain() { ++m_references; }
    void release();
    // Deletes a shared store with no references once no write is pending.
    void deleteWhenIdle();
    using Operation = std::function<QCoro::Task<void>()>;

    // Whether anyone holds the store (a screen, a panel, a drag): only then
    // is a reload worth its request, or a reply worth applying. A store made
    // for one owner (its parent or scope) is held while it exists.
    bool held() const { return !m_shared || m_references > 0; }
    // Whether work begun under `life` (a ticket of m_requests) may still
    // change the store: the store exists and is held. Static, as the store
    // may be gone: `store` is read only once the ticket says it still exists.
    static bool live(const Requests::Ticket& life, const BoardStore* store)
    {
        return life.current() && store->held();
    }
    // Every write starts a new era when it begins and when it ends: a reload
    // that began in an earlier era applies nothing.
    void startWriteEra() { m_writes.restart(); }

    // `loop` is the era of the loop that runs the reload, if any: once that
    // loop has ended, a board load that returns afterwards is not applied.
    // Ends with RequestDropped when the store goes while it waits.
    QCoro::Task<void> refreshIn(bool initial, bool syncPullRequests, std::optional<Requests::Ticket> loop);
    QCoro::Task<void> runPollPass(bool initial);
    QCoro::Task<void> runSyncPass();
    void cancelPoll();
    void cancelSync();

    // Counts the operation as pending while it runs, then reloads after
    // success. A failure is uncounted and passed on; before that, a failure
    // that leaves the outcome unknown reloads the board, unless the caller
    // reloads itself (`reloadWhenUnknown` false).
    QCoro::Task<void> performWrite(Operation operation, bool reloadWhenUnknown = true);
    // Whether a write that failed so may still have been done by the service:
    // its connection closed or its wait timed out before the reply.
    static bool outcomeUnknown(const std::exception_ptr& failure);
    QCoro::Task<void> writeJSON(QString path, QByteArray method, QJsonObject body);
    ListMergeInputs listMergeInputs(QString id, QJsonObject fields, QJsonObject base) const;
    QCoro::Task<void> writeDelete(QString path, APIClient::Query query);
    // Sends a move the store already shows at `shown`. When it fails, the
    // places `before` are put back, the board reloads and the error line
    // begins with `failedShown`; once the board has closed the failure is
    // only logged.
    QCoro::Task<void> sendMove(Operation send, BoardPlaces shown, BoardPlaces before, QString failedClosed,
                               QString failedShown);
    // Whether the pending writes have been pending so long that reloads go
    // on beside them.
    bool writesStuck() const;
    // The moves still on their way, laid over a board load.
    void layMovesOver(BootstrapResponse& board) const;

    // Each says whether it changed anything.
    bool setColumns(QList<Column> columns);
    bool setTasks(QList<Task> tasks);
    void setMembers(QList<BoardMember> members);
    // Columns (by order), tasks and labels of a board load; whether any of
    // them changed.
    bool applyBoard(BootstrapResponse&& board);
    bool setLabels(QList<TaskLabel> labels);
    void setLoading(bool loading);
    void setLastSyncedAt(QDateTime at);
    void setPendingWrites(int count);
    void setActiveDrag(std::optional<BoardDragPayload> drag);

    QString m_boardId;
    // Every request of the store belongs to the session it was made in.
    SessionClient m_api;
    Intervals m_intervals;

    QList<Column> m_columns;
    QList<Task> m_tasks;
    QList<BoardMember> m_members;
    bool m_membersLoaded = false;
    QList<TaskLabel> m_labels;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    std::optional<QDateTime> m_lastSyncedAt;
    int m_pendingWrites = 0;
    // Since the newest write began.
    QElapsedTimer m_newestWrite;
    // Where the moves still on their way put their tasks and columns.
    QList<std::shared_ptr<const BoardPlaces>> m_movesUnderWay;
    std::optional<BoardDragPayload> m_activeDrag;
    QSet<QUuid> m_completingDrops;

    // The store's own requests. Never restarted: its tickets say only whether
    // the store still exists, and a reload's awaits settle on it.
    Requests m_requests{this, lcBoard()};
    // A new era with every reload that gets past its pending-write check: a
    // reload overtaken by a newer one applies nothing.
    Requests m_reloads{this, lcBoard()};
    quint64 m_reloadCount = 0;
    // A new era when a write begins and when it ends: a reload begun before a
    // write never applies.
    Requests m_writes{this, lcBoard()};
    bool m_shared = false;
    int m_references = 0;
    // Each loop's era ends when the loop is cancelled or started anew: a pass
    // of an ended loop applies no board load and schedules no next pass.
    Requests m_pollLoop{this, lcBoard()};
    Requests m_syncLoop{this, lcBoard()};
    bool m_pollRunning = false;
    bool m_syncRunning = false;
    // A poll round's reload is on its way (of the running loop or of one
    // that ended), and a start() waits for it to end before its first round.
    bool m_pollRoundOut = false;
    bool m_pollStartWaiting = false;
    QTimer m_pollTimer;
    QTimer m_syncTimer;
    // Loops that keep failing while offline log once when they start failing
    // and once when they recover.
    FailureStreak m_reloadFailures{lcBoard(), QStringLiteral("Board reload")};
    FailureStreak m_syncFailures{lcBoard(), QStringLiteral("Pull-request sync")};
};

} // namespace zelvane
