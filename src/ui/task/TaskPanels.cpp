/*
 * Fills the ScreenMakers slots with functions that build the task panels, so the screens can open
 * them without knowing their classes. The three panel makers return a new widget created without a
 * parent, for the caller to own; the reviewer picker opens itself at its anchor and returns
 * nothing.
 */
#include "ui/task/TaskPanels.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "ui/kit/ContentPlaceholder.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/CardReviewerPicker.h"
#include "ui/task/NewTaskView.h"
#include "ui/task/ReviewerPopover.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"

namespace zelvane {

void installTaskPanels(ScreenMakers& parts)
{
    parts.taskDetail = [](AppState& app, const EditTaskRequest& request,
                          ScreenMakers::Close onClose) -> QWidget* {
        // Without a store there is no board to edit, so a placeholder with a Close button takes
        // the panel's place.
        if (!request.store) {
            return new ContentPlaceholder(Tr::tr("Edit Task"), Tr::tr("This task's board is no longer open."),
                                          Tr::tr("Close"), onClose);
        }
        return new TaskDetailView(app, *request.store, request.task, onClose);
    };

    parts.newTaskPanel = [](AppState& app, BoardStore& store, const QString& initialColumnId,
                            const std::optional<QString>& githubRepo,
                            ScreenMakers::Close onClose) -> QWidget* {
        return new NewTaskView(app, store, initialColumnId, githubRepo, std::move(onClose));
    };

    parts.taskPreviewPanel = [](AppState& app, BoardStore& store, const Task& task, const QString& boardName,
                                ScreenMakers::Close onClose) -> QWidget* {
        auto* view = new TaskPreviewView(app, store, task, boardName, std::move(onClose));
        // Every reload brings the store's newer copy of the task to the panel.
        QObject::connect(&store, &BoardStore::tasksChanged, view, [view, &store, id = task.id] {
            for (const Task& current : store.tasks()) {
                if (current.id == id) {
                    view->setTask(current);
                    return;
                }
            }
        });
        return view;
    };

    parts.cardReviewerPicker = [](AppState& app, BoardStore& store, const Task& task, QWidget* anchor,
                                  const QRect& capsule) {
        // The capsule arrives in screen coordinates and is moved into the anchor's: a corner at
        // (500, 300) with the anchor's origin at (480, 260) becomes (20, 40).
        if (anchor)
            CardReviewerPicker::open(app, store, task, anchor,
                                     QRect(anchor->mapFromGlobal(capsule.topLeft()), capsule.size()));
    };
}

} // namespace zelvane
