#include "service/Keychain.h"

#include <QCoroSignal>
#include <QStringDecoder>
#include <qt6keychain/keychain.h>

const QString Keychain::service = QStringLiteral("com.zelvane.mac");

Keychain::Keychain(QObject* parent) : QObject(parent) {}

Keychain::~Keychain()
{
    qDeleteAll(m_queue);
}

void Keychain::enqueue(QKeychain::Job* job)
{
    // Never a plain-text file in place of the keyring.
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    m_queue.enqueue(job);
    startNext();
}

void Keychain::startNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    m_running = true;
    QKeychain::Job* job = m_queue.dequeue();
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job* finished) {
        finished->deleteLater();
        m_running = false;
        startNext();
    });
    job->start();
}

void Keychain::save(const QString& value, const QString& account)
{
    // Delete first, then write: the item is replaced, never duplicated.
    auto* removal = new QKeychain::DeletePasswordJob(service);
    removal->setKey(account);
    enqueue(removal);
    auto* write = new QKeychain::WritePasswordJob(service);
    write->setKey(account);
    // Stored as text: the keyring holds the UTF-8 bytes themselves.
    write->setTextData(value);
    enqueue(write);
}

void Keychain::remove(const QString& account)
{
    auto* removal = new QKeychain::DeletePasswordJob(service);
    removal->setKey(account);
    enqueue(removal);
}

QCoro::Task<std::optional<QString>> Keychain::load(QString account)
{
    auto* read = new QKeychain::ReadPasswordJob(service);
    read->setKey(account);
    enqueue(read);
    // The job starts after every earlier one; it is deleted only after its
    // finished signal has been delivered, this wait included.
    co_await qCoro(read, &QKeychain::Job::finished);
    if (read->error() != QKeychain::NoError)
        co_return std::nullopt;
    // The value as stored, not re-encoded: anything that is not UTF-8 reads
    // as no token.
    const QByteArray bytes = read->binaryData();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        co_return std::nullopt;
    co_return text;
}
