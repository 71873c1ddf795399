// Moves of task cards and columns: applied locally at once, then sent as one
// write of single updates, and rolled back when the service refuses one. And
// the deletion of a column, which moves its tasks out first.

#include "core/board/BoardPaths.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/model/BootstrapResponse.h"
#include "core/platform/Tr.h"

#include <algorithm>
#include <cmath>

namespace zelvane {

namespace {

bool hasPullRequest(const Task& task)
{
    return task.prUrl && !task.prUrl->isEmpty();
}

const Task* findTask(const QList<Task>& tasks, const QString& id)
{
    for (const Task& task : tasks) {
        if (task.id == id)
            return &task;
    }
    return nullptr;
}

const Column* findColumn(const QList<Column>& columns, const QString& id)
{
    for (const Column& column : columns) {
        if (column.id == id)
            return &column;
    }
    return nullptr;
}

void removeId(QList<Task>& tasks, const QString& id)
{
    tasks.removeIf([&](const Task& task) { return task.id == id; });
}

void renumber(QList<Task>& tasks)
{
    for (qsizetype i = 0; i < tasks.size(); ++i)
        tasks[i].order = double(i);
}

} // namespace

std::optional<QString> BoardStore::moveRestriction(const Task& task, const Column& target) const
{
    if (task.columnId && *task.columnId == target.id)
        return std::nullopt;
    if (hasPullRequest(task) && task.columnId) {
        const Column* current = findColumn(m_columns, *task.columnId);
        if (current && (current->isManaged() || current->isPullRequest())) {
            return Tr::tr("This task is kept in ") + current->name +
                   Tr::tr(" by its pull request status. You can reorder it within this column.");
        }
    }
    if (target.isManaged())
        return target.name + Tr::tr(" is managed by pull request activity.");
    if (target.isPullRequest() && !hasPullRequest(task))
        return Tr::tr("Link a pull request to this task before moving it to ") + target.name +
               QLatin1Char('.');
    return std::nullopt;
}

QCoro::Task<void> BoardStore::moveTask(Task task, QString columnId, std::optional<QString> before)
{
    if (m_pendingWrites != 0)
        co_return;
    const Task* stored = findTask(m_tasks, task.id);
    if (!stored)
        co_return;
    const Task moving = *stored;
    const Column* target = findColumn(m_columns, columnId);
    if (!target)
        co_return;
    if (before && *before == moving.id)
        co_return;
    if (const std::optional<QString> refusal = moveRestriction(moving, *target)) {
        setError(refusal);
        co_return;
    }

    const QList<Task> snapshot = m_tasks;
    QList<Task> placed = tasks(columnId);
    removeId(placed, moving.id);
    qsizetype index = placed.size();
    if (before) {
        index = -1;
        for (qsizetype i = 0; i < placed.size() && index < 0; ++i) {
            if (placed[i].id == *before)
                index = i;
        }
        if (index < 0)
            co_return;
    }
    Task moved = moving;
    moved.columnId = columnId;
    placed.insert(index, moved);
    renumber(placed);
    const bool columnChanged = !moving.columnId || *moving.columnId != columnId;
    if (moving.columnId && *moving.columnId != columnId) {
        QList<Task> left = tasks(*moving.columnId);
        removeId(left, moving.id);
        renumber(left);
        placed.append(left);
    }

    // Only tasks whose place changed are sent; the dragged one first.
    QList<Task> changed;
    for (const Task& candidate : placed) {
        const Task* old = findTask(snapshot, candidate.id);
        if (old && old->columnId == candidate.columnId && old->order == candidate.order)
            continue;
        if (candidate.id == moving.id)
            changed.prepend(candidate);
        else
            changed.append(candidate);
    }
    if (changed.isEmpty())
        co_return;

    BoardPlaces shown = BoardPlaces::ofTasks(changed);
    BoardPlaces placesBefore = shown.takenFrom(m_tasks);
    QList<Task> local = m_tasks;
    shown.layOver(local);
    setTasks(std::move(local));

    const SessionClient api = m_api;
    const QString movedId = moving.id;
    Operation send = [api, changed, movedId, columnId, columnChanged]() -> QCoro::Task<void> {
        for (const Task& update : changed) {
            QJsonObject body;
            body.insert(QStringLiteral("id"), update.id);
            body.insert(QStringLiteral("order"), qint64(std::llround(update.order.value_or(0))));
            if (update.id == movedId && columnChanged)
                body.insert(QStringLiteral("columnId"), columnId);
            co_await api.sendJSON(BoardPaths::tasks, "PATCH", body);
        }
    };
    // (Arguments built apart: GCC 12 destroys temporaries of a co_await
    // expression twice.)
    const QString failedClosed = QStringLiteral("Task move failed after the board closed:");
    const QString failedShown = Tr::tr("Task reorder failed: ");
    co_await sendMove(std::move(send), std::move(shown), std::move(placesBefore), failedClosed, failedShown);
}

QCoro::Task<void> BoardStore::reorderColumn(QString id, QString to, bool after)
{
    if (m_pendingWrites != 0 || !findColumn(m_columns, id) || id == to || !findColumn(m_columns, to))
        co_return;
    const QList<Column> snapshot = m_columns;
    QList<Column> reordered = m_columns;
    qsizetype from = 0;
    while (reordered[from].id != id)
        ++from;
    const Column moved = reordered.takeAt(from);
    qsizetype index = 0;
    while (reordered[index].id != to)
        ++index;
    reordered.insert(after ? index + 1 : index, moved);

    bool sameOrder = true;
    for (qsizetype i = 0; i < reordered.size() && sameOrder; ++i)
        sameOrder = reordered[i].id == snapshot[i].id;
    if (sameOrder)
        co_return;
    for (qsizetype i = 0; i < reordered.size(); ++i)
        reordered[i].order = i;
    setColumns(reordered);

    const SessionClient api = m_api;
    Operation send = [api, reordered]() -> QCoro::Task<void> {
        for (const Column& column : reordered) {
            QJsonObject body;
            body.insert(QStringLiteral("id"), column.id);
            body.insert(QStringLiteral("order"), column.order);
            co_await api.sendJSON(BoardPaths::columns, "PUT", body);
        }
    };
    BoardPlaces shown = BoardPlaces::ofColumns(reordered);
    BoardPlaces before = BoardPlaces::ofColumns(snapshot);
    const QString failedClosed = QStringLiteral("Column reorder failed after the board closed:");
    const QString failedShown = Tr::tr("Column reorder failed: ");
    co_await sendMove(std::move(send), std::move(shown), std::move(before), failedClosed, failedShown);
}

QCoro::Task<void> BoardStore::sendMove(Operation send, BoardPlaces shown, BoardPlaces before,
                                       QString failedClosed, QString failedShown)
{
    const Requests::Ticket life = m_requests.ticket();
    // Shown over the reloads that go on beside the move until it has ended,
    // one way or the other.
    const auto underWay = std::make_shared<const BoardPlaces>(std::move(shown));
    m_movesUnderWay.append(underWay);
    Operation sending = [this, life, underWay, send = std::move(send)]() -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            co_await send();
        } catch (...) {
            failure = std::current_exception();
        }
        if (life.current())
            m_movesUnderWay.removeOne(underWay);
        if (failure)
            std::rethrow_exception(failure);
    };
    std::optional<APIError> failure;
    try {
        co_await performWrite(std::move(sending), false);
    } catch (const APIError& error) {
        failure = error;
    }
    if (!failure)
        co_return;
    if (!live(life, this)) {
        // Nobody sees the board any more; its next load shows the service's order.
        qCInfo(lcBoard).noquote() << failedClosed << Log::describe(*failure);
        co_return;
    }
    // A board no screen polls any more (another board opened, the app
    // quitting) may show its error line to nobody: the log keeps it too.
    if (!m_pollRunning)
        qCInfo(lcBoard).noquote() << failedClosed << Log::describe(*failure);
    // Only the move is undone: what teammates changed meanwhile stays.
    QList<Task> tasks = m_tasks;
    before.layOver(tasks);
    setTasks(std::move(tasks));
    QList<Column> columns = m_columns;
    before.layOver(columns);
    setColumns(std::move(columns));
    co_await refresh();
    if (live(life, this))
        setError(failedShown + Log::describe(*failure));
}

// --- Column deletion.

QCoro::Task<bool> BoardStore::deleteColumn(QString id, std::optional<QString> moveTasksTo)
{
    const Requests::Ticket life = m_requests.ticket();
    const SessionClient api = m_api;
    // The column's tasks as they stand now, in display order.
    QStringList moving;
    if (moveTasksTo) {
        for (const Task& task : tasks(id))
            moving.append(task.id);
    }
    const QString target = moveTasksTo.value_or(QString());
    const QString boardPath =
        QStringLiteral("/api/brevant/boards/") + APIClient::segment(m_boardId) + QStringLiteral("/bootstrap");
    APIClient::Query query;
    query.insert(QStringLiteral("id"), id);
    int accepted = 0;
    bool deleted = false;
    Operation remove = [this, api, life, id, moving, target, boardPath, query, &accepted,
                        &deleted]() -> QCoro::Task<void> {
        for (const QString& taskId : moving) {
            QJsonObject body;
            body.insert(QStringLiteral("id"), taskId);
            body.insert(QStringLiteral("columnId"), target);
            co_await api.sendJSON(BoardPaths::tasks, "PATCH", body);
            ++accepted;
        }
        // The service deletes whatever is still in the column, and the tasks
        // above are those of the last reload: a teammate may have put a task
        // in the column since. So the board is read again, and only an empty
        // column is deleted. This narrows the race to the moment between this
        // read and the DELETE; only the service could close it.
        BootstrapResponse board = co_await api.get<BootstrapResponse>(boardPath);
        const bool holdsTasks = std::any_of(board.tasks.cbegin(), board.tasks.cend(), [&](const Task& task) {
            return task.columnId && *task.columnId == id;
        });
        if (holdsTasks) {
            // Nothing is deleted; the store shows the tasks that kept the
            // column, so that the user can choose where they go.
            if (live(life, this))
                applyBoard(std::move(board));
            co_return;
        }
        co_await api.deleteRequest(BoardPaths::columns, query);
        deleted = true;
    };

    std::exception_ptr failure;
    try {
        co_await performWrite(std::move(remove), false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Some tasks moved before the failure, or the last reply was lost:
        // show the service's state.
        if ((accepted > 0 || outcomeUnknown(failure)) && live(life, this))
            co_await refresh();
        std::rethrow_exception(failure);
    }
    co_return deleted;
}

} // namespace zelvane
