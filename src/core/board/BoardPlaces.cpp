/*
 * Copies positions out of task and column records and writes them onto other lists, matched by id.
 * Places built from moved records pick out, through takenFrom, the same ids in another list.
 * layOver edits matching records in place and adds none.
 */
#include "core/board/BoardPlaces.h"

#include <algorithm>

namespace zelvane {

BoardPlaces BoardPlaces::ofTasks(const QList<Task>& tasks)
{
    BoardPlaces places;
    for (const Task& task : tasks)
        places.tasks.insert(task.id, TaskPlace{task.columnId, task.order});
    return places;
}

BoardPlaces BoardPlaces::ofColumns(const QList<Column>& columns)
{
    BoardPlaces places;
    for (const Column& column : columns)
        places.columns.insert(column.id, column.order);
    return places;
}

BoardPlaces BoardPlaces::takenFrom(const QList<Task>& tasks) const
{
    BoardPlaces places;
    for (const Task& task : tasks) {
        // Only the ids come from this object: holding a and b, a list of b and c yields b with the
        // list's values.
        if (this->tasks.contains(task.id))
            places.tasks.insert(task.id, TaskPlace{task.columnId, task.order});
    }
    return places;
}

BoardPlaces BoardPlaces::takenFrom(const QList<Column>& columns) const
{
    BoardPlaces places;
    for (const Column& column : columns) {
        if (this->columns.contains(column.id))
            places.columns.insert(column.id, column.order);
    }
    return places;
}

void BoardPlaces::layOver(QList<Task>& tasks) const
{
    if (this->tasks.isEmpty())
        return;
    for (Task& task : tasks) {
        const auto place = this->tasks.constFind(task.id);
        if (place == this->tasks.cend())
            continue;
        // An empty optional is copied too, clearing the task's value.
        task.columnId = place->columnId;
        task.order = place->order;
    }
}

void BoardPlaces::layOver(QList<Column>& columns) const
{
    // Returning here also skips the sort below.
    if (this->columns.isEmpty())
        return;
    for (Column& column : columns) {
        const auto order = this->columns.constFind(column.id);
        if (order != this->columns.cend())
            column.order = *order;
    }
    // Stable, so ties keep their sequence: A0 B1 C2 with C laid at 0 gives A C B.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.order < b.order; });
}

} // namespace zelvane
