#include "core/task/ReviewerSaveQueue.h"

#include "core/async/Detached.h"
#include "core/board/BoardStore.h"
#include "core/task/ReviewerRules.h"

#include <QCoroTask>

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
    return *new ReviewerSaveQueue(store);
}

void ReviewerSaveQueue::enqueue(const Task& task, const QString& memberId, bool on, QObject* context,
                                Done done)
{
    const QString taskId = task.id;
    const bool idle = !m_jobs.contains(taskId);
    m_jobs[taskId].append(Job{task, memberId, on, context, std::move(done)});
    if (idle)
        run(taskId);
}

void ReviewerSaveQueue::run(QString taskId)
{
    // Not awaited by anybody: everything is caught here.
    runDetached(this, [](QPointer<ReviewerSaveQueue> self, QString taskId) -> QCoro::Task<void> {
        while (self && !self->m_jobs.value(taskId).isEmpty()) {
            const Job job = self->m_jobs[taskId].first();
            const QStringList reviewers = ReviewerRules::switched(
                ReviewerRules::liveTask(self->m_store, job.fallback).reviewerIds(), job.memberId, job.on);
            std::optional<APIError> failure;
            try {
                co_await self->m_store.updateReviewers(taskId, reviewers);
            } catch (const APIError& error) {
                failure = error;
            } catch (const std::exception& error) {
                failure = APIError::decoding(QString::fromUtf8(error.what()));
            }
            if (!self)
                co_return; // the store is gone, and its controls with it
            self->m_jobs[taskId].removeFirst();
            if (self->m_jobs[taskId].isEmpty())
                self->m_jobs.remove(taskId);
            if (job.context && job.done)
                job.done(failure);
        }
    }(this, std::move(taskId)), {}, lcBoard());
}

} // namespace zelvane
