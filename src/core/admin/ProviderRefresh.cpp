#include "core/admin/ProviderRefresh.h"

#include "core/session/AppState.h"

namespace zelvane {

QCoro::Task<void> refreshProviders(AppState& app)
{
    co_await app.refreshGitHub();
    co_await app.refreshGitLab();
}

} // namespace zelvane
