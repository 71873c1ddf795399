/*
 * Runs the two provider refreshes in turn.
 */
#include "core/admin/ProviderRefresh.h"

#include "core/session/AppState.h"

#include <QPointer>

namespace zelvane {

QCoro::Task<void> refreshProviders(AppState& app)
{
    // The state can be destroyed during the first await; the pointer then reads null.
    const QPointer<AppState> state(&app);
    co_await app.refreshGitHub();
    if (state)
        co_await state->refreshGitLab();
}

} // namespace zelvane
