#pragma once

// A FIDO2 authenticator in software for tests: it makes a real P-256
// credential and signs a "packed" self-attestation over the authenticator
// data and the client data hash, as a security key does. Knobs script the
// outcomes a key can have (no key, PIN required, wrong PIN, cancel), and it
// refuses a request whose exclude list names a credential it made.

#include "core/account/Authenticator.h"

#include <QByteArray>
#include <QList>

namespace zelvane {

class SoftwareAuthenticator : public Authenticator {
public:
    // Knobs.
    bool present = true;
    QByteArray pin;             // when set, a request without this PIN is refused
    bool waitForCancel = false; // the request waits until cancel()
    int failWith = 0;           // a device error code to fail with (also when cancelled)
    QList<QByteArray> held;     // the ids of the credentials it made

    // What it was asked.
    QList<CredentialRequest> requests;
    QList<std::optional<QByteArray>> pins;

    bool isAvailable() override { return present; }
    QCoro::Task<CreatedCredential> makeCredential(CredentialRequest request,
                                                  std::optional<QByteArray> pin) override;
    void cancel() override;

    // The authenticator data and attestation for a request, without the
    // knobs: a new key pair each call; `userVerified` sets the flag that says
    // the key checked who the user is.
    static CreatedCredential create(const CredentialRequest& request, bool userVerified = false);

private:
    bool m_cancelled = false;
};

} // namespace zelvane
