/*
 * Picks the route for saving a task's link: the board store while it exists, otherwise a
 * PullRequestService made for this one call.
 */
#include "core/pullrequests/SaveTaskLink.h"

#include "core/board/BoardStore.h"
#include "core/pullrequests/PullRequestService.h"

#include <QJsonObject>

namespace zelvane {

QCoro::Task<void> saveTaskLink(SessionClient api, QPointer<BoardStore> store, QString taskId, QString address)
{
    // The store is looked up once, before suspending, and not touched after the await.
    if (BoardStore* target = store.data()) {
        QJsonObject fields;
        fields.insert(QStringLiteral("prUrl"), address);
        co_await target->updateTask(taskId, fields);
        co_return;
    }
    PullRequestService service(api);
    co_await service.linkTask(taskId, address);
}

} // namespace zelvane
