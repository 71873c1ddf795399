#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace zelvane {

// The one error type of every service call; thrown by APIClient and caught by
// the callers, who show it through Log::describe.
class APIError : public std::exception {
public:
    enum class Kind { server, network, decoding, unauthorized };

    static APIError server(int status, QString message, std::optional<QString> code = std::nullopt);
    // `transportDescription` is the network library's own text for the failure.
    static APIError network(QString transportDescription);
    // A `network` error for a request that outran its time: no byte for the
    // idle time-out, or a read past its overall deadline.
    static APIError timedOut();
    // A `network` error for a connection that closed before the reply.
    static APIError connectionClosed();
    static APIError decoding(QString text);
    static APIError unauthorized();

    Kind kind() const { return m_kind; }
    // The HTTP status of a `server` error, 0 otherwise.
    int status() const { return m_status; }
    // The service's message (server), the transport's text (network) or the
    // decoding text (decoding).
    const QString& message() const { return m_message; }
    // The service's machine-readable code of a `server` error.
    const std::optional<QString>& code() const { return m_code; }

    // The text shown to the user.
    QString description() const;
    const char* what() const noexcept override { return "APIError"; }

private:
    APIError(Kind kind, int status, QString message, std::optional<QString> code)
        : m_kind(kind), m_status(status), m_message(std::move(message)), m_code(std::move(code))
    {
    }
    Kind m_kind;
    int m_status = 0;
    QString m_message;
    std::optional<QString> m_code;
};

} // namespace zelvane
