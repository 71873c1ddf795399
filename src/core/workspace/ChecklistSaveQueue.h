#pragma once

#include "core/async/Requests.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <optional>

namespace zelvane {

class BoardStore;

// Sends a task's checklist to the board store one list at a time. Every edit
// saves the whole list, merged onto the one the service holds by then (so a
// teammate's change since the view took its copy stays); while one list is
// on its way only the latest edit waits behind it, so saves never overtake
// each other and the edits made during one save cost one more write, not
// one each.
class ChecklistSaveQueue : public QObject {
    Q_OBJECT

public:
    explicit ChecklistSaveQueue(QObject* parent = nullptr);

    // Queues `list` as the checklist of `taskId`, made by the user from
    // `base` (the list as the view took it), and starts sending through
    // `store` unless a send runs; a list still waiting is replaced. The
    // queue's owner keeps the store alive: the queue reaches it only while
    // it is itself still there.
    void save(BoardStore& store, const QString& taskId, QJsonArray list, QJsonArray base);
    // A list is on its way, or waiting behind one.
    bool saving() const { return m_saving; }

signals:
    // A list is about to be sent; the board's copy from before it is older.
    void sending();
    // The service refused a list; what waited behind it was built on it and
    // is dropped too.
    void failed(const QString& description);
    // The last queued list was saved.
    void finished();
    // A list was saved as `sent` (the user's merged onto the service's);
    // `line` tells what the merge has to say (a teammate changed an entry
    // the user changed too), empty when nothing. The user's later edits
    // differ from `sent` by what they change next.
    void saved(const QJsonArray& sent, const QString& line);

private:
    QCoro::Task<void> run(BoardStore* store, QString taskId);
    void fail(const std::exception_ptr& error);

    std::optional<QJsonArray> m_waiting;
    // The list the waiting one was made from: the view's copy, or the last
    // list sent, whichever came later.
    QJsonArray m_base;
    bool m_saving = false;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
