#pragma once

// Which addresses media (pictures and videos of other users' texts) may be
// fetched from. Only http and https; never this machine or the local network
// (loopback, private, link-local, unique-local, unspecified) unless the
// address is the service's own origin; never from https down to http on a
// redirect. A host name is held to the same rule through every address it
// resolves to, so the literal text of an address is only the first check.

#include <QHostAddress>
#include <QList>
#include <QUrl>

namespace zelvane::MediaAddress {

// Whether `url` may be fetched as far as its text tells: a web scheme, a host,
// and no literal internal address or "localhost" name unless it is the
// service's origin.
bool mayFetch(const QUrl& url, const QUrl& serviceOrigin);

// Whether a request to `url` may go to the addresses its host resolved to:
// at least one, and none internal unless `url` is the service's origin.
bool mayConnect(const QUrl& url, const QUrl& serviceOrigin, const QList<QHostAddress>& addresses);

// Loopback, private, carrier-grade NAT, link-local, unique-local,
// site-local or unspecified (IPv4-mapped IPv6 addresses by their IPv4 part).
bool isInternal(QHostAddress address);

bool sameOrigin(const QUrl& a, const QUrl& b);

// A redirect from https to anything else.
bool isDowngrade(const QUrl& from, const QUrl& to);

} // namespace zelvane::MediaAddress
