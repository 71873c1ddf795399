/*
 * Ties the window's first paint to a printed marker and the end of the event loop.
 */
#include "StartupProbe.h"

#include "ui/kit/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QWidget>
#include <cstdio>

namespace zelvane {

bool StartupProbe::enabled()
{
    return qEnvironmentVariableIsSet("ZELVANE_STARTUP_PROBE");
}

void StartupProbe::watch(QWidget* window)
{
    if (!enabled())
        return;
    AfterFirstPaint::run(window, window, [] {
        std::fputs("painted\n", stdout);
        // Piped output is block-buffered: unflushed, the line could reach its reader only at exit.
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace zelvane
