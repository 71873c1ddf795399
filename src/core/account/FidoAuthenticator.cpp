#include "core/account/FidoAuthenticator.h"

#include "core/account/FidoLibrary.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <memory>

namespace zelvane {

namespace {

using FidoKind = AuthenticatorError::Kind;

// The path of the first key libfido2 finds; empty when there is none.
QByteArray firstDevicePath(const FidoLibrary& fido)
{
    constexpr size_t maxDevices = 8;
    fido_dev_info_t* list = fido.devInfoNew(maxDevices);
    if (!list)
        return {};
    size_t found = 0;
    QByteArray path;
    if (fido.devInfoManifest(list, maxDevices, &found) == FIDO_OK && found > 0)
        path = fido.devInfoPath(fido.devInfoPtr(list, 0));
    fido.devInfoFree(&list, maxDevices);
    return path;
}

// Whether a HID report descriptor declares the FIDO usage page (0xF1D0), read
// item by item as libfido2 reads it.
bool declaresFidoUsage(const QByteArray& descriptor)
{
    qsizetype at = 0;
    while (at < descriptor.size()) {
        const quint8 tag = quint8(descriptor[at++]);
        const quint8 item = tag & 0xfc;
        if ((item & 0xf0) == 0xf0)
            return false; // a long item: not a key's descriptor
        const qsizetype size = (tag & 0x3) == 3 ? 4 : (tag & 0x3);
        if (at + size > descriptor.size())
            return false;
        quint32 value = 0;
        for (qsizetype i = 0; i < size; ++i)
            value |= quint32(quint8(descriptor[at + i])) << (8 * i);
        if (item == 0x04 && value == 0xf1d0)
            return true;
        at += size;
    }
    return false;
}

AuthenticatorError errorFor(int code, bool discoverable)
{
    switch (code) {
    case FIDO_ERR_PIN_REQUIRED:
        return {FidoKind::pinRequired, code};
    case FIDO_ERR_PIN_INVALID:
    case FIDO_ERR_PIN_AUTH_INVALID:
        return {FidoKind::pinInvalid, code};
    case FIDO_ERR_PIN_BLOCKED:
        return {FidoKind::pinBlocked, code};
    case FIDO_ERR_PIN_AUTH_BLOCKED:
        return {FidoKind::pinAuthBlocked, code};
    case FIDO_ERR_PIN_NOT_SET:
        return {FidoKind::verificationUnavailable, code};
    case FIDO_ERR_ACTION_TIMEOUT:
    case FIDO_ERR_USER_ACTION_TIMEOUT:
        return {FidoKind::timedOut, code};
    case FIDO_ERR_CREDENTIAL_EXCLUDED:
        return {FidoKind::alreadyRegistered, code};
    case FIDO_ERR_UNSUPPORTED_OPTION:
        // A key that cannot keep a credential refuses the option that asks it to.
        return {discoverable ? FidoKind::notDiscoverable : FidoKind::failed, code};
    case FIDO_ERR_KEY_STORE_FULL:
        return {FidoKind::storageFull, code};
    case FIDO_ERR_KEEPALIVE_CANCEL:
    case FIDO_ERR_OPERATION_DENIED:
        return {FidoKind::cancelled, code};
    default:
        return {FidoKind::failed, code};
    }
}

} // namespace

FidoAuthenticator::FidoAuthenticator() = default;

FidoAuthenticator::FidoAuthenticator(const fido_dev_io_t* io, QByteArray path) : FidoAuthenticator()
{
    m_io = io;
    m_ioPath = std::move(path);
}

FidoAuthenticator::FidoAuthenticator(QString hidrawFolder) : FidoAuthenticator()
{
    m_hidrawFolder = std::move(hidrawFolder);
}

QByteArray FidoAuthenticator::devicePath() const
{
    if (m_io)
        return m_ioPath;
    const FidoLibrary* fido = FidoLibrary::get();
    return fido ? firstDevicePath(*fido) : QByteArray();
}

bool FidoAuthenticator::hasClosedKey() const
{
    if (m_io)
        return false;
    // The descriptors in sysfs are readable by everyone, the device nodes
    // only by whom the device rules allow.
    const QDir folder(m_hidrawFolder);
    for (const QString& device : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        QFile descriptor(folder.filePath(device + QStringLiteral("/device/report_descriptor")));
        if (descriptor.open(QIODevice::ReadOnly) && declaresFidoUsage(descriptor.read(4096)))
            return true;
    }
    return false;
}

FidoAuthenticator::~FidoAuthenticator() = default;

bool FidoAuthenticator::isAvailable()
{
    return !devicePath().isEmpty() || hasClosedKey();
}

void FidoAuthenticator::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    if (m_device)
        FidoLibrary::get()->devCancel(m_device); // a device is open: the library is loaded
}

std::optional<AuthenticatorError> FidoAuthenticator::run(const CredentialRequest& request,
                                                         const std::optional<QByteArray>& pin,
                                                         CreatedCredential& out)
{
    const QByteArray path = devicePath();
    const FidoLibrary* library = FidoLibrary::get();
    if (path.isEmpty() || !library)
        return AuthenticatorError{hasClosedKey() ? FidoKind::noAccess : FidoKind::noDevice};
    const FidoLibrary& fido = *library;
    const auto closeDevice = [&fido](fido_dev_t* d) {
        fido.devClose(d);
        fido.devFree(&d);
    };
    const auto freeCred = [&fido](fido_cred_t* c) { fido.credFree(&c); };
    std::unique_ptr<fido_dev_t, decltype(closeDevice)> device(fido.devNew(), closeDevice);
    std::unique_ptr<fido_cred_t, decltype(freeCred)> cred(fido.credNew(), freeCred);
    if (!device || !cred)
        return AuthenticatorError{FidoKind::failed, FIDO_ERR_INTERNAL};
    if (m_io) {
        if (const int r = fido.devSetIoFunctions(device.get(), m_io); r != FIDO_OK)
            return errorFor(r, request.discoverable);
    }
    errno = 0;
    if (const int r = fido.devOpen(device.get(), path.constData()); r != FIDO_OK) {
        // Nothing but the failed open() of the device node sets errno on the way.
        if (errno == EACCES || errno == EPERM)
            return AuthenticatorError{FidoKind::noAccess, r};
        return r == FIDO_ERR_RX ? AuthenticatorError{FidoKind::noDevice} : errorFor(r, request.discoverable);
    }
    // A PIN error says how many tries the key has left, so the user is
    // warned before the last ones; none left is a blocked PIN.
    const auto withRetries = [&](AuthenticatorError error) {
        if (error.kind == FidoKind::pinRequired || error.kind == FidoKind::pinInvalid) {
            int retries = -1;
            if (fido.devGetRetryCount(device.get(), &retries) == FIDO_OK)
                error.retriesLeft = retries;
            if (retries == 0)
                error.kind = FidoKind::pinBlocked;
        }
        return error;
    };

    // Who the user is: the key's reader when it has one, else its PIN, which
    // is asked for before the key is touched.
    fido_opt_t verify = FIDO_OPT_OMIT;
    if (!pin && request.userVerification != UserVerification::discouraged) {
        if (fido.devHasUv(device.get()))
            verify = FIDO_OPT_TRUE;
        else if (fido.devHasPin(device.get()))
            return withRetries(AuthenticatorError{FidoKind::pinRequired, FIDO_ERR_PIN_REQUIRED});
        else if (request.userVerification == UserVerification::required)
            return AuthenticatorError{FidoKind::verificationUnavailable};
    }

    const QByteArray rpId = request.rpId.toUtf8();
    const QByteArray name = request.userName.toUtf8();
    int r = fido.credSetType(cred.get(), COSE_ES256);
    if (r == FIDO_OK)
        r = fido.credSetClientdataHash(
            cred.get(), reinterpret_cast<const unsigned char*>(request.clientDataHash.constData()),
            size_t(request.clientDataHash.size()));
    if (r == FIDO_OK)
        r = fido.credSetRp(cred.get(), rpId.constData(), nullptr);
    if (r == FIDO_OK)
        r = fido.credSetUser(cred.get(), reinterpret_cast<const unsigned char*>(request.userId.constData()),
                             size_t(request.userId.size()), name.constData(), name.constData(), nullptr);
    if (r == FIDO_OK)
        r = fido.credSetRk(cred.get(), request.discoverable ? FIDO_OPT_TRUE : FIDO_OPT_OMIT);
    if (r == FIDO_OK && verify == FIDO_OPT_TRUE)
        r = fido.credSetUv(cred.get(), verify);
    for (const QByteArray& excluded : request.excludeCredentials) {
        if (r == FIDO_OK)
            r = fido.credExclude(cred.get(), reinterpret_cast<const unsigned char*>(excluded.constData()),
                                 size_t(excluded.size()));
    }
    if (r != FIDO_OK)
        return errorFor(r, request.discoverable);
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return AuthenticatorError{FidoKind::cancelled};
        m_device = device.get();
    }
    // The PIN travels as a C string for the call only.
    QByteArray pinText = pin.value_or(QByteArray());
    r = fido.devMakeCred(device.get(), cred.get(), pin ? pinText.constData() : nullptr);
    pinText.fill('\0');
    bool cancelled = false;
    {
        QMutexLocker lock(&m_mutex);
        m_device = nullptr;
        cancelled = m_cancelled;
    }
    if (r != FIDO_OK)
        return cancelled ? AuthenticatorError{FidoKind::cancelled, r}
                         : withRetries(errorFor(r, request.discoverable));
    const auto bytes = [](const unsigned char* data, size_t size) {
        return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    };
    out.credentialId = bytes(fido.credIdPtr(cred.get()), fido.credIdLen(cred.get()));
    out.authData = bytes(fido.credAuthdataRawPtr(cred.get()), fido.credAuthdataRawLen(cred.get()));
    out.format = QString::fromUtf8(fido.credFmt(cred.get()));
    out.attStmt = bytes(fido.credAttstmtPtr(cred.get()), fido.credAttstmtLen(cred.get()));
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
