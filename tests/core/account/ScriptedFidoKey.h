#pragma once

// A FIDO2 security key in software, spoken to in raw CTAPHID reports through
// libfido2's own I/O hooks: the library frames, encodes and parses as it does
// with a key on USB. It answers INIT, authenticatorGetInfo, makeCredential
// (a real P-256 credential with "packed" self-attestation) and clientPIN's
// key agreement, and scripts the outcomes a key can have.

#include <QByteArray>
#include <QCborMap>
#include <QList>
#include <QMutex>

#include <fido.h>

namespace zelvane {

class ScriptedFidoKey {
public:
    enum class Behaviour {
        create,      // makes the credential at once
        silent,      // never answers (unplugged while opening)
        waitForTouch // keeps the request alive until the host cancels it
    };

    Behaviour behaviour = Behaviour::create;
    bool pinSet = false; // a request without a PIN token is refused; every PIN is wrong

    // What the key was asked: each makeCredential's parameters, and the
    // clientPIN subcommands.
    QList<QCborMap> makeCredentialRequests;
    QList<int> pinSubcommands;
    // What it answered to the last makeCredential.
    QCborMap lastReply;

    ScriptedFidoKey();
    ~ScriptedFidoKey();

    // The I/O functions of the key that is current (the one made last).
    static const fido_dev_io_t* io();
    bool isWaitingForTouch();

private:
    static void* open(const char* path);
    static void close(void* handle);
    static int read(void* handle, unsigned char* buffer, size_t length, int ms);
    static int write(void* handle, const unsigned char* buffer, size_t length);

    void received(const QByteArray& report);
    void handle(quint8 command, const QByteArray& payload);
    QByteArray cbor(const QByteArray& request);
    void reply(quint8 command, const QByteArray& payload);

    QMutex m_mutex;
    QByteArray m_channel;
    QByteArray m_message;
    quint8 m_command = 0;
    int m_expected = 0;
    QList<QByteArray> m_outgoing;
    bool m_waiting = false;
};

} // namespace zelvane
