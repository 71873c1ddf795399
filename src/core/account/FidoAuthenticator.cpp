#include "core/account/FidoAuthenticator.h"

#include <QCoroFuture>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>
#include <fido.h>
#include <memory>

namespace zelvane {

namespace {

// The path of the first key libfido2 finds; empty when there is none.
QByteArray firstDevicePath()
{
    constexpr size_t maxDevices = 8;
    fido_dev_info_t* list = fido_dev_info_new(maxDevices);
    if (!list)
        return {};
    size_t found = 0;
    QByteArray path;
    if (fido_dev_info_manifest(list, maxDevices, &found) == FIDO_OK && found > 0)
        path = fido_dev_info_path(fido_dev_info_ptr(list, 0));
    fido_dev_info_free(&list, maxDevices);
    return path;
}

AuthenticatorError errorFor(int code)
{
    switch (code) {
    case FIDO_ERR_PIN_REQUIRED:
        return {AuthenticatorError::Kind::pinRequired, code};
    case FIDO_ERR_PIN_INVALID:
    case FIDO_ERR_PIN_AUTH_INVALID:
        return {AuthenticatorError::Kind::pinInvalid, code};
    case FIDO_ERR_KEEPALIVE_CANCEL:
    case FIDO_ERR_OPERATION_DENIED:
        return {AuthenticatorError::Kind::cancelled, code};
    default:
        return {AuthenticatorError::Kind::failed, code};
    }
}

} // namespace

FidoAuthenticator::FidoAuthenticator()
{
    static const bool initialised = [] {
        fido_init(0);
        return true;
    }();
    Q_UNUSED(initialised);
}

FidoAuthenticator::FidoAuthenticator(const fido_dev_io_t* io, QByteArray path) : FidoAuthenticator()
{
    m_io = io;
    m_ioPath = std::move(path);
}

QByteArray FidoAuthenticator::devicePath() const
{
    return m_io ? m_ioPath : firstDevicePath();
}

FidoAuthenticator::~FidoAuthenticator() = default;

bool FidoAuthenticator::isAvailable()
{
    return !devicePath().isEmpty();
}

void FidoAuthenticator::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    if (m_device)
        fido_dev_cancel(m_device);
}

std::optional<AuthenticatorError> FidoAuthenticator::run(const CredentialRequest& request,
                                                         const std::optional<QByteArray>& pin, CreatedCredential& out)
{
    const QByteArray path = devicePath();
    if (path.isEmpty())
        return AuthenticatorError{AuthenticatorError::Kind::noDevice};
    std::unique_ptr<fido_dev_t, void (*)(fido_dev_t*)> device(fido_dev_new(), [](fido_dev_t* d) {
        fido_dev_close(d);
        fido_dev_free(&d);
    });
    std::unique_ptr<fido_cred_t, void (*)(fido_cred_t*)> cred(fido_cred_new(), [](fido_cred_t* c) {
        fido_cred_free(&c);
    });
    if (!device || !cred)
        return AuthenticatorError{AuthenticatorError::Kind::failed, FIDO_ERR_INTERNAL};
    if (m_io) {
        if (const int r = fido_dev_set_io_functions(device.get(), m_io); r != FIDO_OK)
            return errorFor(r);
    }
    if (const int r = fido_dev_open(device.get(), path.constData()); r != FIDO_OK)
        return r == FIDO_ERR_RX ? AuthenticatorError{AuthenticatorError::Kind::noDevice} : errorFor(r);
    const QByteArray rpId = request.rpId.toUtf8();
    const QByteArray name = request.userName.toUtf8();
    int r = fido_cred_set_type(cred.get(), COSE_ES256);
    if (r == FIDO_OK)
        r = fido_cred_set_clientdata_hash(cred.get(), reinterpret_cast<const unsigned char*>(request.clientDataHash.constData()),
                                          size_t(request.clientDataHash.size()));
    if (r == FIDO_OK)
        r = fido_cred_set_rp(cred.get(), rpId.constData(), nullptr);
    if (r == FIDO_OK)
        r = fido_cred_set_user(cred.get(), reinterpret_cast<const unsigned char*>(request.userId.constData()),
                               size_t(request.userId.size()), name.constData(), name.constData(), nullptr);
    if (r != FIDO_OK)
        return errorFor(r);
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return AuthenticatorError{AuthenticatorError::Kind::cancelled};
        m_device = device.get();
    }
    // The PIN travels as a C string for the call only.
    QByteArray pinText = pin.value_or(QByteArray());
    r = fido_dev_make_cred(device.get(), cred.get(), pin ? pinText.constData() : nullptr);
    pinText.fill('\0');
    bool cancelled = false;
    {
        QMutexLocker lock(&m_mutex);
        m_device = nullptr;
        cancelled = m_cancelled;
    }
    if (r != FIDO_OK)
        return cancelled ? AuthenticatorError{AuthenticatorError::Kind::cancelled, r} : errorFor(r);
    const auto bytes = [](const unsigned char* data, size_t size) {
        return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    };
    out.credentialId = bytes(fido_cred_id_ptr(cred.get()), fido_cred_id_len(cred.get()));
    out.authData = bytes(fido_cred_authdata_raw_ptr(cred.get()), fido_cred_authdata_raw_len(cred.get()));
    out.format = QString::fromUtf8(fido_cred_fmt(cred.get()));
    out.attStmt = bytes(fido_cred_attstmt_ptr(cred.get()), fido_cred_attstmt_len(cred.get()));
    return std::nullopt;
}

QCoro::Task<CreatedCredential> FidoAuthenticator::makeCredential(CredentialRequest request,
                                                                 std::optional<QByteArray> pin)
{
    {
        QMutexLocker lock(&m_mutex);
        m_cancelled = false;
    }
    using Outcome = std::pair<CreatedCredential, std::optional<AuthenticatorError>>;
    // The future is named rather than awaited as a temporary: GCC 12
    // destroys a temporary inside a co_await expression twice, which would
    // release the captured request's bytes while they are still shared.
    QFuture<Outcome> running = QtConcurrent::run([this, request, pin]() mutable {
        Outcome o;
        o.second = run(request, pin, o.first);
        if (pin)
            pin->fill('\0');
        return o;
    });
    Outcome outcome = co_await running;
    if (pin)
        pin->fill('\0');
    if (outcome.second)
        throw *outcome.second;
    co_return outcome.first;
}

} // namespace zelvane
