#pragma once

#include "core/model/Task.h"

#include <QPointer>

namespace zelvane {

class BoardStore;

// Asks the main window for the edit-task panel. `store` is the open board's
// store (not owned; it turns null when that store goes away) and `task` a
// copy of the task as it was when the request was made.
struct EditTaskRequest {
    QPointer<BoardStore> store;
    Task task;
};

} // namespace zelvane
