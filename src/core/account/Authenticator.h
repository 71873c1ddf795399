#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// How much the service wants the key to check who the user is (a PIN or a
// fingerprint), as WebAuthn's user-verification preference says it.
enum class UserVerification { required, preferred, discouraged };

// What a security key is asked to create, and what it gives back: enough to
// build WebAuthn's attestation object.
struct CredentialRequest {
    QString rpId;
    QByteArray clientDataHash; // SHA-256 of the client data JSON
    QString userName;
    QByteArray userId;
    // Kept on the key with the account, so that the website's sign-in
    // without a user name finds it.
    bool discoverable = true;
    // Credential ids of this account: a key holding one of them refuses.
    QList<QByteArray> excludeCredentials{};
    UserVerification userVerification = UserVerification::preferred;
};

struct CreatedCredential {
    QByteArray credentialId;
    QByteArray authData; // the authenticator data bytes
    QString format;      // the attestation format, e.g. "packed"
    QByteArray attStmt;  // the attestation statement, CBOR-encoded
};

// Why a key did not create a credential.
struct AuthenticatorError {
    enum class Kind {
        noDevice,                // no key plugged in
        noAccess,                // a key is there, but the system does not let the app open it
        pinRequired,             // ask for the key's PIN and try again
        pinInvalid,              // the PIN was wrong
        pinBlocked,              // too many wrong PINs: the key must be reset
        pinAuthBlocked,          // three wrong PINs in a row: unplug and plug in again
        verificationUnavailable, // verification is required, but the key has no PIN or reader
        timedOut,                // nobody touched the key in time
        alreadyRegistered,       // the key holds an excluded credential
        notDiscoverable,         // the key cannot keep a discoverable credential
        storageFull,             // the key has no room for another one
        cancelled,
        failed
    };
    Kind kind;
    int code = 0;         // the device library's code, for `failed`
    int retriesLeft = -1; // PIN tries left, after `pinRequired` or `pinInvalid`; -1: unknown
};

// A FIDO2 authenticator: a security key through libfido2, or a software one
// in tests. Operations throw AuthenticatorError.
class Authenticator {
public:
    virtual ~Authenticator() = default;

    // Whether a key is there to ask (also one the system does not let the
    // app open: asking it says so).
    virtual bool isAvailable() = 0;
    // Creates a P-256 credential; `pin` when the key asked for one. The PIN
    // bytes are the caller's, wiped by it after the call.
    virtual QCoro::Task<CreatedCredential> makeCredential(CredentialRequest request,
                                                          std::optional<QByteArray> pin) = 0;
    // Stops a request that waits for a touch; it then throws `cancelled`.
    virtual void cancel() = 0;
};

} // namespace zelvane
