#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace zelvane::RelyingParty {

// Whether a passkey may be made for `rpId` on behalf of the service at
// `service`: the id must be the service's host or a registrable parent
// domain of it (never a public suffix such as "com", never a single-label
// name), or "localhost" for a service on loopback. Checked against the
// public suffix list (libpsl). Returns why not, or none when allowed.
std::optional<QString> problem(const QString& rpId, const QUrl& service);

} // namespace zelvane::RelyingParty
