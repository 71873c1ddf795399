#pragma once

#include "core/board/BoardStoreRef.h"
#include "core/model/Task.h"

#include <QString>
#include <functional>

namespace zelvane {

// Asks the main window for the full task view of one task. `store` is the
// store of the task's board, kept alive while the request is: the view writes
// through it even after another board has been selected. `task` is a copy of
// the task as it was when the request was made, and `onDeleted` runs after
// the view has deleted the task, just before it closes.
struct FullTaskRequest {
    BoardStoreRef store;
    Task task;
    QString boardName;
    std::function<void()> onDeleted;
};

} // namespace zelvane
