#include "core/files/AttachmentUploadQueue.h"

#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"

namespace zelvane {

AttachmentUploadQueue::AttachmentUploadQueue(APIClient& api, OpenBoard openBoard, QObject* parent)
    : QObject(parent), m_api(api), m_openBoard(std::move(openBoard))
{
}

AttachmentUploadQueue::~AttachmentUploadQueue() = default;

void AttachmentUploadQueue::add(const QString& boardId, BoardStore* store, const QString& taskId,
                                QList<PendingUpload> files, QObject* context, Done done)
{
    if (files.isEmpty())
        return;
    for (PendingUpload& file : files)
        m_waiting.append(Job{store, boardId, taskId, std::move(file), context, done});
    m_pending[taskId] += int(files.size());
    emit pendingChanged(taskId);
    startWaiting();
}

void AttachmentUploadQueue::startWaiting()
{
    while (m_sending < maxConcurrentUploads && !m_waiting.isEmpty()) {
        ++m_sending;
        m_requests.start(send(UploadEndpoints(m_api), m_waiting.takeFirst()));
    }
}

QCoro::Task<void> AttachmentUploadQueue::send(UploadEndpoints files, Job job)
{
    const Requests::Ticket life = m_requests.ticket();
    std::optional<QString> failure;
    try {
        // Not settled: the file is sent to its end, and a failure is logged
        // even when nobody is left to show it.
        co_await files.addAttachment(job.taskId, job.file);
    } catch (...) {
        failure = Log::describe(std::current_exception());
    }
    if (!life.current()) {
        // The app is closing: nobody is left to show it.
        if (failure)
            qCWarning(lcBoard).noquote() << "Attaching" << job.file.name << "failed:" << *failure;
        co_return;
    }
    // The upload counts as finished once the board shows it.
    if (!failure) {
        if (BoardStore* board = boardOf(job))
            co_await m_requests.settle(board->refresh(false, false));
    }
    finish(job, std::move(failure));
}

void AttachmentUploadQueue::finish(const Job& job, std::optional<QString> failure)
{
    --m_sending;
    if (--m_pending[job.taskId] <= 0)
        m_pending.remove(job.taskId);
    if (job.context && job.done) {
        job.done(job.file, failure);
    } else if (failure) {
        const QString text = job.file.name + Tr::tr(" could not be attached: ") + *failure;
        if (BoardStore* board = boardOf(job))
            board->setError(text);
        else
            qCWarning(lcBoard).noquote() << "After its board closed:" << text;
    }
    emit pendingChanged(job.taskId);
    startWaiting();
}

BoardStore* AttachmentUploadQueue::boardOf(const Job& job) const
{
    if (job.store)
        return job.store;
    BoardStore* open = m_openBoard ? m_openBoard() : nullptr;
    return open && open->boardId() == job.boardId ? open : nullptr;
}

} // namespace zelvane
