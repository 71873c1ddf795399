#pragma once

// Real input under an X server (xdotool): the pointer moves, presses and
// releases, and keys go to whichever window has the X input focus, exactly as
// a person's hands would. Unlike QTest's synthesized events nothing is sent
// to a chosen widget: Qt finds the receiver itself, so focus changes, popups,
// event filters and outside-click handlers all take part.
//
// Each call runs xdotool while the event loop goes on, then waits until the
// window has handled what arrived. True when xdotool ran through.

#include "FreeWaits.h"
#include "XEventBarrier.h"

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The start of every suite that drives real input: skipped off X (ctest runs
// them under Xvfb), failed where xdotool is missing.
#define ZELVANE_REQUIRE_REAL_INPUT()                                                                         \
    do {                                                                                                     \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                                         \
            QSKIP("needs an X server: ctest runs this under Xvfb");                                          \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())                             \
            QFAIL("xdotool is missing (scripts/deps.sh installs it)");                                       \
    } while (false)

namespace zelvane::realinput {

// Runs `xdotool args…` and keeps the event loop going until it ends.
inline bool xdotool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // What the X server sent on xdotool's behalf reaches the window and is
    // handled before the caller looks.
    return waitForXEvents() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline QStringList pointAt(QPoint global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

// A point of `widget` (its own coordinates) on the screen.
inline QPoint onScreen(const QWidget* widget, QPoint local)
{
    return widget->mapToGlobal(local);
}
inline QPoint centreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

inline bool moveTo(QPoint global)
{
    return xdotool(pointAt(global));
}

inline bool click(QPoint global, int button = 1)
{
    return xdotool(pointAt(global) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.05"),
                                                 QStringLiteral("click"), QString::number(button)});
}

inline bool doubleClick(QPoint global)
{
    return xdotool(pointAt(global) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.05"),
                                                 QStringLiteral("click"), QStringLiteral("--repeat"),
                                                 QStringLiteral("2"), QStringLiteral("--delay"),
                                                 QStringLiteral("80"), QStringLiteral("1")});
}

// Presses at `from`, drags to `to` and releases, in small steps.
inline bool dragSelect(QPoint from, QPoint to)
{
    return xdotool(pointAt(from) +
                   QStringList{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                               QStringLiteral("0.1")} +
                   pointAt((from + to) / 2) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.1")} +
                   pointAt(to) +
                   QStringList{QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mouseup"),
                               QStringLiteral("1")});
}

// Types `text` into the focused window, one key at a time.
inline bool type(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// Presses keys by their X names: "ctrl+f", "Escape", "Return", "alt+f".
inline bool keys(const QStringList& combos)
{
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
                   combos);
}
inline bool key(const QString& combo)
{
    return keys({combo});
}

} // namespace zelvane::realinput
