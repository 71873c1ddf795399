/*
 * Picks and orders one column's cards as positions in the store's task list, and decides whether a
 * dropped task or column may move. build() keeps headings parallel to tasks, which the lookups by
 * id rely on. The drop functions run their checks against the store's current state, then hand the
 * move to runDetached and return without its result.
 */
#include "core/board/ColumnTasks.h"

#include "core/async/Detached.h"
#include "core/board/BoardStore.h"
#include "core/board/TaskFilterIndex.h"

#include <algorithm>

namespace zelvane {

ColumnTasks ColumnTasks::build(const BoardStore& store, const QString& columnId, const BoardFilters& filters,
                               TaskGrouping grouping)
{
    ColumnTasks out;
    // Positions in the store's list, which the result shares: a keystroke
    // in the search field picks every column's cards again.
    const QList<Task>& all = store.tasks();
    QList<qsizetype> positions = TaskFilterIndex::of(store).inColumn(all, columnId, filters);
    // Sized before the early return, so an ungrouped column still has one empty heading per card.
    out.headings.resize(positions.size());
    if (grouping == TaskGrouping::none) {
        out.tasks = PickedTasks(all, std::move(positions));
        return out;
    }

    // Titles compare by code point after canonical normalisation.
    QList<std::pair<QString, qsizetype>> keyed;
    // Each title is worked out once per card here, not again at every comparison of the sort.
    keyed.reserve(positions.size());
    for (const qsizetype i : std::as_const(positions))
        keyed.append({grouping.title(all[i], store).normalized(QString::NormalizationForm_C), i});
    // Stability keeps the column's own order within a group. Positions 4, 7, 9 titled B, A, B
    // become 7, 4, 9 with headings A, B and none.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i) {
        // Overwriting in place loses nothing, since keyed already holds every position.
        positions[i] = keyed[i].second;
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            out.headings[i] = grouping.title(all[keyed[i].second], store);
    }
    out.tasks = PickedTasks(all, std::move(positions));
    return out;
}

qsizetype ColumnTasks::indexOf(const QString& taskId) const
{
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (tasks[i].id == taskId)
            return i;
    return -1;
}

std::optional<QString> ColumnTasks::nextVisibleId(const QString& taskId) const
{
    const qsizetype i = indexOf(taskId);
    // The test for -1 matters: without it, i + 1 would be 0 and a task that is not shown would
    // yield the first card.
    if (i < 0 || i + 1 >= tasks.size())
        return std::nullopt;
    return tasks[i + 1].id;
}

bool ColumnTasks::startsGroup(const QString& taskId) const
{
    const qsizetype i = indexOf(taskId);
    return i >= 0 && headings[i].has_value();
}

namespace ColumnDrop {

namespace {

// The column as the store holds it now; a teammate may have deleted or
// changed it since the screen that took the drop last drew it.
const Column* storedColumn(const BoardStore& store, const QString& id)
{
    // The result points into the store's column list, so it is good only until that list changes.
    const auto it = std::find_if(store.columns().begin(), store.columns().end(),
                                 [&](const Column& c) { return c.id == id; });
    return it == store.columns().end() ? nullptr : &*it;
}

} // namespace

ColumnDropOutcome dropTask(BoardStore& store, const Column& target, const std::optional<QString>& beforeId,
                           Task* needsPullRequest)
{
    if (store.pendingWrites() != 0)
        return ColumnDropOutcome::refused;
    const Column* stored = storedColumn(store, target.id);
    if (!stored)
        return ColumnDropOutcome::refused;
    // Copied, as the task is below, so that the later calls on the store do not depend on a
    // pointer into its lists.
    const Column column = *stored;
    const std::optional<QString> dragged = store.draggingTaskId();
    if (!dragged)
        return ColumnDropOutcome::refused;
    const auto it = std::find_if(store.tasks().begin(), store.tasks().end(),
                                 [&](const Task& t) { return t.id == *dragged; });
    if (it == store.tasks().end())
        return ColumnDropOutcome::refused;
    const Task task = *it;
    const bool hasLink = task.prUrl && !task.prUrl->isEmpty();
    // Comes before the move rule, so a missing link is returned as its own outcome and sets no
    // error. A task already in the column passes, which lets it be reordered there without a link.
    if (column.isPullRequest() && !column.isManaged() && task.columnId != column.id && !hasLink) {
        if (needsPullRequest)
            *needsPullRequest = task;
        return ColumnDropOutcome::needsPullRequest;
    }
    if (const std::optional<QString> refusal = store.moveRestriction(task, column)) {
        store.setError(refusal);
        return ColumnDropOutcome::refused;
    }
    // An empty beforeId never equals an id, so a drop at the column's end goes through.
    if (beforeId == task.id)
        return ColumnDropOutcome::refused;
    runDetached(nullptr, store.moveTask(task, column.id, beforeId));
    return ColumnDropOutcome::started;
}

ColumnDropOutcome dropColumn(BoardStore& store, const Column& column, bool after)
{
    if (store.pendingWrites() != 0)
        return ColumnDropOutcome::refused;
    const std::optional<QString> dragged = store.draggingColumnId();
    // Both columns must still be stored, since either may have been deleted during the drag.
    if (!dragged || *dragged == column.id || !storedColumn(store, column.id) ||
        !storedColumn(store, *dragged))
        return ColumnDropOutcome::refused;
    runDetached(nullptr, store.reorderColumn(*dragged, column.id, after));
    return ColumnDropOutcome::started;
}

} // namespace ColumnDrop

} // namespace zelvane
