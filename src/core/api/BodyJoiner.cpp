/*
 * Queues pieces under a mutex and appends them on a thread-pool task that ends when the queue runs
 * empty. Both add() and finish() start a task if none is running, and the one that finds the queue
 * empty after finish() delivers the body.
 */
#include "core/api/BodyJoiner.h"

#include "core/model/JsonDecoder.h"
#include "core/platform/AllocatorSetup.h"

#include <QMutexLocker>
#include <QThreadPool>
#include <algorithm>

namespace zelvane {

std::shared_ptr<BodyJoiner> BodyJoiner::create(qsizetype sizeHint)
{
    return std::shared_ptr<BodyJoiner>(new BodyJoiner(sizeHint));
}

void BodyJoiner::add(QByteArray piece)
{
    QMutexLocker lock(&m_mutex);
    m_waiting += piece.size();
    m_queue.append(std::move(piece));
    startWorkerLocked();
}

qsizetype BodyJoiner::waiting() const
{
    QMutexLocker lock(&m_mutex);
    return m_waiting;
}

QFuture<QByteArray> BodyJoiner::finish()
{
    QMutexLocker lock(&m_mutex);
    m_finishing = true;
    QFuture<QByteArray> future = m_promise.future();
    // Needed even with an empty queue: only drain() completes the promise.
    startWorkerLocked();
    return future;
}

void BodyJoiner::startWorkerLocked()
{
    if (m_working)
        return;
    m_working = true;
    // One worker at a time, so the pieces go in in order; it holds the
    // joiner until it is done.
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->drain(); });
}

void BodyJoiner::drain()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        if (m_queue.isEmpty()) {
            if (m_finishing) {
                m_finishing = false;
                m_promise.start();
                m_promise.addResult(std::exchange(m_body, QByteArray()));
                m_promise.finish();
            }
            // Cleared under the lock that saw the queue empty, so a later add() starts a new
            // worker and no piece is stranded.
            m_working = false;
            return;
        }
        QByteArray piece = m_queue.takeFirst();
        lock.unlock();
        append(piece);
        const qsizetype joined = piece.size();
        // Back to the allocator here, before the next piece is taken.
        piece = QByteArray();
        lock.relock();
        // Lowered only after the append, so waiting() still counts the piece being joined.
        m_waiting -= joined;
    }
}

void BodyJoiner::append(const QByteArray& piece)
{
    const qsizetype needed = m_body.size() + piece.size() + JsonReply::readPadding;
    if (needed > m_body.capacity()) {
        qsizetype capacity = std::max(needed, 2 * m_body.capacity());
        // A declared size that covers the need is reserved at once, sparing repeated moves.
        // Otherwise capacity doubles: 1000 with a need of 1500 asks for 2000.
        if (m_sizeHint + JsonReply::readPadding >= needed)
            capacity = m_sizeHint + JsonReply::readPadding;
        m_body.reserve(AllocatorSetup::largePageCapacity(capacity));
        AllocatorSetup::preferLargePages(m_body.constData(), m_body.capacity());
    }
    m_body.append(piece);
}

} // namespace zelvane
