/*
 * Turns the HID reports a host writes into whole CTAP messages and queues the answers as reports
 * for the host to read. Written reports are gathered until the announced length is reached, then
 * go to a command handler, which passes CBOR requests on to a small authenticator. The message
 * being gathered, the queue and the waiting state are shared by the write, read and polling calls
 * under one mutex. A key must exist before the host opens the device and must outlive that
 * connection, since the handle is a plain pointer to it.
 */
#include "ScriptedFidoKey.h"

#include "SoftwareAuthenticator.h"

#include <QCborArray>
#include <QCborValue>
#include <QMutexLocker>
#include <QThread>

namespace zelvane {

namespace {

constexpr int reportSize = 64;
// Kept without the high bit; reply() adds 0x80 to mark the first report of a message, so cmdCbor
// goes out as 0x90.
constexpr quint8 cmdInit = 0x06, cmdCbor = 0x10, cmdCancel = 0x11, cmdKeepalive = 0x3b;
const QByteArray assignedChannel("\x0c\xa1\x1e\x05", 4);

// open() gets a path and no other context, so the key is found through this pointer; null while
// there is none.
ScriptedFidoKey* current = nullptr;

// The generator of P-256: a valid public key for the key agreement.
const QByteArray curveX =
    QByteArray::fromHex("6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296");
const QByteArray curveY =
    QByteArray::fromHex("4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");

QByteArray status(quint8 code, const QCborMap& body = {})
{
    QByteArray out(1, char(code));
    if (!body.isEmpty())
        out += QCborValue(body).toCbor();
    return out;
}

} // namespace

ScriptedFidoKey::ScriptedFidoKey()
{
    current = this;
}

ScriptedFidoKey::~ScriptedFidoKey()
{
    // A newer key may have taken the place already; destroying the older one must leave it there.
    if (current == this)
        current = nullptr;
}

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

void* ScriptedFidoKey::open(const char*)
{
    return current;
}

void ScriptedFidoKey::close(void*) {}

// The timeout is ignored: with nothing queued and no touch awaited the read fails at once, so a
// silent key costs a test no waiting time.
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
            // The lock is released before the sleep so that a cancel written from another thread
            // can get in; its answer is then queued and goes out on the second pass in place of a
            // keepalive.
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
    return int(length);
}

void ScriptedFidoKey::received(const QByteArray& report)
{
    QMutexLocker lock(&m_mutex);
    const quint8 type = quint8(report.at(4));
    // The high bit marks a message's first report, which has 7 bytes of header; later ones have 5.
    // A message of 100 bytes brings 57 with the first report and the remaining 43 with the next,
    // where qMin cuts off the padding.
    if (type & 0x80) {
        m_channel = report.left(4);
        m_command = type & 0x7f;
        m_expected = (quint8(report.at(5)) << 8) | quint8(report.at(6));
        m_message = report.mid(7, qMin(m_expected, reportSize - 7));
    } else {
        m_message += report.mid(5, qMin(m_expected - int(m_message.size()), reportSize - 5));
    }
    if (m_message.size() >= m_expected)
        handle(m_command, m_message);
}

// Runs under the lock taken in received(); QMutex is not recursive here, so nothing called from
// this method may lock it again.
void ScriptedFidoKey::handle(quint8 command, const QByteArray& payload)
{
    if (behaviour == Behaviour::silent)
        return;
    switch (command) {
    case cmdInit: {
        QByteArray answer = payload.left(8); // the host's nonce
        // The answer still goes out on the channel the host wrote to; the host uses the assigned
        // one from its next message on.
        answer += assignedChannel;
        answer += QByteArray::fromHex("0201000005"); // CTAPHID 2, version 1.0.0, wink and CBOR
        reply(cmdInit, answer);
        break;
    }
    case cmdCancel:
        if (m_waiting) {
            m_waiting = false;
            m_outgoing.clear();
            // A cancel has no answer of its own: it ends the CBOR request that is waiting, so the
            // status goes out under that command.
            reply(cmdCbor, status(FIDO_ERR_KEEPALIVE_CANCEL));
        }
        break;
    case cmdCbor:
        // Empty means no answer yet: the touch is awaited, and read() sends keepalives meanwhile.
        if (const QByteArray answer = cbor(payload); !answer.isEmpty())
            reply(cmdCbor, answer);
        break;
    default:
        break;
    }
}

QByteArray ScriptedFidoKey::cbor(const QByteArray& request)
{
    const quint8 operation = quint8(request.at(0));
    const QCborMap parameters = QCborValue::fromCbor(request.mid(1)).toMap();
    switch (operation) {
    case 0x04: { // authenticatorGetInfo
        QCborMap info;
        info.insert(1, QCborArray{QStringLiteral("FIDO_2_0")});
        info.insert(3, QByteArray(16, '\x5a'));
        QCborMap options;
        options.insert(QStringLiteral("up"), true);
        options.insert(QStringLiteral("clientPin"), pinSet);
        info.insert(4, options);
        info.insert(6, QCborArray{1});
        return status(0, info);
    }
    case 0x01: { // authenticatorMakeCredential
        makeCredentialRequests.append(parameters);
        if (pinSet && !parameters.contains(8))
            return status(FIDO_ERR_PIN_REQUIRED);
        if (behaviour == Behaviour::waitForTouch) {
            m_waiting = true;
            return {};
        }
        CredentialRequest asked;
        asked.clientDataHash = parameters.value(1).toByteArray();
        asked.rpId = parameters.value(2).toMap().value(QStringLiteral("id")).toString();
        asked.userId = parameters.value(3).toMap().value(QStringLiteral("id")).toByteArray();
        asked.userName = parameters.value(3).toMap().value(QStringLiteral("name")).toString();
        const CreatedCredential made = SoftwareAuthenticator::create(asked);
        lastReply = QCborMap();
        lastReply.insert(1, made.format);
        lastReply.insert(2, made.authData);
        // The statement is already encoded; inserted without decoding, it would go out as a byte
        // string instead of a map.
        lastReply.insert(3, QCborValue::fromCbor(made.attStmt));
        return status(0, lastReply);
    }
    case 0x06: { // authenticatorClientPIN
        const int subcommand = int(parameters.value(2).toInteger());
        pinSubcommands.append(subcommand);
        if (subcommand == 2) { // getKeyAgreement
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
        return status(FIDO_ERR_PIN_INVALID);
    }
    default:
        return status(0x01); // invalid command
    }
}

// Cuts an answer into reports padded with zeros to 64 bytes. A payload of 200 bytes becomes four:
// 57 bytes after the long header, then 59, 59 and 25 after short ones numbered from 0.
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
