#pragma once

#include <QCoroTask>

namespace zelvane {

class AppState;

// Refreshes the GitHub connection and then, once that has finished, the
// GitLab one; never in parallel, and neither fails. A state that goes away
// meanwhile is left alone.
QCoro::Task<void> refreshProviders(AppState& app);

} // namespace zelvane
