#pragma once

// Drags with the real pointer (xdotool) under an X server, so QDrag::exec runs
// its real loop: a press at `from`, a short move to start the drag, a move to
// `to` and a release there. `whileOver` runs while the pointer rests over `to`
// (a picture of the window, say). True when xdotool ran through.

#include "FreeWaits.h"
#include "XEventBarrier.h"

#include <QPoint>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

namespace zelvane {

inline bool pointerDrag(const QPoint& from, const QPoint& to, const std::function<void()>& whileOver = {})
{
    const QString script =
        QStringLiteral("xdotool mousemove %1 %2 mousedown 1 sleep 0.3 mousemove %3 %4 sleep 0.3 "
                       "mousemove %5 %6 sleep 0.4 mousemove %5 %7 sleep 0.8 mouseup 1")
            .arg(from.x())
            .arg(from.y())
            .arg(from.x() + 12)
            .arg(from.y() + 4)
            .arg(to.x())
            .arg(to.y())
            .arg(to.y() + 1);
    QProcess xdotool;
    xdotool.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    QTimer timer;
    if (whileOver) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, whileOver);
        timer.start(1500);
    }
    // The drag's own loop runs inside this wait, from the first move on.
    if (!waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return false;
    }
    // The release (and the drop it makes) is handled before the caller looks.
    return realinput::waitForXEvents() && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

} // namespace zelvane
