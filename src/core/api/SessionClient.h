#pragma once

#include "core/api/APIClient.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zelvane {

// The service client as the work of one session sees it. Work that can
// outlive the moment it began (a board's store and its loops, a queued file,
// a batch of uploads, a write of several requests, a wait for a security key)
// holds one taken when it began, and sends every request through it. While
// that session lasts a request goes out as through the client; once it has
// ended (a sign-out, an expired session, anyone's next sign-in) each request
// is refused before anything is sent, with APIError::unauthorized. So no
// request of one user's work ever carries another session's token.
//
// Made from the client, it belongs to the session signed in at that moment,
// known by its token (every sign-in brings a new one); a function that takes
// a SessionClient binds the call to its caller's session.
class SessionClient {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): binding at the call is the point.
    SessionClient(APIClient& api) : m_api(&api), m_token(api.sessionToken()) {}

    // Whether the session this work belongs to is still the one signed in.
    bool current() const { return m_api->sessionToken() == m_token; }
    APIClient& client() const { return *m_api; }

    // The client's calls, refused once the session has ended. The check and
    // the request's making happen together, before the first suspension.
    template <typename T> QCoro::Task<T> get(QString path, APIClient::Query query = {}) const
    {
        APIClient& api = checked();
        co_return co_await api.get<T>(std::move(path), std::move(query));
    }
    QCoro::Task<QByteArray> sendJSON(QString path, QByteArray method, QJsonObject body) const;
    template <typename T> QCoro::Task<T> sendJSON(QString path, QByteArray method, QJsonObject body) const
    {
        APIClient& api = checked();
        co_return co_await api.sendJSON<T>(std::move(path), std::move(method), std::move(body));
    }
    QCoro::Task<void> deleteRequest(QString path, APIClient::Query query = {}) const;
    template <typename T>
    QCoro::Task<T> upload(QString path, QString field, QString filename, QString mimeType,
                          QByteArray data) const
    {
        APIClient& api = checked();
        co_return co_await api.upload<T>(std::move(path), std::move(field), std::move(filename),
                                         std::move(mimeType), std::move(data));
    }

private:
    // The client while the session lasts; throws APIError::unauthorized after.
    APIClient& checked() const;

    APIClient* m_api;
    std::optional<QString> m_token;
};

} // namespace zelvane
