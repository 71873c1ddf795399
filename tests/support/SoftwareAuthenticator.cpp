/*
 * Makes P-256 credentials with self-attestation and plays out a key's refusals. makeCredential
 * notes the request, goes through the knobs in a fixed order and throws AuthenticatorError at the
 * first that applies; if none does, it calls create and remembers the new id for later exclude
 * lists. create uses no object state, so other test code can call it directly. cancel() only sets
 * a flag, which a waiting request polls from the event loop.
 */
#include "SoftwareAuthenticator.h"

#include <QCborMap>
#include <QCborValue>
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTimer>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>

namespace zelvane {

namespace {

// The lowest `bytes` bytes of the value, highest first: bigEndian(32, 2) gives 00 20.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

// The public point of a P-256 key as its X and Y coordinates.
std::pair<QByteArray, QByteArray> publicPoint(EVP_PKEY* key)
{
    // An uncompressed point: one format byte, 32 of X, 32 of Y, hence the offsets 1 and 33.
    unsigned char point[65];
    size_t size = 0;
    EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &size);
    return {QByteArray(reinterpret_cast<const char*>(point + 1), 32),
            QByteArray(reinterpret_cast<const char*>(point + 33), 32)};
}

QByteArray sign(EVP_PKEY* key, const QByteArray& message)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key);
    size_t size = 0;
    // Without a buffer this only reports the largest size. A DER-encoded ECDSA signature varies in
    // length, so the real size from the second call trims the result.
    EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(message.constData()),
                   size_t(message.size()));
    QByteArray signature(qsizetype(size), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
    EVP_MD_CTX_free(context);
    signature.resize(qsizetype(size));
    return signature;
}

} // namespace

CreatedCredential SoftwareAuthenticator::create(const CredentialRequest& request, bool userVerified)
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    const auto [x, y] = publicPoint(key);
    // QCborMap keeps the order of insertion, and this one is CTAP2's canonical order for the key.
    QCborMap cose;
    cose.insert(1, 2);  // kty: EC2
    cose.insert(3, -7); // alg: ES256
    cose.insert(-1, 1); // crv: P-256
    cose.insert(-2, x);
    cose.insert(-3, y);
    QByteArray credentialId(32, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(credentialId.data()), 8);

    // Fixed layout: 32 bytes of hash, 1 of flags, 4 of counter, 16 of AAGUID, 2 of id length and
    // 32 of id make 87 bytes, and the public key follows.
    QByteArray authData = QCryptographicHash::hash(request.rpId.toUtf8(), QCryptographicHash::Sha256);
    // User present and attested credential data; user verified when it was.
    authData.append(char(userVerified ? 0x45 : 0x41));
    authData.append(bigEndian(0, 4));
    authData.append(QByteArray(16, '\0')); // no AAGUID
    authData.append(bigEndian(quint32(credentialId.size()), 2));
    authData.append(credentialId);
    authData.append(cose.toCborValue().toCbor());

    QCborMap statement;
    statement.insert(QStringLiteral("alg"), -7);
    // Signed with the credential's own new key, which is what makes it self-attestation. The
    // private key is then freed, so the credential can't sign anything later.
    statement.insert(QStringLiteral("sig"), sign(key, authData + request.clientDataHash));
    EVP_PKEY_free(key);
    return {credentialId, authData, QStringLiteral("packed"), statement.toCborValue().toCbor()};
}

// The arguments are taken by value because the coroutine can suspend, and its own copies outlive
// the caller's.
QCoro::Task<CreatedCredential> SoftwareAuthenticator::makeCredential(CredentialRequest request,
                                                                     std::optional<QByteArray> pinGiven)
{
    requests.append(request);
    pins.append(pinGiven);
    // A cancel() from before this request doesn't count against it.
    m_cancelled = false;
    if (!present)
        throw AuthenticatorError{AuthenticatorError::Kind::noDevice};
    if (!pin.isEmpty() && !pinGiven)
        throw AuthenticatorError{AuthenticatorError::Kind::pinRequired};
    if (!pin.isEmpty() && *pinGiven != pin)
        throw AuthenticatorError{AuthenticatorError::Kind::pinInvalid};
    if (waitForCancel) {
        // Each wait of 10 ms returns to the event loop, which lets the test call cancel()
        // meanwhile.
        while (!m_cancelled) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(10);
            co_await timer;
        }
        if (failWith != 0)
            throw AuthenticatorError{AuthenticatorError::Kind::failed, failWith};
        throw AuthenticatorError{AuthenticatorError::Kind::cancelled};
    }
    if (failWith != 0)
        throw AuthenticatorError{AuthenticatorError::Kind::failed, failWith};
    for (const QByteArray& id : std::as_const(request.excludeCredentials))
        if (held.contains(id))
            throw AuthenticatorError{AuthenticatorError::Kind::alreadyRegistered};
    // Any PIN given counts as user verification, even when the knob sets none.
    CreatedCredential made = create(request, pinGiven.has_value());
    held.append(made.credentialId);
    co_return made;
}

// Only a request held by waitForCancel looks at the flag; others run on regardless.
void SoftwareAuthenticator::cancel()
{
    m_cancelled = true;
}

} // namespace zelvane
