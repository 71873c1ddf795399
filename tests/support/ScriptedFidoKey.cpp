/*
 * Plays the key's side of CTAPHID behind libfido2's I/O hooks. The host's write feeds reports to
 * received, which joins them into a message and passes it through handle and cbor; the answer goes
 * back through reply, which cuts it into reports on m_outgoing for read to hand out. A
 * makeCredential that waits for a touch leaves no answer, and touch() or a cancel supplies it
 * later. m_mutex guards this exchange between the thread that talks to the key and the one that
 * calls touch(). The hooks find their key through the file-wide pointer, so the key must exist
 * before the host opens it.
 */
#include "ScriptedFidoKey.h"

#include "SoftwareAuthenticator.h"

#include <QCborArray>
#include <QCborValue>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <openssl/evp.h>

namespace zelvane {

namespace {

// An opening report spends 7 bytes on its header (channel 4, command 1, length 2), leaving 57 for
// payload; a following one spends 5, leaving 59.
constexpr int reportSize = 64;
// Kept without the top bit, which marks an opening report: it is added when sending and masked off
// when receiving.
constexpr quint8 cmdInit = 0x06, cmdCbor = 0x10, cmdCancel = 0x11, cmdKeepalive = 0x3b;
const QByteArray assignedChannel("\x0c\xa1\x1e\x05", 4);

// The open hook receives a path and no other context, so this is how it finds the key; read and
// write then get the key as their handle.
ScriptedFidoKey* current = nullptr;

// The generator of P-256: a valid public key for the key agreement.
const QByteArray curveX =
    QByteArray::fromHex("6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296");
const QByteArray curveY =
    QByteArray::fromHex("4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");

// A CTAP answer: the status byte, then the CBOR map. An empty map is left out altogether, so an
// error is a single byte.
QByteArray status(quint8 code, const QCborMap& body = {})
{
    QByteArray out(1, char(code));
    if (!body.isEmpty())
        out += QCborValue(body).toCbor();
    return out;
}

// AES-256-CBC with a zero IV and no padding: PIN protocol 1.
QByteArray pinCipher(const QByteArray& key, const QByteArray& in, bool encrypt)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    const QByteArray iv(16, '\0');
    QByteArray out(in.size() + 16, '\0');
    int written = 0;
    int last = 0;
    EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr,
                      reinterpret_cast<const unsigned char*>(key.constData()),
                      reinterpret_cast<const unsigned char*>(iv.constData()), encrypt ? 1 : 0);
    // With padding on, encrypting would add a block and decrypting would look for padding that the
    // protocol doesn't send. Without it the input must be whole 16-byte blocks: 32 bytes in give
    // 32 out.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                     reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()));
    EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(out.data()) + written, &last);
    EVP_CIPHER_CTX_free(context);
    out.resize(written + last);
    return out;
}

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

} // namespace

// The newest key takes over from one that is still alive.
ScriptedFidoKey::ScriptedFidoKey()
{
    current = this;
}

// Only the current key clears the pointer, so destroying an older one leaves the newer in place.
// An older key doesn't become current again afterwards.
ScriptedFidoKey::~ScriptedFidoKey()
{
    if (current == this)
        current = nullptr;
}

// The table is static because the host keeps using it after this returns. Its order is that of
// fido_dev_io_t: open, close, read, write.
const fido_dev_io_t* ScriptedFidoKey::io()
{
    static const fido_dev_io_t functions{&ScriptedFidoKey::open, &ScriptedFidoKey::close,
                                         &ScriptedFidoKey::read, &ScriptedFidoKey::write};
    return &functions;
}

bool ScriptedFidoKey::isWaitingForTouch()
{
    QMutexLocker lock(&m_mutex);
    return m_waiting;
}

// Clearing m_waiting ends the keepalives, and emptying the queue makes the result the next thing
// the host reads. That result can still be an error, when the key is full. createCredential and
// reply run under the lock taken here and must not take it themselves.
void ScriptedFidoKey::touch()
{
    QMutexLocker lock(&m_mutex);
    if (!m_waiting)
        return;
    m_waiting = false;
    m_outgoing.clear();
    reply(cmdCbor, createCredential(m_waitingRequest, m_waitingVerified));
}

void* ScriptedFidoKey::open(const char*)
{
    // With no key alive the result is null as well, but errno is left alone.
    if (current && current->behaviour == Behaviour::forbidden) {
        errno = EACCES; // as opening a device node without the rights
        return nullptr;
    }
    return current;
}

// The handle is the key object itself, which belongs to whoever made it. Its state, the count of
// wrong PINs included, lasts beyond the close.
void ScriptedFidoKey::close(void*) {}

// Hands out one report per call and ignores the timeout. A queued report goes first; with none
// queued and no touch awaited the read fails at once; while a touch is awaited it sends a
// keepalive after a short pause. The lock is taken anew on each pass, so a touch during the pause
// is answered with its result and not with a keepalive.
int ScriptedFidoKey::read(void* handle, unsigned char* buffer, size_t length, int)
{
    auto* key = static_cast<ScriptedFidoKey*>(handle);
    for (bool first = true;; first = false) {
        QMutexLocker lock(&key->m_mutex);
        QByteArray report;
        if (!key->m_outgoing.isEmpty()) {
            report = key->m_outgoing.takeFirst();
        } else if (!key->m_waiting) {
            return -1; // nothing to say: the host gives up on the key
        } else if (!first) {
            // Waiting for a touch: tell the host so now and then, as keys do.
            report = key->m_channel;
            report += char(0x80 | cmdKeepalive);
            report += QByteArray::fromHex("000102"); // one byte: user presence needed
            report.resize(reportSize, '\0');
        } else {
            // Released before sleeping, or touch() would be held up for the whole pause.
            lock.unlock();
            QThread::msleep(5);
            continue;
        }
        const size_t n = qMin(length, size_t(report.size()));
        memcpy(buffer, report.constData(), n);
        return int(n);
    }
}

int ScriptedFidoKey::write(void* handle, const unsigned char* buffer, size_t length)
{
    auto* key = static_cast<ScriptedFidoKey*>(handle);
    // The first byte is the HID report number.
    key->received(QByteArray(reinterpret_cast<const char*>(buffer) + 1, qsizetype(length) - 1));
    // Counts the report number too, since the host compares this with what it passed: 65 bytes in,
    // 64 used, 65 returned.
    return int(length);
}

// Joins reports into one message and handles it when complete. The lock is held through handle and
// all it calls, and QMutex is not recursive, so none of those may lock again.
void ScriptedFidoKey::received(const QByteArray& report)
{
    QMutexLocker lock(&m_mutex);
    const quint8 type = quint8(report.at(4));
    // Byte 4 follows the channel. With the top bit set it is a command and starts a new message,
    // dropping an unfinished one; otherwise it is a sequence number, and the data is appended in
    // order of arrival.
    if (type & 0x80) {
        m_channel = report.left(4);
        m_command = type & 0x7f;
        m_expected = (quint8(report.at(5)) << 8) | quint8(report.at(6));
        // Cutting at the announced length drops the zeros that fill up the report. A message of
        // 300 bytes takes 57 here, then four times 59, then the last 7.
        m_message = report.mid(7, qMin(m_expected, reportSize - 7));
    } else {
        m_message += report.mid(5, qMin(m_expected - int(m_message.size()), reportSize - 5));
    }
    // A message of length zero, such as a cancel, is complete with its first report.
    if (m_message.size() >= m_expected)
        handle(m_command, m_message);
}

void ScriptedFidoKey::handle(quint8 command, const QByteArray& payload)
{
    // Nothing is queued, so the host's next read fails unless a touch is already awaited.
    if (behaviour == Behaviour::silent)
        return;
    switch (command) {
    case cmdInit: {
        // The nonce comes back first so that the host can recognise its own answer: 8 bytes, then
        // 4 of channel and 5 of version and capabilities, 17 in all.
        QByteArray answer = payload.left(8); // the host's nonce
        answer += assignedChannel;
        answer += QByteArray::fromHex("0201000005"); // CTAPHID 2, version 1.0.0, wink and CBOR
        reply(cmdInit, answer);
        break;
    }
    case cmdCancel:
        if (m_waiting) {
            m_waiting = false;
            m_outgoing.clear();
            // Sent as a CBOR reply because it answers the makeCredential still pending; the cancel
            // itself gets no answer, and without a waiting request it has no effect.
            reply(cmdCbor, status(FIDO_ERR_KEEPALIVE_CANCEL));
        }
        break;
    case cmdCbor:
        // Empty means that the request now waits for a touch.
        if (const QByteArray answer = cbor(payload); !answer.isEmpty())
            reply(cmdCbor, answer);
        break;
    default:
        break;
    }
}

// The first byte names the operation and the rest is one CBOR map. getInfo comes without
// parameters, which reads as an empty map.
QByteArray ScriptedFidoKey::cbor(const QByteArray& request)
{
    const quint8 operation = quint8(request.at(0));
    const QCborMap parameters = QCborValue::fromCbor(request.mid(1)).toMap();
    switch (operation) {
    case 0x04: // authenticatorGetInfo
        return info();
    case 0x01: // authenticatorMakeCredential
        return makeCredential(parameters);
    case 0x06: // authenticatorClientPIN
        return clientPin(parameters);
    default:
        return status(FIDO_ERR_INVALID_COMMAND);
    }
}

// Built from the knobs at each call, so a changed knob shows in the next answer. The keys are
// CTAP2's: 1 versions, 3 AAGUID, 4 options, 6 PIN protocols.
QByteArray ScriptedFidoKey::info() const
{
    QCborMap info;
    info.insert(1, QCborArray{QStringLiteral("FIDO_2_0")});
    info.insert(3, QByteArray(16, '\x5a'));
    // In CTAP2's canonical order: shorter keys first.
    QCborMap options;
    options.insert(QStringLiteral("rk"), discoverable);
    options.insert(QStringLiteral("up"), true);
    if (builtInVerification)
        options.insert(QStringLiteral("uv"), true);
    // Present even without a PIN: false says that the key supports one but none is set.
    options.insert(QStringLiteral("clientPin"), !pin.isEmpty());
    info.insert(4, options);
    info.insert(6, QCborArray{1});
    return status(0, info);
}

QByteArray ScriptedFidoKey::clientPin(const QCborMap& parameters)
{
    const int subcommand = int(parameters.value(2).toInteger());
    // Noted before the checks, so refused subcommands are listed too.
    pinSubcommands.append(subcommand);
    switch (subcommand) {
    case 1: { // getRetries
        QCborMap answer;
        answer.insert(3, pinRetries);
        return status(0, answer);
    }
    case 2: { // getKeyAgreement: the generator itself, so the private key is 1
        QCborMap cose;
        cose.insert(1, 2);
        cose.insert(3, -25);
        cose.insert(-1, 1);
        cose.insert(-2, curveX);
        cose.insert(-3, curveY);
        QCborMap answer;
        answer.insert(1, cose);
        return status(0, answer);
    }
    case 5: { // getPinToken
        if (pin.isEmpty())
            return status(FIDO_ERR_PIN_NOT_SET);
        if (pinRetries == 0)
            return status(FIDO_ERR_PIN_BLOCKED);
        // Stands before the comparison, so after three wrong PINs even the right one is refused,
        // however many retries are left.
        if (m_wrongInARow >= 3)
            return status(FIDO_ERR_PIN_AUTH_BLOCKED);
        // With a private key of 1 the shared point is the host's own public
        // key: the secret is the hash of its X coordinate.
        const QByteArray shared = sha256(parameters.value(3).toMap().value(-2).toByteArray());
        // The host sends the first 16 bytes of the PIN's SHA-256, encrypted, so the PIN itself
        // never arrives.
        const QByteArray given = pinCipher(shared, parameters.value(6).toByteArray(), false);
        // A wrong PIN also voids the token from an earlier right one.
        m_pinToken.clear();
        if (given != sha256(pin).left(16)) {
            --pinRetries;
            ++m_wrongInARow;
            // Tested first, so running out of retries wins over three in a row. Starting from 8,
            // wrong PINs give invalid (7 left), invalid (6), then auth blocked (5).
            if (pinRetries == 0)
                return status(FIDO_ERR_PIN_BLOCKED);
            if (m_wrongInARow >= 3)
                return status(FIDO_ERR_PIN_AUTH_BLOCKED);
            return status(FIDO_ERR_PIN_INVALID);
        }
        pinRetries = 8;
        m_wrongInARow = 0;
        m_pinToken = QByteArray(32, '\0');
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(m_pinToken.data()), 8);
        QCborMap answer;
        answer.insert(2, pinCipher(shared, m_pinToken, true));
        return status(0, answer);
    }
    default:
        return status(FIDO_ERR_INVALID_PARAMETER);
    }
}

// Refusals come in a fixed order: options, PIN, exclude list, and only then the touch. The
// parameter keys are CTAP2's: 1 client data hash, 2 relying party, 3 user, 5 exclude list, 7
// options, 8 PIN proof.
QByteArray ScriptedFidoKey::makeCredential(const QCborMap& parameters)
{
    makeCredentialRequests.append(parameters);
    const QCborMap options = parameters.value(7).toMap();
    const bool wantsDiscoverable = options.value(QStringLiteral("rk")).toBool(false);
    const bool wantsVerification = options.value(QStringLiteral("uv")).toBool(false);
    if (wantsDiscoverable && !discoverable)
        return status(FIDO_ERR_UNSUPPORTED_OPTION);
    if (wantsVerification && !builtInVerification)
        return status(FIDO_ERR_INVALID_OPTION);

    const QByteArray clientDataHash = parameters.value(1).toByteArray();
    const QString rpId = parameters.value(2).toMap().value(QStringLiteral("id")).toString();

    bool verified = false;
    if (parameters.contains(8)) {
        const QByteArray proof =
            QMessageAuthenticationCode::hash(clientDataHash, m_pinToken, QCryptographicHash::Sha256).left(16);
        // The proof is the first 16 bytes of an HMAC keyed with the token. Before a token is
        // handed out none can be right, so an empty token is refused by itself.
        if (m_pinToken.isEmpty() || parameters.value(8).toByteArray() != proof)
            return status(FIDO_ERR_PIN_AUTH_INVALID);
        verified = true;
    } else if (wantsVerification) {
        verified = true; // the finger on the reader
    } else if (!pin.isEmpty()) {
        // A key with a PIN insists on proof or built-in verification; one without goes on
        // unverified.
        return status(FIDO_ERR_PIN_REQUIRED);
    }

    // Both the id and the relying party must match, so a credential of another site doesn't
    // exclude.
    for (const QCborValue& entry : parameters.value(5).toArray()) {
        const QByteArray id = entry.toMap().value(QStringLiteral("id")).toByteArray();
        for (const Credential& held : std::as_const(credentials))
            if (held.id == id && held.rpId == rpId)
                return status(FIDO_ERR_CREDENTIAL_EXCLUDED);
    }
    if (behaviour == Behaviour::waitForTouch) {
        m_waiting = true;
        m_waitingRequest = parameters;
        m_waitingVerified = verified;
        return {};
    }
    if (behaviour == Behaviour::noTouch)
        return status(FIDO_ERR_USER_ACTION_TIMEOUT);
    return createCredential(parameters, verified);
}

// Room is checked here and not in makeCredential, so a waiting request learns that the key is full
// only after the touch. Only discoverable credentials count towards capacity.
QByteArray ScriptedFidoKey::createCredential(const QCborMap& parameters, bool verified)
{
    const bool wantsDiscoverable = parameters.value(7).toMap().value(QStringLiteral("rk")).toBool(false);
    if (wantsDiscoverable && std::count_if(credentials.cbegin(), credentials.cend(),
                                           [](const Credential& c) { return c.discoverable; }) >= capacity)
        return status(FIDO_ERR_KEY_STORE_FULL);

    CredentialRequest asked;
    asked.clientDataHash = parameters.value(1).toByteArray();
    asked.rpId = parameters.value(2).toMap().value(QStringLiteral("id")).toString();
    asked.userId = parameters.value(3).toMap().value(QStringLiteral("id")).toByteArray();
    asked.userName = parameters.value(3).toMap().value(QStringLiteral("name")).toString();
    const CreatedCredential made = SoftwareAuthenticator::create(asked, verified);
    // Those that aren't discoverable are kept too, so that a later exclude list can find them.
    credentials.append({made.credentialId, asked.rpId, asked.userId, wantsDiscoverable});
    lastReply = QCborMap();
    lastReply.insert(1, made.format);
    lastReply.insert(2, made.authData);
    // The statement arrives as encoded CBOR; decoding it nests it as a map, where inserting it
    // directly would make it a byte string.
    lastReply.insert(3, QCborValue::fromCbor(made.attStmt));
    return status(0, lastReply);
}

// Queues the payload as one opening report and as many numbered ones as it needs, each filled with
// zeros to 64 bytes. 200 bytes make four: 57, 59, 59 and 25. The caller must hold the lock.
void ScriptedFidoKey::reply(quint8 command, const QByteArray& payload)
{
    const QByteArray& channel = m_channel;
    QByteArray report = channel;
    report += char(0x80 | command);
    report += char(payload.size() >> 8);
    report += char(payload.size() & 0xff);
    report += payload.left(reportSize - 7);
    report.resize(reportSize, '\0');
    m_outgoing.append(report);
    qsizetype sent = reportSize - 7;
    for (quint8 sequence = 0; sent < payload.size(); ++sequence) {
        QByteArray next = channel;
        next += char(sequence);
        next += payload.mid(sent, reportSize - 5);
        next.resize(reportSize, '\0');
        m_outgoing.append(next);
        sent += reportSize - 5;
    }
}

} // namespace zelvane
