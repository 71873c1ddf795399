/*
 * Wraps a task nobody awaits in a coroutine that catches what it throws: a dropped request ends
 * quietly, and other errors go to the handler, or to the log when no handler can take them.
 */
#include "core/async/Detached.h"

namespace zelvane {

namespace {

QCoro::Task<void> run(QPointer<QObject> context, QCoro::Task<void> task, DetachedErrorHandler onError,
                      const QLoggingCategory& category)
{
    // Read before the await: afterwards a null pointer alone could not tell a context never given
    // from one destroyed meanwhile, and only the latter keeps the handler from running.
    const bool bound = !context.isNull();
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (const RequestDropped&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (onError && (!bound || context)) {
        try {
            onError(failure);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    qCWarning(category).noquote() << "A background task failed:" << Log::describe(failure);
}

} // namespace

void Detached::start(QPointer<QObject> context, QCoro::Task<void> task, DetachedErrorHandler onError,
                     const QLoggingCategory& category)
{
    // The one place that lets a task go: run() catches all it throws.
    static_cast<void>(run(std::move(context), std::move(task), std::move(onError), category));
}

} // namespace zelvane
