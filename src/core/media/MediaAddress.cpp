/*
 * Decides whether a media request may go out, in two stages. mayFetch judges the text of the
 * address before any lookup; mayConnect repeats that and then tests the addresses the host
 * resolved to. Both let the service's own origin through before the tests for internal targets, so
 * a service on a local network can still deliver its media.
 */
#include "core/media/MediaAddress.h"

namespace zelvane::MediaAddress {

namespace {

bool mediaIsWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int mediaDefaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

bool mediaIsLocalName(const QString& host)
{
    const QString lower = host.toLower();
    return lower == QLatin1String("localhost") || lower == QLatin1String("localhost.") ||
           lower.endsWith(QLatin1String(".localhost")) || lower.endsWith(QLatin1String(".localhost."));
}

} // namespace

bool isInternal(QHostAddress address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ip = address.toIPv4Address();
        const auto in = [ip](quint32 network, int bits) {
            return (ip >> (32 - bits)) == (network >> (32 - bits));
        };
        return in(0x00000000, 8) || in(0x0A000000, 8) || in(0x7F000000, 8) || in(0xA9FE0000, 16) ||
               in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10);
    }
    const Q_IPV6ADDR ip = address.toIPv6Address();
    const bool unspecified = address == QHostAddress(QHostAddress::AnyIPv6);
    return unspecified || address.isLoopback() || address.isLinkLocal() || (ip[0] & 0xFE) == 0xFC ||
           (ip[0] == 0xFE && (ip[1] & 0xC0) == 0xC0); // fc00::/7, fec0::/10
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(mediaDefaultPort(scheme)) == b.port(mediaDefaultPort(scheme));
}

bool isDowngrade(const QUrl& from, const QUrl& to)
{
    return from.scheme().toLower() == QLatin1String("https") &&
           to.scheme().toLower() != QLatin1String("https");
}

bool mayFetch(const QUrl& url, const QUrl& serviceOrigin)
{
    if (!url.isValid() || !mediaIsWebScheme(url.scheme().toLower()) || url.host().isEmpty())
        return false;
    if (sameOrigin(url, serviceOrigin))
        return true;
    if (mediaIsLocalName(url.host()))
        return false;
    QHostAddress literal;
    // A host name does not parse as an address and passes here; its resolved addresses are left to
    // mayConnect.
    return !literal.setAddress(url.host()) || !isInternal(literal);
}

bool mayConnect(const QUrl& url, const QUrl& serviceOrigin, const QList<QHostAddress>& addresses)
{
    if (addresses.isEmpty() || !mayFetch(url, serviceOrigin))
        return false;
    if (sameOrigin(url, serviceOrigin))
        return true;
    for (const QHostAddress& address : addresses) {
        // One internal or null address refuses the whole host, even beside public ones.
        if (address.isNull() || isInternal(address))
            return false;
    }
    return true;
}

} // namespace zelvane::MediaAddress
