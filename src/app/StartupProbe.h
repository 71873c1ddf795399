#pragma once

class QWidget;

namespace zelvane {

// For measuring start-up from outside: with ZELVANE_STARTUP_PROBE set, the
// program writes "painted" to standard output once `window` has finished its
// first paint, and quits. Without it, nothing happens.
namespace StartupProbe {

bool enabled();
void watch(QWidget* window);

} // namespace StartupProbe

} // namespace zelvane
