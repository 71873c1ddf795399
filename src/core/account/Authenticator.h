#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace zelvane {

// What a security key is asked to create, and what it gives back: enough to
// build WebAuthn's attestation object.
struct CredentialRequest {
    QString rpId;
    QByteArray clientDataHash; // SHA-256 of the client data JSON
    QString userName;
    QByteArray userId;
};

struct CreatedCredential {
    QByteArray credentialId;
    QByteArray authData;  // the authenticator data bytes
    QString format;       // the attestation format, e.g. "packed"
    QByteArray attStmt;   // the attestation statement, CBOR-encoded
};

// Why a key did not create a credential.
struct AuthenticatorError {
    enum class Kind { noDevice, pinRequired, pinInvalid, cancelled, failed };
    Kind kind;
    int code = 0; // the device library's code, for `failed`
};

// A FIDO2 authenticator: a security key through libfido2, or a software one
// in tests. Operations throw AuthenticatorError.
class Authenticator {
public:
    virtual ~Authenticator() = default;

    // Whether a key is there to ask.
    virtual bool isAvailable() = 0;
    // Creates a P-256 credential; `pin` when the key asked for one. The PIN
    // bytes are the caller's, wiped by it after the call.
    virtual QCoro::Task<CreatedCredential> makeCredential(CredentialRequest request,
                                                          std::optional<QByteArray> pin) = 0;
    // Stops a request that waits for a touch; it then throws `cancelled`.
    virtual void cancel() = 0;
};

} // namespace zelvane
