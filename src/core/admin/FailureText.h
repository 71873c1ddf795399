#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>

namespace zelvane {

// The text a sheet or page shows for a failed request: an APIError's
// description; a reply the caller decoded itself reads as the client's
// "Unexpected response: …"; anything else as a generic failure.
QString failureText(const std::exception_ptr& failure);

// Runs the request to its end: none when it succeeded, else its failure's
// text. Never throws; a result the request returns is not needed.
template <typename T> QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<T> request)
{
    std::optional<QString> failure;
    try {
        co_await std::move(request);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    co_return failure;
}

} // namespace zelvane
