#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <memory>

namespace zelvane {

// Joins the pieces of a large reply into one buffer on a worker thread, in
// the order they came.
//
// Writing a large body into a new buffer touches every one of its pages for
// the first time, and each first touch is a page fault: on the GUI thread a
// 100 MB reply held it for seconds. The pieces are Qt's own, made by its
// network thread in memory it reuses, and each goes back as soon as it is
// joined, so the pieces waiting stay few (the reader waits while many do).
class BodyJoiner : public std::enable_shared_from_this<BodyJoiner> {
public:
    // `sizeHint`: the size the reply declares, or 0.
    static std::shared_ptr<BodyJoiner> create(qsizetype sizeHint);

    // Adds the next piece; a worker joins it.
    void add(QByteArray piece);
    // Bytes added but not joined yet.
    qsizetype waiting() const;
    // The body, once every piece added is joined. Its buffer has room past
    // its end for the padding the JSON reader reads. Add nothing after.
    QFuture<QByteArray> finish();

private:
    explicit BodyJoiner(qsizetype sizeHint) : m_sizeHint(sizeHint) {}
    void startWorkerLocked();
    void drain();
    void append(const QByteArray& piece);

    mutable QMutex m_mutex;
    // Guarded by m_mutex.
    QByteArrayList m_queue;
    qsizetype m_waiting = 0;
    bool m_working = false;
    bool m_finishing = false;
    QPromise<QByteArray> m_promise;
    // Only the one worker running touches these.
    const qsizetype m_sizeHint;
    QByteArray m_body;
};

} // namespace zelvane
