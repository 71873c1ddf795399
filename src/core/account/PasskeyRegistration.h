#pragma once

#include "core/account/Authenticator.h"
#include "core/account/PasskeyRecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zelvane::PasskeyRegistration {

// WebAuthn's client data for a registration: type "webauthn.create", the
// challenge re-encoded from its bytes, origin "https://" + the relying party.
QByteArray clientDataJSON(const QByteArray& challenge, const QString& rpId);

// The CBOR attestation object {"fmt", "attStmt", "authData"}.
QByteArray attestationObject(const CreatedCredential& credential);

// The friendly name as sent: spaces and tabs cut from both ends; none when
// nothing is left.
std::optional<QString> friendlyName(const QString& typed);

// The verification request body.
QJsonObject verifyBody(const QString& challenge, const QByteArray& credentialId, const QByteArray& clientData,
                       const QByteArray& attestation, const std::optional<QString>& name);

} // namespace zelvane::PasskeyRegistration
