#include "core/api/SessionClient.h"

namespace zelvane {

APIClient& SessionClient::checked() const
{
    // Said as an expired session: to whoever is left to hear it, that is
    // what happened, and the callers already treat it as the sign-out's
    // business rather than an error of their own.
    if (!current())
        throw APIError::unauthorized();
    return *m_api;
}

QCoro::Task<QByteArray> SessionClient::sendJSON(QString path, QByteArray method, QJsonObject body) const
{
    APIClient& api = checked();
    co_return co_await api.sendJSON(std::move(path), std::move(method), std::move(body));
}

QCoro::Task<void> SessionClient::deleteRequest(QString path, APIClient::Query query) const
{
    APIClient& api = checked();
    co_await api.deleteRequest(std::move(path), std::move(query));
}

} // namespace zelvane
