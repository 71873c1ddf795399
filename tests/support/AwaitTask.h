/*
 * The caller's task is wrapped in a second coroutine, runInto(), which stores the outcome in
 * locals of awaitTask(), sets `done` and quits the loop. awaitTask() then returns the value or
 * rethrows. Those locals are held by reference, so awaitTask() must not return before the wrapper
 * has finished; a timeout therefore ends the process through qFatal.
 */
#pragma once

// Runs a coroutine to its end in a nested event loop and hands back its result
// or rethrows its exception (QCoro::waitFor drops exceptions and then waits
// forever).

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <optional>
#include <stdexcept>

namespace zelvane {

namespace detail {
template <typename T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error,
                          bool& done, QEventLoop& loop)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<void> runInto(QCoro::Task<void> task, std::exception_ptr& error, bool& done,
                                 QEventLoop& loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
} // namespace detail

template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 120'000)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    std::optional<T> result;
    [[maybe_unused]] auto runner = detail::runInto(std::move(task), result, error, done, loop);
    // A task that finishes without suspending has already called quit(), which does nothing to a
    // loop not yet running; exec() would then sit until the timeout.
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        qFatal("awaitTask: the task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    // Holds a value here: without an error, runInto() has filled it.
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<void> task, int timeoutMs = 120'000)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    [[maybe_unused]] auto runner = detail::runInto(std::move(task), error, done, loop);
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        qFatal("awaitTask: the task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

} // namespace zelvane
