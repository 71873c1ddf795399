#pragma once

#include "core/async/Requests.h"
#include "core/model/Task.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zelvane {

class BoardStore;

// Runs the reviewer saves of one board's tasks one after another per task.
// Each save switches one member on or off and is worked out when its turn
// comes, merged onto the task's list as the service then holds it, so two
// quick changes never undo each other, whichever control they came from,
// nor a teammate's; ids of those who left the board are left out. One queue per store, made on first use and
// owned by the store.
class ReviewerSaveQueue : public QObject {
    Q_OBJECT

public:
    // Runs with the failure's text, or none after success, and what the
    // merge onto the service's list has to tell (empty: nothing); only while
    // `context` lives.
    using Done = std::function<void(std::optional<QString> failure, QString note)>;

    static ReviewerSaveQueue& of(BoardStore& store);

    // `task` is the control's copy, used only when the store no longer has the task.
    void enqueue(const Task& task, const QString& memberId, bool on, QObject* context, Done done);

    // Whether a save of the task is queued or running.
    bool isBusy(const QString& taskId) const { return m_jobs.contains(taskId); }

private:
    struct Job {
        Task fallback;
        QString memberId;
        bool on = false;
        QPointer<QObject> context;
        Done done;
    };

    explicit ReviewerSaveQueue(BoardStore& store);
    // Runs the task's saves until none is left.
    QCoro::Task<void> run(QString taskId);

    BoardStore& m_store;
    QHash<QString, QList<Job>> m_jobs;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
