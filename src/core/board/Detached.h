#pragma once

#include <QCoroTask>

namespace zelvane {

// Runs a board operation that nobody waits for. The store's operations report
// their outcome through the store (tasks, columns, error) and the app
// state's through its own fields; anything that still escapes is dropped
// here, because an exception that leaves an unawaited task is lost anyway.
inline void startDetached(QCoro::Task<void> task)
{
    [](QCoro::Task<void> t) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            // Reported by the operation itself (see above).
        }
    }(std::move(task));
}

} // namespace zelvane
