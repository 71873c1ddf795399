#include "core/files/AttachmentUploadQueue.h"

#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"

#include <utility>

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
    // Taken now: the files go out in the name of whoever added them.
    const UploadEndpoints endpoints(m_api);
    for (PendingUpload& file : files)
        m_waiting.append(Job{store, boardId, taskId, std::move(file), context, done, endpoints});
    m_pending[taskId] += int(files.size());
    emit pendingChanged(taskId);
    startWaiting();
}

int AttachmentUploadQueue::cancelWaiting()
{
    const QList<Job> cancelled = std::exchange(m_waiting, {});
    for (const Job& job : cancelled) {
        forget(job);
        if (job.context && job.done)
            job.done(job.file, Tr::tr("Not sent: the session ended."));
        emit pendingChanged(job.taskId);
    }
    if (!cancelled.isEmpty())
        qCInfo(lcBoard).noquote() << "The session ended; attachments not sent:" << cancelled.size();
    return int(cancelled.size());
}

void AttachmentUploadQueue::startWaiting()
{
    while (m_sending < maxConcurrentUploads && !m_waiting.isEmpty()) {
        ++m_sending;
        m_requests.start(send(m_waiting.takeFirst()));
    }
}

QCoro::Task<void> AttachmentUploadQueue::send(Job job)
{
    const Requests::Ticket life = m_requests.ticket();
    std::optional<QString> failure;
    try {
        // Not settled: the file is sent to its end, and a failure is logged
        // even when nobody is left to show it.
        co_await job.files.addAttachment(job.taskId, job.file);
    } catch (...) {
        failure = Log::describe(std::current_exception());
    }
    if (!life.current()) {
        // The app is closing: nobody is left to show it.
        if (failure)
            qCWarning(lcBoard).noquote() << "Attaching" << job.file.name << "failed:" << *failure;
        co_return;
    }
    // The upload counts as finished once the board shows it; a board of a
    // session that has ended is nobody's to reload.
    if (!failure && job.files.session().current()) {
        if (BoardStore* board = boardOf(job))
            co_await m_requests.settle(board->refresh(false, false));
    }
    finish(job, std::move(failure));
}

void AttachmentUploadQueue::forget(const Job& job)
{
    if (--m_pending[job.taskId] <= 0)
        m_pending.remove(job.taskId);
}

void AttachmentUploadQueue::finish(const Job& job, std::optional<QString> failure)
{
    --m_sending;
    forget(job);
    if (job.context && job.done) {
        job.done(job.file, failure);
    } else if (failure) {
        const QString text = job.file.name + Tr::tr(" could not be attached: ") + *failure;
        BoardStore* board = job.files.session().current() ? boardOf(job) : nullptr;
        if (board)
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
