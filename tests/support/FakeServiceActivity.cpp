// The activity feed: task moves by members and by the pull-request sync.

#include "FakeService.h"
#include "FakeServiceJson.h"

#include <QRandomGenerator>

#include <algorithm>

namespace zelvane {

namespace {

using FakeJson::orNull;

// Keeps the activity feed: task moves are stored as events in state.activity and served back as
// JSON, newest first, for the boards the asking user belongs to. Events are stored through
// addActivity, whether recordMove built them from a task just moved or the sample data made them
// with times in the past. Creation times are ISO strings with milliseconds and are parsed only for
// sorting the feed.
QDateTime timeOf(const FakeActivityEvent& event)
{
    return QDateTime::fromString(event.createdAt, Qt::ISODateWithMs);
}

} // namespace

// Fills in only what the caller left empty, so a preset createdAt survives, which is how sample
// events get times in the past. Appending keeps the list in recording order: listActivity relies
// on that for equal times, and simulateTeammateMove reaches its own event through last().
QString FakeService::addActivity(FakeActivityEvent event)
{
    if (event.id.isEmpty())
        event.id = nextId("event");
    if (event.createdAt.isEmpty())
        event.createdAt = now();
    state.activity.append(event);
    return event.id;
}

// Call this after the task has moved: the new column is read from task.columnId, so the old one
// has to be passed in. Column names and the task title are copied into the event, so it still
// reads the same after a later rename or deletion.
void FakeService::recordMove(const FakeTask& task, const QString& userId,
                             const std::optional<QString>& fromColumnId)
{
    FakeActivityEvent event;
    event.boardId = task.boardId;
    event.taskId = task.id;
    event.taskTitle = task.title;
    event.actorUserId = userId;
    // A task that had no column, or whose old column can no longer be found, leaves fromColumn
    // unset.
    if (const FakeColumn* from = fromColumnId ? state.column(*fromColumnId) : nullptr)
        event.fromColumn = from->name;
    if (const FakeColumn* to = task.columnId ? state.column(*task.columnId) : nullptr)
        event.toColumn = to->name;
    addActivity(event);
}

// GET "/api/brevant/activity" [?boardId=B] [&limit=N]: the newest events first,
// of the asking user's boards (or of one of them), at most `limit` (1...100,
// 50 when absent).
ScriptedReply FakeService::listActivity(Call& call)
{
    // An absent or empty limit keeps 50, while "0", "101" and "abc" are each answered with 400.
    int limit = 50;
    if (const QString text = call.query(QStringLiteral("limit")); !text.isEmpty()) {
        bool ok = false;
        limit = text.toInt(&ok);
        if (!ok || limit < 1 || limit > 100)
            return errorReply(400, QStringLiteral("limit must be a number from 1 to 100"));
    }
    const QString onlyBoard = call.query(QStringLiteral("boardId"));
    // Called for its check alone; the returned board is not needed, since the loop below filters
    // by id and membership itself.
    if (!onlyBoard.isEmpty())
        boardFor(call, onlyBoard, false);

    QList<FakeActivityEvent> events;
    for (const FakeActivityEvent& e : std::as_const(state.activity)) {
        const FakeBoard* board = state.board(e.boardId);
        // Deleting a board leaves its events in state.activity, so they are dropped here.
        // Membership is checked as it stands now: someone removed from a board no longer sees its
        // old events either.
        if (!board || !board->member(call.user->id) || (!onlyBoard.isEmpty() && e.boardId != onlyBoard))
            continue;
        events.prepend(e); // the latest recorded first among equal times
    }
    // The sort must be stable to keep the reversed order built above for equal times. Recorded as
    // A 10:00, B 10:00, C 09:00, the list starts as C, B, A and ends as B, A, C.
    std::stable_sort(
        events.begin(), events.end(),
        [](const FakeActivityEvent& a, const FakeActivityEvent& b) { return timeOf(a) > timeOf(b); });

    QJsonArray out;
    // With activityIgnoresLimit set the whole list is sent, though a bad limit has still been
    // refused above. If there are fewer events than the limit, mid() returns those there are.
    for (const FakeActivityEvent& e : activityIgnoresLimit ? events : events.mid(0, limit)) {
        // Needs no null check, because the loop above kept only events whose board exists.
        const FakeBoard* board = state.board(e.boardId);
        QJsonValue actor = QJsonValue::Null;
        // The actor stays null for moves without a user, such as those of the pull-request sync,
        // and for users that are not found.
        if (const FakeUser* u = e.actorUserId ? state.user(*e.actorUserId) : nullptr)
            actor = QJsonObject{{QStringLiteral("id"), u->id}, {QStringLiteral("name"), u->name}};
        out.append(QJsonObject{
            {QStringLiteral("id"), e.id},
            {QStringLiteral("type"), e.type},
            {QStringLiteral("boardId"), e.boardId},
            {QStringLiteral("boardName"), board->name},
            {QStringLiteral("taskId"), orNull(e.taskId)},
            {QStringLiteral("taskTitle"), e.taskTitle},
            {QStringLiteral("actor"), actor},
            {QStringLiteral("fromColumn"), orNull(e.fromColumn)},
            {QStringLiteral("toColumn"), orNull(e.toColumn)},
            {QStringLiteral("reason"), orNull(e.reason)},
            {QStringLiteral("createdAt"), e.createdAt},
        });
    }
    return jsonReply(QJsonObject{{QStringLiteral("events"), out}});
}

// Moves a random task on a board that userId shares with someone else, and records it as another
// member's move. Nothing changes when there is no such task or no other column to move it to.
void FakeService::simulateTeammateMove(const QString& userId)
{
    QList<const FakeTask*> candidates;
    // More than one member is required so that there is a teammate to pick as the actor below.
    // std::as_const keeps the loop from detaching the list while pointers into it are collected.
    for (const FakeTask& t : std::as_const(state.tasks))
        if (const FakeBoard* b = state.board(t.boardId); b && b->member(userId) && b->members.size() > 1)
            candidates.append(&t);
    if (candidates.isEmpty())
        return;
    QRandomGenerator* random = QRandomGenerator::global();
    // The candidates are const pointers, so the chosen task is looked up again by id to be changed
    // in place.
    FakeTask& task = *state.task(candidates.at(random->bounded(int(candidates.size())))->id);
    const FakeBoard& board = *state.board(task.boardId);
    QList<FakeColumn> columns = state.columnsOf(board.id);
    // Leaves only real moves: a task in the second of three columns can go to the first or third.
    // A task without a column can go to any of them.
    columns.removeIf([&](const FakeColumn& c) { return task.columnId && c.id == *task.columnId; });
    if (columns.isEmpty())
        return;
    const FakeColumn& to = columns.at(random->bounded(int(columns.size())));
    // Saved before columnId is overwritten, as recordMove cannot find the old column from the
    // task.
    const std::optional<QString> from = task.columnId;
    task.columnId = to.id;
    task.order = nextTaskOrder(to.id);
    task.updatedAt = now();

    QStringList teammates;
    for (const FakeMember& m : board.members)
        if (m.userId != userId)
            teammates.append(m.userId);
    static const QStringList reasons{QStringLiteral("PR approved"), QStringLiteral("PR merged"),
                                     QStringLiteral("PR closed without merging"),
                                     QStringLiteral("Changes requested on PR")};
    recordMove(task, teammates.at(random->bounded(int(teammates.size()))), from);
    // On a board with a repository, about half of the moves are turned into sync moves. recordMove
    // has just appended the event, so last() is the one to change: it loses its actor and gains a
    // reason.
    if (board.githubRepo && random->bounded(2) == 0) { // the pull-request sync moved it
        state.activity.last().actorUserId.reset();
        state.activity.last().reason = reasons.at(random->bounded(int(reasons.size())));
    }
}

// The sample's users and tasks must be in state before this runs, because events find them by name
// and title. Only events are added; the tasks themselves stay where they are.
void FakeService::seedSampleActivity(const Sample& sample)
{
    // With fixedNow set, the sample times are the same on each run; otherwise they are counted
    // back from the current time.
    const QDateTime base = fixedNow.isValid() ? fixedNow.toUTC() : QDateTime::currentDateTimeUtc();
    auto taskNamed = [&](const QString& title) -> const FakeTask& {
        const auto it = std::find_if(state.tasks.cbegin(), state.tasks.cend(),
                                     [&](const FakeTask& t) { return t.title == title; });
        // Titles must match exactly, so renaming a sample task means changing the events below as
        // well.
        Q_ASSERT(it != state.tasks.cend());
        return *it;
    };
    auto userNamed = [&](const QString& name) {
        const auto it = std::find_if(state.users.cbegin(), state.users.cend(),
                                     [&](const FakeUser& u) { return u.name == name; });
        return it == state.users.cend() ? QString() : it->id;
    };
    // An unset actor means that no user made the move. secondsAgo counts back from base: with base
    // at noon, 26 * 3600 gives 10:00 the day before.
    auto event = [&](const QString& title, std::optional<QString> actor, std::optional<QString> from,
                     std::optional<QString> to, std::optional<QString> reason, qint64 secondsAgo,
                     const QString& type = QStringLiteral("task.moved")) {
        const FakeTask& t = taskNamed(title);
        FakeActivityEvent e;
        e.type = type;
        e.boardId = t.boardId;
        e.taskId = t.id;
        e.taskTitle = t.title;
        if (actor)
            e.actorUserId = userNamed(*actor);
        e.fromColumn = std::move(from);
        e.toColumn = std::move(to);
        e.reason = std::move(reason);
        e.createdAt = base.addSecs(-secondsAgo).toString(Qt::ISODateWithMs);
        return e;
    };
    const QString sam = QStringLiteral("Sam Rivera");
    const QString priya = QStringLiteral("Priya Patel");
    const QString lee = QStringLiteral("Lee Chen");
    const QString review = QStringLiteral("In Review");
    // Events of one task form a chain: "Keyboard shortcuts for columns" goes from In Review to
    // Approved to Merged, each starting where the last ended. Equal from and to columns mark a
    // review result that moved nothing.
    const QList<FakeActivityEvent> events{
        // Oldest first, as they happened.
        event(QStringLiteral("Book the venue"), sam, QStringLiteral("Planned"), QStringLiteral("Booked"), {},
              6 * 86400),
        event(QStringLiteral("Crash when a column has no name"), {}, review, QStringLiteral("Backlog"),
              QStringLiteral("PR closed without merging"), 3 * 86400),
        event(QStringLiteral("Keyboard shortcuts for columns"), lee, review, review, {}, 2 * 86400 + 600,
              QStringLiteral("task.changes_requested")),
        event(QStringLiteral("Keyboard shortcuts for columns"), {}, review, QStringLiteral("Approved"),
              QStringLiteral("PR approved"), 26 * 3600),
        event(QStringLiteral("Launch blog post"), priya, QStringLiteral("To Do"), QStringLiteral("Writing"),
              {}, 5 * 3600),
        event(QStringLiteral("Column width is remembered per board"), {}, review, review,
              QStringLiteral("Changes requested on PR"), 3 * 3600),
        event(QStringLiteral("Move CI to the new runners"), {}, QStringLiteral("Backlog"),
              QStringLiteral("In Progress"), QStringLiteral("Moved by automation"), 90 * 60),
        event(QStringLiteral("Keyboard shortcuts for columns"), {}, QStringLiteral("Approved"),
              QStringLiteral("Merged"), QStringLiteral("PR merged"), 40 * 60),
        event(QStringLiteral("Offline banner"), sam, QStringLiteral("Backlog"), QStringLiteral("In Progress"),
              {}, 4 * 60),
    };
    for (const FakeActivityEvent& e : events)
        addActivity(e);
    // A task that was deleted since: its event carries no task id.
    FakeActivityEvent gone;
    // The board comes from the sample, since there is no task left to read it from. Although
    // recorded last, the event is nine days old, so sorting puts it after the other sample events.
    gone.boardId = sample.boardId;
    gone.taskTitle = QStringLiteral("Spike: drag previews");
    gone.actorUserId = userNamed(priya);
    gone.fromColumn = QStringLiteral("Backlog");
    gone.toColumn = QStringLiteral("In Progress");
    gone.createdAt = base.addSecs(-9 * 86400).toString(Qt::ISODateWithMs);
    addActivity(gone);
}

} // namespace zelvane
