#pragma once

#include "core/account/Authenticator.h"

#include <QMutex>

typedef struct fido_dev fido_dev_t;

namespace zelvane {

// A FIDO2 security key over USB through libfido2 (CTAP2). The blocking
// device calls run on a worker thread; cancel() interrupts a request that
// waits for a touch. The first key found is used.
class FidoAuthenticator : public Authenticator {
public:
    FidoAuthenticator();
    ~FidoAuthenticator() override;

    bool isAvailable() override;
    QCoro::Task<CreatedCredential> makeCredential(CredentialRequest request,
                                                  std::optional<QByteArray> pin) override;
    void cancel() override;

private:
    // Runs on the worker thread; fills `out` or returns the error.
    std::optional<AuthenticatorError> run(const CredentialRequest& request, const std::optional<QByteArray>& pin,
                                          CreatedCredential& out);

    QMutex m_mutex;
    fido_dev_t* m_device = nullptr; // open while a request runs
    bool m_cancelled = false;
};

} // namespace zelvane
