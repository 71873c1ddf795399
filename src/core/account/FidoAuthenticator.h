#pragma once

#include "core/account/Authenticator.h"

#include <QMutex>

typedef struct fido_dev fido_dev_t;
typedef struct fido_dev_io fido_dev_io_t;

namespace zelvane {

// A FIDO2 security key over USB through libfido2 (CTAP2). The blocking
// device calls run on a worker thread; cancel() interrupts a request that
// waits for a touch. The first key found is used.
class FidoAuthenticator : public Authenticator {
public:
    FidoAuthenticator();
    // One key reached through the given I/O functions (raw CTAPHID reports)
    // in place of the USB keys; `path` is what their open function gets. The
    // functions must outlive the authenticator.
    FidoAuthenticator(const fido_dev_io_t* io, QByteArray path);
    ~FidoAuthenticator() override;

    bool isAvailable() override;
    QCoro::Task<CreatedCredential> makeCredential(CredentialRequest request,
                                                  std::optional<QByteArray> pin) override;
    void cancel() override;

private:
    // Runs on the worker thread; fills `out` or returns the error.
    std::optional<AuthenticatorError> run(const CredentialRequest& request, const std::optional<QByteArray>& pin,
                                          CreatedCredential& out);

    QByteArray devicePath() const;

    const fido_dev_io_t* m_io = nullptr;
    QByteArray m_ioPath;
    QMutex m_mutex;
    fido_dev_t* m_device = nullptr; // open while a request runs
    bool m_cancelled = false;
};

} // namespace zelvane
