#pragma once

// Waits for a condition with the event loop running freely. Qt Test's own
// waits (QTRY_*, QTest::qWait, QTest::qWaitFor) pass over the event queue
// and then sleep 10 ms, again and again: every step of a chain of events (a
// request, its reply, the next request; a screen reader asking this process
// one object after another over D-Bus) waited for the next pass, and most of
// a suite's time went asleep. These look at the condition after each pass
// of the event loop, and sleep only until the next event arrives.
//
// Every suite includes this through TestMain.h, which puts QTRY_* on it;
// a wait written by hand is `waitFor(condition, timeout)`.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace zelvane {

// True once `done` holds; false when `timeoutMs` passes first. As
// QTest::qWaitFor, it runs what is queued before it looks, and deletes
// objects deleted later on the way. It blocks in the event dispatcher, not in
// a QEventLoop of its own: once anything has called QCoreApplication::quit()
// (a suite that tries the Quit command) every new QEventLoop returns at once.
template <typename Done> bool waitFor(Done done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // so that a condition no event announces is seen within 50 ms
    wake.start(50);
    QCoreApplication::processEvents();
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

namespace detail {
// How long QTRY_* waited (for Qt Test's message when it times out). As
// Qt's, it runs nothing when the condition already holds.
template <typename Done> int tryWait(Done done, int timeoutMs)
{
    if (done())
        return 0;
    QElapsedTimer clock;
    clock.start();
    (void)waitFor(done, timeoutMs);
    return int(clock.elapsed());
}
} // namespace detail

} // namespace zelvane

// Qt Test's QTRY_* loop, on waitFor: the same condition, timeout and
// "would pass with a longer timeout" message, without its sleeps.
#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                             \
    [[maybe_unused]] const int qt_test_i = ::zelvane::detail::tryWait(                                       \
        [&] { return bool(expr) || (QTest::runningTest() && QTest::currentTestFailed()); }, timeoutValue);
