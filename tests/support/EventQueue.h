#pragma once

// Waits for the event loop to reach what is queued now: for a check that
// something did NOT happen in reply to what the test just did, the later
// positive event is a marker posted behind it.

#include "FreeWaits.h"
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>

namespace zelvane {

// True once everything posted before the call (queued calls, signals across
// queued connections, zero timers) has run, and objects deleted later by
// then are gone.
inline bool drainEventQueue(int timeoutMs = 5000)
{
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    const bool drained = waitFor([&] { return *reached; }, timeoutMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return drained;
}

// For a check that a timed loop did NOT go on: its next pass would be due
// within one pause of the pass before, which the test has seen, so a timer
// set now fires after that pass would have gone out (twice the pause, as the
// loop's own timer may be a few percent late). The caller then settles what is on
// its way.
inline bool pauseGoesBy(std::chrono::milliseconds pause)
{
    QTimer due;
    due.setSingleShot(true);
    due.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&due, &QTimer::timeout);
    due.start(pause * 2);
    return fired.wait(int(pause.count()) * 2 + 5000);
}

} // namespace zelvane
