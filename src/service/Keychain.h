#pragma once

#include "service/TokenStore.h"

#include <QObject>
#include <QQueue>

namespace QKeychain {
class Job;
}

// The session token in the system keyring (the Secret Service: GNOME
// Keyring, KWallet), one item per account under the service name
// "com.zelvane.mac", the value as UTF-8. There is no plain-file fallback:
// when no keyring answers, nothing is stored and the token lives only in the
// client's memory for this run.
//
// The keyring answers asynchronously; jobs run one after another in the order
// they were asked for, so a removal followed by a save can never land the
// other way round, and nothing re-enters the event loop.
class Keychain : public QObject, public TokenStore {
    Q_OBJECT
public:
    static const QString service;

    explicit Keychain(QObject* parent = nullptr);
    ~Keychain() override;

    void save(const QString& value, const QString& account) override;
    QCoro::Task<std::optional<QString>> load(QString account) override;
    void remove(const QString& account) override;

private:
    // Runs `job` after every job queued before it and deletes it once its
    // finished signal has been delivered.
    void enqueue(QKeychain::Job* job);
    void startNext();

    QQueue<QKeychain::Job*> m_queue;
    bool m_running = false;
};
