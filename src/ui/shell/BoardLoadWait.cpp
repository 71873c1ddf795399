/*
 * Keeps one callback until the active store has finished its first load, by a sync or an error.
 * Changes of store and of its loading state both lead back to check(), which waits again or runs
 * it.
 */
#include "ui/shell/BoardLoadWait.h"

#include "core/board/BoardStore.h"
#include "core/session/AppState.h"

#include <QCoreApplication>
#include <QEvent>

namespace zelvane {

BoardLoadWait::BoardLoadWait(AppState& app, QObject* parent) : QObject(parent), m_app(app)
{
    // Queued, as the store's own signal: the board screen follows the open
    // board on the same signal first.
    connect(&app, &AppState::activeStoreChanged, this, &BoardLoadWait::check, Qt::QueuedConnection);
}

void BoardLoadWait::whenLoaded(std::function<void()> then)
{
    m_then = std::move(then);
    check();
}

void BoardLoadWait::check()
{
    disconnect(m_storeLoad);
    if (!m_then)
        return;
    BoardStore* store = m_app.activeStore();
    if (!store || store->isLoading() || (!store->lastSyncedAt() && !store->error())) {
        // With no store there is nothing to follow: activeStoreChanged calls again.
        if (store)
            m_storeLoad = connect(store, &BoardStore::isLoadingChanged, this, &BoardLoadWait::check,
                                  Qt::QueuedConnection);
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Emptied before the call, so the callback can itself ask for another wait.
    std::exchange(m_then, {})();
}

} // namespace zelvane
