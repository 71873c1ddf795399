/*
 * Saves reviewer switches in coroutines, taking the jobs of one task in the order they were
 * queued. enqueue() adds a job to m_jobs and starts a run only when the task had no entry there;
 * run() works from the front until the task's list is empty. An entry in m_jobs thus marks the
 * task as busy, for enqueue() and isBusy() alike.
 */
#include "core/task/ReviewerSaveQueue.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/task/ReviewerRules.h"

#include <QCoroTask>
#include <QJsonArray>

namespace zelvane {

ReviewerSaveQueue::ReviewerSaveQueue(BoardStore& store) : QObject(&store), m_store(store)
{
    setObjectName(QStringLiteral("reviewerSaveQueue"));
}

ReviewerSaveQueue& ReviewerSaveQueue::of(BoardStore& store)
{
    if (auto* queue = store.findChild<ReviewerSaveQueue*>(QStringLiteral("reviewerSaveQueue"),
                                                          Qt::FindDirectChildrenOnly))
        return *queue;
    // The constructor makes the queue a child of the store under the name searched for above, so
    // the next call finds this one and the store deletes it.
    return *new ReviewerSaveQueue(store);
}

void ReviewerSaveQueue::enqueue(const Task& task, const QString& memberId, bool on, QObject* context,
                                Done done)
{
    const QString taskId = task.id;
    // Has to be read before the append, which creates the entry.
    const bool idle = !m_jobs.contains(taskId);
    m_jobs[taskId].append(Job{task, memberId, on, context, std::move(done)});
    if (idle)
        m_requests.start(run(taskId));
}

QCoro::Task<void> ReviewerSaveQueue::run(QString taskId)
{
    // The queue is the store's child: once the store is gone, so are its
    // controls, and the settled await ends the run.
    while (!m_jobs.value(taskId).isEmpty()) {
        // A copy, because enqueue() can change the list and the hash while this run is suspended.
        // The job itself stays listed until its save has ended, so the task still reads as busy.
        const Job job = m_jobs[taskId].first();
        const QString key = QStringLiteral("reviewers");
        const QStringList before = ReviewerRules::liveTask(m_store, job.fallback).reviewerIds();
        const QStringList reviewers = ReviewerRules::switched(before, job.memberId, job.on);
        std::optional<QString> failure;
        QString note;
        try {
            // (Built apart: GCC 12 cannot take a braced list inside a co_await.)
            QJsonObject mine, base;
            mine.insert(key, QJsonArray::fromStringList(reviewers));
            base.insert(key, QJsonArray::fromStringList(before));
            const TaskListMerge merged =
                co_await m_requests.settle(m_store.mergeTaskLists(taskId, std::move(mine), std::move(base)));
            QStringList sent;
            for (const QJsonValue& id : merged.fields().value(key).toArray())
                sent.append(id.toString());
            co_await m_requests.settle(m_store.updateReviewers(taskId, sent));
            note = merged.line();
        } catch (const std::exception&) {
            failure = Log::describe(std::current_exception());
        }
        // Reached after a failure too, so one failed save does not hold up the next. An emptied
        // list must leave the hash, as its mere presence would read as busy and keep enqueue()
        // from starting a run.
        m_jobs[taskId].removeFirst();
        if (m_jobs[taskId].isEmpty())
            m_jobs.remove(taskId);
        if (job.context && job.done)
            job.done(failure, note);
    }
}

} // namespace zelvane
