#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace zelvane {

class SessionClient;
class BoardStore;

// Saves `address` as the linked request of the task `taskId`. While the
// board's store exists the save is one of its writes, and the board reloads
// after it; once the store is gone (another board was opened meanwhile) the
// save goes straight to the service, so a link the user asked for is saved
// either way and never reported as saved when it was not. Throws APIError.
QCoro::Task<void> saveTaskLink(SessionClient api, QPointer<BoardStore> store, QString taskId,
                               QString address);

} // namespace zelvane
