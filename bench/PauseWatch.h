#pragma once

// What the benchmarks of the GUI thread's pauses share: the event loop run
// for a while, a watch of the longest gap between its ticks, and the
// process's resident memory.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace zelvane::bench {

// The event loop as the app runs it, for `ms` milliseconds.
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ticks every millisecond on the GUI thread and keeps the longest gap. Each
// tick allocates as painting does: a block too large for the thread's own
// cache, which takes the allocator's lock. The thread gives up its CPU inside
// that allocation only when it waits for the lock (being preempted on a busy
// machine is not giving it up), so those waits are counted apart, and apart
// again while no reload runs: a wait then is memory going back.
class PauseWatch {
public:
    PauseWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start(1);
    }
    void setBetweenReloads(bool between) { m_between = between; }

    double longestMs() const { return double(m_longestNs) / 1e6; }
    int pausesOver16ms() const { return m_over16; }
    int lockWaitsBetweenReloads() const { return m_waitsBetween; }
    double longestLockWaitBetweenReloadsMs() const { return double(m_longestWaitBetweenNs) / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        if (now - m_lastNs > 16'000'000)
            ++m_over16;
        const long switchesBefore = voluntarySwitches();
        QByteArray scratch(16 * 1024, Qt::Uninitialized);
        benchmark::DoNotOptimize(scratch.data());
        m_lastNs = m_clock.nsecsElapsed();
        if (m_between && voluntarySwitches() != switchesBefore) {
            ++m_waitsBetween;
            m_longestWaitBetweenNs = std::max(m_longestWaitBetweenNs, m_lastNs - now);
        }
    }

    static long voluntarySwitches()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_between = false;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    int m_over16 = 0;
    int m_waitsBetween = 0;
    qint64 m_longestWaitBetweenNs = 0;
};

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
inline double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(key + ':')))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace zelvane::bench
