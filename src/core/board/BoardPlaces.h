#pragma once

#include "core/model/Column.h"
#include "core/model/Task.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// Where a move puts its tasks (column and order) or its columns (order),
// and nothing else of them. While the move is on its way it is laid over
// every reload that comes meanwhile, so the board keeps showing the move
// beside whatever teammates changed; when the service refuses it, the places
// from before are laid back the same way, and only the move is undone.
struct BoardPlaces {
    struct TaskPlace {
        std::optional<QString> columnId;
        std::optional<double> order;
    };
    QHash<QString, TaskPlace> tasks;
    QHash<QString, qint64> columns; // order by column id

    static BoardPlaces ofTasks(const QList<Task>& tasks);
    static BoardPlaces ofColumns(const QList<Column>& columns);
    // The places the same records hold in `tasks` or `columns`.
    BoardPlaces takenFrom(const QList<Task>& tasks) const;
    BoardPlaces takenFrom(const QList<Column>& columns) const;

    // Tasks and columns that are gone (a teammate deleted them) stay gone.
    void layOver(QList<Task>& tasks) const;
    // Sorted by order again, as a board load is.
    void layOver(QList<Column>& columns) const;
};

} // namespace zelvane
