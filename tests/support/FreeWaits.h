#pragma once

// Waits for a condition with the event loop running freely. QTRY_'s polling
// sleeps 10 ms between its passes over the queue, so a process that asks
// this one question after question over D-Bus (a screen reader reading the
// window, one object at a time) waits up to 10 ms for each answer: a walk of
// a screen took a dozen seconds, nearly all of them asleep. These answer
// each question as it comes.

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace zelvane {

// True once `done` holds, checked every 50 ms (as QTRY_ does) while the loop runs; false
// when `timeoutMs` passes first.
template <typename Done> bool waitFreely(Done done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

} // namespace zelvane

// QTRY_VERIFY and its kin, waiting freely.
#define ZELVANE_TRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                       \
    QVERIFY2(::zelvane::waitFreely([&] { return bool(expr); }, timeout), #expr)
#define ZELVANE_TRY_VERIFY(expr) ZELVANE_TRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define ZELVANE_TRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout)                                             \
    QVERIFY2(::zelvane::waitFreely([&] { return bool(expr); }, timeout), message)
