#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>

namespace zelvane::test {

// Every thread of Qt's global pool held busy, for as long as this lives or
// ten seconds at most. Painting that hands work to the pool (Qt's raster
// engine does for large fills) then waits until the hold ends; `waitedFor()`
// tells that it did: a hold that runs out of time was in someone's way.
class HeldThreadPool {
public:
    HeldThreadPool()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->waitForDone();
        m_count = pool->maxThreadCount();
        for (int i = 0; i < m_count; ++i) {
            pool->start([this] {
                m_held.release();
                if (!m_release.tryAcquire(1, 10'000))
                    m_ranOut = true;
                m_ended.release();
            });
        }
        m_held.acquire(m_count);
    }
    ~HeldThreadPool() { waitedFor(); }

    // Ends the hold; true when it ran out of time first.
    bool waitedFor()
    {
        if (!m_letGo) {
            m_letGo = true;
            m_release.release(m_count);
            m_ended.acquire(m_count);
        }
        return m_ranOut;
    }

private:
    int m_count = 0;
    bool m_letGo = false;
    std::atomic<bool> m_ranOut{false};
    QSemaphore m_held;
    QSemaphore m_release;
    QSemaphore m_ended;
};

} // namespace zelvane::test
