#include "core/session/Keychain.h"
#include "core/logging/Log.h"

#include <QCoroSignal>
#include <QEventLoop>
#include <QObject>
#include <QQueue>
#include <QStringDecoder>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace zelvane {

const QString Keychain::service = QStringLiteral("com.zelvane.mac");

namespace {

// The process-wide line of keyring jobs.
class KeyringQueue : public QObject {
    Q_OBJECT
public:
    static KeyringQueue& instance()
    {
        static KeyringQueue queue;
        return queue;
    }

    // Runs `job` after every job queued before it and deletes it once its
    // finished signal has been delivered.
    void enqueue(QKeychain::Job* job)
    {
        // Never a plain-text file in place of the keyring.
        job->setInsecureFallback(false);
        job->setAutoDelete(false);
        m_jobs.enqueue(job);
        startNext();
    }

    bool idle() const { return !m_running && m_jobs.isEmpty(); }

signals:
    void jobFinished();

private:
    void startNext()
    {
        if (m_running || m_jobs.isEmpty())
            return;
        m_running = true;
        QKeychain::Job* job = m_jobs.dequeue();
        connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job* finished) {
            // A missing entry is an answer (no token stored), not a fault.
            if (finished->error() != QKeychain::NoError && finished->error() != QKeychain::EntryNotFound)
                qCWarning(lcSession).noquote() << "Keyring job failed:" << finished->errorString();
            finished->deleteLater();
            m_running = false;
            emit jobFinished();
            startNext();
        });
        job->start();
    }

    QQueue<QKeychain::Job*> m_jobs;
    bool m_running = false;
};

} // namespace

void Keychain::save(const QString& value, const QString& account)
{
    // Delete first, then write: the item is replaced, never duplicated.
    auto* removal = new QKeychain::DeletePasswordJob(service);
    removal->setKey(account);
    KeyringQueue::instance().enqueue(removal);
    auto* write = new QKeychain::WritePasswordJob(service);
    write->setKey(account);
    // Stored as text: the keyring holds the UTF-8 bytes themselves.
    write->setTextData(value);
    KeyringQueue::instance().enqueue(write);
}

void Keychain::remove(const QString& account)
{
    auto* removal = new QKeychain::DeletePasswordJob(service);
    removal->setKey(account);
    KeyringQueue::instance().enqueue(removal);
}

bool Keychain::finishPendingWork(std::chrono::milliseconds limit)
{
    KeyringQueue& queue = KeyringQueue::instance();
    if (queue.idle())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&queue, &KeyringQueue::jobFinished, &loop, [&] {
        if (queue.idle())
            loop.quit();
    });
    timeout.start(limit);
    loop.exec();
    if (!queue.idle())
        qCWarning(lcSession) << "Keyring work still pending at exit";
    return queue.idle();
}

QCoro::Task<std::optional<QString>> Keychain::load(QString account)
{
    // Taken from the job as it finishes: the job is deleted soon after.
    struct Outcome {
        bool finished = false;
        std::optional<QByteArray> bytes;
    };
    auto outcome = std::make_shared<Outcome>();
    auto* read = new QKeychain::ReadPasswordJob(service);
    read->setKey(account);
    QObject::connect(read, &QKeychain::Job::finished, read, [outcome](QKeychain::Job* job) {
        outcome->finished = true;
        if (job->error() == QKeychain::NoError)
            outcome->bytes = static_cast<QKeychain::ReadPasswordJob*>(job)->binaryData();
    });
    KeyringQueue& queue = KeyringQueue::instance();
    queue.enqueue(read);
    while (!outcome->finished)
        co_await qCoro(&queue, &KeyringQueue::jobFinished);
    if (!outcome->bytes)
        co_return std::nullopt;
    // The value as stored, not re-encoded: anything that is not UTF-8 reads
    // as no token.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(*outcome->bytes);
    if (decoder.hasError())
        co_return std::nullopt;
    co_return text;
}

} // namespace zelvane

#include "Keychain.moc"
