#include "ui/task/TaskPanels.h"

#include "core/board/BoardStore.h"
#include "ui/shell/ContentPlaceholder.h"
#include "ui/shell/ContentViewParts.h"
#include "ui/task/TaskDetailView.h"

namespace zelvane {

void installTaskPanels(ContentViewParts& parts)
{
    parts.taskDetail = [](AppState& app, const EditTaskRequest& request,
                          ContentViewParts::Close onClose) -> QWidget* {
        if (!request.store) {
            return new ContentPlaceholder(QStringLiteral("Edit Task"),
                                          QStringLiteral("This task's board is no longer open."),
                                          QStringLiteral("Close"), onClose);
        }
        return new TaskDetailView(app, *request.store, request.task, onClose);
    };
}

} // namespace zelvane
