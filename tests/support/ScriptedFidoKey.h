#pragma once

// A FIDO2 security key in software, spoken to in raw CTAPHID reports through
// libfido2's own I/O hooks: the library frames, encodes and parses as it does
// with a key on USB. It answers INIT, authenticatorGetInfo, makeCredential (a
// real P-256 credential with "packed" self-attestation, kept on the key when
// it is discoverable) and clientPIN (retries, key agreement and a PIN token
// under PIN protocol 1, with a real check of the PIN), and scripts the other
// outcomes a key can have. It checks what it is asked as a key does: the
// options ("rk", "uv"), the exclude list against the credentials it holds,
// and the PIN's proof.

#include <QByteArray>
#include <QCborMap>
#include <QList>
#include <QMutex>
#include <QString>

#include <fido.h>

namespace zelvane {

class ScriptedFidoKey {
public:
    enum class Behaviour {
        create,       // makes the credential at once (a touch is taken as given)
        silent,       // never answers (unplugged while opening)
        waitForTouch, // keeps the request alive until the host cancels it
        noTouch,      // the touch never comes: the key gives up (user action timeout)
        forbidden     // the system does not let the program open the key
    };

    // A credential the key made or was given.
    struct Credential {
        QByteArray id;
        QString rpId;
        QByteArray userId;
        bool discoverable = false;
    };

    Behaviour behaviour = Behaviour::create;
    QByteArray pin;                   // the key's PIN; empty: no PIN set
    int pinRetries = 8;               // wrong PINs left before the PIN is blocked
    bool builtInVerification = false; // a fingerprint reader ("uv")
    bool discoverable = true;         // can store discoverable credentials ("rk")
    int capacity = 25;                // discoverable credentials it has room for
    QList<Credential> credentials;    // what it holds

    // What the key was asked: each makeCredential's parameters, and the
    // clientPIN subcommands.
    QList<QCborMap> makeCredentialRequests;
    QList<int> pinSubcommands;
    // What it answered to the last successful makeCredential.
    QCborMap lastReply;

    ScriptedFidoKey();
    ~ScriptedFidoKey();

    // The I/O functions of the key that is current (the one made last).
    static const fido_dev_io_t* io();
    bool isWaitingForTouch();
    // A finger on the key: a request that waits for a touch makes its
    // credential now. Nothing happens when none waits.
    void touch();

private:
    static void* open(const char* path);
    static void close(void* handle);
    static int read(void* handle, unsigned char* buffer, size_t length, int ms);
    static int write(void* handle, const unsigned char* buffer, size_t length);

    void received(const QByteArray& report);
    void handle(quint8 command, const QByteArray& payload);
    QByteArray cbor(const QByteArray& request);
    QByteArray info() const;
    QByteArray clientPin(const QCborMap& parameters);
    QByteArray makeCredential(const QCborMap& parameters);
    QByteArray createCredential(const QCborMap& parameters, bool verified);
    void reply(quint8 command, const QByteArray& payload);

    QMutex m_mutex;
    QByteArray m_channel;
    QByteArray m_message;
    quint8 m_command = 0;
    int m_expected = 0;
    QList<QByteArray> m_outgoing;
    bool m_waiting = false;
    QCborMap m_waitingRequest; // the makeCredential that waits for a touch
    bool m_waitingVerified = false;
    int m_wrongInARow = 0; // three in a row: no more PINs until it is plugged in again
    QByteArray m_pinToken; // handed out after the right PIN
};

} // namespace zelvane
