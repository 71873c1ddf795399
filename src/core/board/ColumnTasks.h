#pragma once

#include "core/board/BoardFilters.h"
#include "core/board/PickedTasks.h"
#include "core/board/TaskGrouping.h"
#include "core/model/Column.h"
#include "core/model/Task.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zelvane {

class BoardStore;

// The cards one column shows, in display order: the column's tasks by order
// value, those the filters pass, and (grouped) sorted stably by their group
// title, compared by code point. `headings[i]` is the group title shown above
// card i, or none when card i continues the group before it.
struct ColumnTasks {
    PickedTasks tasks;
    QList<std::optional<QString>> headings;

    static ColumnTasks build(const BoardStore& store, const QString& columnId, const BoardFilters& filters,
                             TaskGrouping grouping);

    qsizetype indexOf(const QString& taskId) const;
    // The id of the card shown after the task's card; none for the last card
    // or a task that is not shown.
    std::optional<QString> nextVisibleId(const QString& taskId) const;
    // Whether the task's card has a group heading above it.
    bool startsGroup(const QString& taskId) const;
};

// What a drop on a column leads to.
enum class ColumnDropOutcome { refused, needsPullRequest, started };

// The rules that complete drops on a column. They decide from the store's
// state at the moment the drop's payload arrives, by ids: a column the store
// no longer holds (a teammate deleted it during the drag) takes no drop. A
// started move runs on its own and reports through the store.
namespace ColumnDrop {

// A task drop before `beforeId` (none: the end of the column). A task
// without a pull request entering an unmanaged pull-request column from
// elsewhere needs a link first; the move rule's refusal goes to the store's
// error; a drop on the upper half of its own card does nothing.
ColumnDropOutcome dropTask(BoardStore& store, const Column& column, const std::optional<QString>& beforeId,
                           Task* needsPullRequest = nullptr);
// A column drop before or after `column`; a column dropped on itself does
// nothing.
ColumnDropOutcome dropColumn(BoardStore& store, const Column& column, bool after);

} // namespace ColumnDrop

} // namespace zelvane
