#include "core/session/Keychain.h"
#include "core/logging/Log.h"
#include "core/session/SecretService.h"

#include <QCoroSignal>
#include <QEventLoop>
#include <QObject>
#include <QQueue>
#include <QStringDecoder>
#include <QTimer>
#include <functional>
#include <memory>
#include <qt6keychain/keychain.h>

namespace zelvane {

const QString Keychain::service = QStringLiteral("com.zelvane.mac");

namespace {

// The process-wide line of keyring work: QtKeychain jobs and the questions
// asked of the Secret Service directly, one after another.
class KeyringQueue : public QObject {
    Q_OBJECT
public:
    // Work that calls `done` once it has ended.
    using Step = std::function<void(std::function<void()> done)>;

    static KeyringQueue& instance()
    {
        static KeyringQueue queue;
        return queue;
    }

    // Runs `step` after every step queued before it.
    void enqueue(Step step)
    {
        m_steps.enqueue(std::move(step));
        startNext();
    }

    // Runs `job` as a step unless `skip` says so when its turn comes;
    // `finished` sees the job as it ends, and the job is deleted after.
    void enqueue(QKeychain::Job* job, std::function<void(const QKeychain::Job&)> finished = {},
                 std::function<bool()> skip = {})
    {
        // Never a plain-text file in place of the keyring.
        job->setInsecureFallback(false);
        job->setAutoDelete(false);
        enqueue([job, finished = std::move(finished), skip = std::move(skip)](std::function<void()> done) {
            if (skip && skip()) {
                delete job;
                done();
                return;
            }
            QObject::connect(job, &QKeychain::Job::finished, job, [finished, done](QKeychain::Job* ended) {
                // A missing entry is an answer (no token stored), not a fault.
                if (ended->error() != QKeychain::NoError && ended->error() != QKeychain::EntryNotFound)
                    qCWarning(lcSession).noquote() << "Keyring job failed:" << ended->errorString();
                if (finished)
                    finished(*ended);
                ended->deleteLater();
                done();
            });
            job->start();
        });
    }

    bool idle() const { return !m_running && m_steps.isEmpty(); }

signals:
    void jobFinished();

private:
    void startNext()
    {
        if (m_running || m_steps.isEmpty())
            return;
        m_running = true;
        const Step step = m_steps.dequeue();
        // Each end is announced from an event of its own, also that of a
        // step that ends at once: an awaiter of jobFinished resumes from a
        // queued call, and must not hear a second end before it has.
        step([this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_running = false;
                    emit jobFinished();
                    startNext();
                },
                Qt::QueuedConnection);
        });
    }

    QQueue<Step> m_steps;
    bool m_running = false;
};

QMap<QString, QString> itemAttributes(const QString& account)
{
    // The attributes QtKeychain gives the item of (service, account).
    return {{QStringLiteral("server"), Keychain::service}, {QStringLiteral("user"), account}};
}

TokenStore::Access accessAfter(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        return TokenStore::Access::open;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return TokenStore::Access::locked;
    default:
        return TokenStore::Access::unavailable;
    }
}

// Waits until `finished` holds, one ended step at a time.
QCoro::Task<void> untilFinished(std::shared_ptr<const bool> finished)
{
    KeyringQueue& queue = KeyringQueue::instance();
    while (!*finished)
        co_await qCoro(&queue, &KeyringQueue::jobFinished);
}

} // namespace

QCoro::Task<TokenStore::Access> Keychain::save(QString value, QString account)
{
    struct Outcome {
        bool finished = false;
        Access access = Access::open;
    };
    auto outcome = std::make_shared<Outcome>();
    KeyringQueue& queue = KeyringQueue::instance();
    // A stored copy in a locked collection is out of the deletion's reach,
    // and the write would put a second one beside it. Such a copy is
    // unlocked first (the keyring asks the user); while it stays locked
    // nothing is written, and the token lives in memory only.
    queue.enqueue([account, outcome](std::function<void()> done) {
        SecretService::search(itemAttributes(account),
                              [outcome, done](std::optional<SecretService::Items> items) {
                                  if (!items || items->locked.isEmpty()) {
                                      done();
                                      return;
                                  }
                                  SecretService::unlock(items->locked, [outcome, done](bool unlocked) {
                                      if (!unlocked)
                                          *outcome = {true, Access::locked};
                                      done();
                                  });
                              });
    });
    // Delete first, then write: the item is replaced, never duplicated.
    const auto skip = [outcome] { return outcome->finished; };
    auto* removal = new QKeychain::DeletePasswordJob(service);
    removal->setKey(account);
    queue.enqueue(removal, {}, skip);
    auto* write = new QKeychain::WritePasswordJob(service);
    write->setKey(account);
    // Stored as text: the keyring holds the UTF-8 bytes themselves.
    write->setTextData(value);
    queue.enqueue(
        write,
        [outcome](const QKeychain::Job& job) {
            *outcome = {true, accessAfter(job.error())};
        },
        skip);
    co_await untilFinished(std::shared_ptr<const bool>(outcome, &outcome->finished));
    co_return outcome->access;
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

QCoro::Task<TokenStore::Reading> Keychain::read(QString account)
{
    // Taken from the job as it finishes: the job is deleted soon after.
    struct Outcome {
        bool finished = false;
        QKeychain::Error error = QKeychain::NoError;
        std::optional<QByteArray> bytes;
        bool lockedCopy = false;
    };
    auto outcome = std::make_shared<Outcome>();
    auto* read = new QKeychain::ReadPasswordJob(service);
    read->setKey(account);
    KeyringQueue& queue = KeyringQueue::instance();
    queue.enqueue(read, [outcome](const QKeychain::Job& job) {
        outcome->error = job.error();
        if (job.error() == QKeychain::NoError)
            outcome->bytes = static_cast<const QKeychain::ReadPasswordJob&>(job).binaryData();
    });
    // A copy whose unlock prompt was cancelled reads as "not found": the
    // Secret Service tells whether one sits in a locked collection.
    queue.enqueue([account, outcome](std::function<void()> done) {
        if (outcome->error != QKeychain::EntryNotFound) {
            outcome->finished = true;
            done();
            return;
        }
        SecretService::search(itemAttributes(account),
                              [outcome, done](std::optional<SecretService::Items> items) {
                                  outcome->lockedCopy = items && !items->locked.isEmpty();
                                  outcome->finished = true;
                                  done();
                              });
    });
    co_await untilFinished(std::shared_ptr<const bool>(outcome, &outcome->finished));

    Reading reading;
    reading.access = outcome->lockedCopy ? Access::locked : accessAfter(outcome->error);
    if (!outcome->bytes)
        co_return reading;
    // The value as stored, not re-encoded: anything that is not UTF-8 reads
    // as no token.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(*outcome->bytes);
    if (!decoder.hasError())
        reading.value = text;
    co_return reading;
}

} // namespace zelvane

#include "Keychain.moc"
