/*
 * Builds service-call errors through named factories, the constructor being private, so only a
 * server error carries a status or code, and turns each kind into the user's text.
 */
#include "core/api/APIError.h"

#include "core/platform/Tr.h"

namespace zelvane {

APIError APIError::server(int status, QString message, std::optional<QString> code)
{
    return APIError(Kind::server, status, std::move(message), std::move(code));
}

APIError APIError::network(QString transportDescription)
{
    return APIError(Kind::network, 0, std::move(transportDescription), std::nullopt);
}

APIError APIError::timedOut()
{
    // Callers see Kind::network here, so description() gives "Network error: The request timed
    // out."
    return network(Tr::tr("The request timed out."));
}

APIError APIError::connectionClosed()
{
    // Qt's own words for a connection closed before the reply.
    return network(Tr::tr("Connection closed"));
}

APIError APIError::decoding(QString text)
{
    return APIError(Kind::decoding, 0, std::move(text), std::nullopt);
}

APIError APIError::unauthorized()
{
    return APIError(Kind::unauthorized, 0, QString(), std::nullopt);
}

QString APIError::description() const
{
    switch (m_kind) {
    case Kind::server:
        // Shown without a prefix, unlike the network and decoding texts.
        return m_message;
    case Kind::network:
        return Tr::tr("Network error: ") + m_message;
    case Kind::decoding:
        return Tr::tr("Unexpected response: ") + m_message;
    case Kind::unauthorized:
        return Tr::tr("Your session has expired. Please sign in again.");
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn about
    // an unhandled new Kind.
    return m_message;
}

} // namespace zelvane
