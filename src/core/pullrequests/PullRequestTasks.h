#pragma once

#include <QCoroTask>

namespace zelvane {

// Lets a coroutine of the pull-request screens run on by itself. Each one
// catches its own service errors and looks through a QPointer before it
// touches its screen, which may be gone by the time a reply comes.
inline void detachTask(QCoro::Task<void> task)
{
    [](QCoro::Task<void> t) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            // A failure nobody is left to be shown; the screens catch theirs.
        }
    }(std::move(task));
}

} // namespace zelvane
