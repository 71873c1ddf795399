#pragma once

#include "core/model/Task.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace zelvane {

class BoardStore;

// Asks the main window for the full task view of one task. `store` is the
// open board's store (not owned), `task` a copy of the task as it was when the
// request was made, and `onDeleted` runs after the view has deleted the task,
// just before it closes.
struct FullTaskRequest {
    QPointer<BoardStore> store;
    Task task;
    QString boardName;
    std::function<void()> onDeleted;
};

} // namespace zelvane
