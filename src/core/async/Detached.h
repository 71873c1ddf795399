#pragma once

#include "core/logging/Log.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace zelvane {

// Ends a coroutine whose owner is gone or has begun a new era before it
// resumes into it (see Requests). Not an error: runners take it quietly.
struct RequestDropped {};

using DetachedErrorHandler = std::function<void(const std::exception_ptr&)>;

namespace Detached {
// Starts the task and lets it go: the one place that may drop a task
// (scripts/check-discarded-tasks.py checks every other file).
void start(QPointer<QObject> context, QCoro::Task<void> task, DetachedErrorHandler onError,
           const QLoggingCategory& category);
} // namespace Detached

// Runs a task that nobody awaits (a menu action, a button's request) to its
// end. An error it throws goes to `onError` while `context` still exists, and
// is logged under `category` otherwise (no handler given, or the context is
// gone), so nothing escapes into the event loop and nothing is dropped
// unseen. The context only decides where errors go: a task that resumes into
// an object settles its awaits through that object's Requests.
inline void runDetached(QObject* context, QCoro::Task<void> task, DetachedErrorHandler onError = {},
                        const QLoggingCategory& category = lcUi())
{
    Detached::start(QPointer<QObject>(context), std::move(task), std::move(onError), category);
}

template <typename T>
void runDetached(QObject* context, QCoro::Task<T> task, DetachedErrorHandler onError = {},
                 const QLoggingCategory& category = lcUi())
{
    auto discard = [](QCoro::Task<T> inner) -> QCoro::Task<void> { co_await std::move(inner); };
    runDetached(context, discard(std::move(task)), std::move(onError), category);
}

} // namespace zelvane
