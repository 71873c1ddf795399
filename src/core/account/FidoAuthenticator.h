#pragma once

#include "core/account/Authenticator.h"

#include <QMutex>
#include <QString>

typedef struct fido_dev fido_dev_t;
typedef struct fido_dev_io fido_dev_io_t;

namespace zelvane {

// A FIDO2 security key over USB through libfido2 (CTAP2). The blocking
// device calls run on a worker thread; cancel() interrupts a request that
// waits for a touch. The first key found is used.
//
// The key is asked for a discoverable credential, with the request's exclude
// list, and checks who the user is as the request prefers: with its
// fingerprint reader when it has one, else with its PIN, asked for before the
// key is touched. A key the system does not let the app open (on Linux the
// device rules decide who may open /dev/hidraw*) is not listed by libfido2 at
// all; it is found in the system's list of HID devices instead, so the user
// hears that the key is there but closed to the app.
class FidoAuthenticator : public Authenticator {
public:
    FidoAuthenticator();
    // One key reached through the given I/O functions (raw CTAPHID reports)
    // in place of the USB keys; `path` is what their open function gets. The
    // functions must outlive the authenticator.
    FidoAuthenticator(const fido_dev_io_t* io, QByteArray path);
    // The USB keys, with the system's HID devices listed in `hidrawFolder`
    // in place of /sys/class/hidraw.
    explicit FidoAuthenticator(QString hidrawFolder);
    ~FidoAuthenticator() override;

    bool isAvailable() override;
    QCoro::Task<CreatedCredential> makeCredential(CredentialRequest request,
                                                  std::optional<QByteArray> pin) override;
    void cancel() override;

private:
    // Runs on the worker thread; fills `out` or returns the error.
    std::optional<AuthenticatorError> run(const CredentialRequest& request,
                                          const std::optional<QByteArray>& pin, CreatedCredential& out);

    QByteArray devicePath() const;
    // Whether the system lists a security key that libfido2 could not open.
    bool hasClosedKey() const;

    const fido_dev_io_t* m_io = nullptr;
    QByteArray m_ioPath;
    QString m_hidrawFolder = QStringLiteral("/sys/class/hidraw");
    QMutex m_mutex;
    fido_dev_t* m_device = nullptr; // open while a request runs
    bool m_cancelled = false;
};

} // namespace zelvane
