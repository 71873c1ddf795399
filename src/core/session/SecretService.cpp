/*
 * Talks to the Secret Service over the session bus to find keyring items and unlock them, without
 * blocking. search() and unlock() both go through callSecretService(), which folds a missing bus
 * connection and an error reply into one empty optional. When the reply to Unlock names a prompt,
 * a SecretPromptWatcher takes over: it subscribes to the prompt's Completed signal, asks for the
 * prompt to be shown, reports the answer and then deletes itself.
 */
#include "core/session/SecretService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>

namespace zelvane {

namespace {

const QString secretsBusName = QStringLiteral("org.freedesktop.secrets");
const QString secretsServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString secretsServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString secretsPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

// Calls `method` on the Secret Service; `done` gets the reply, or none when
// no service answered.
void callSecretService(const QString& path, const QString& dbusInterface, const QString& method,
                       const QVariantList& arguments, std::function<void(std::optional<QDBusMessage>)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus connection `done` runs right here, before the call returns; in the other case
    // it runs later, from the event loop.
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(secretsBusName, path, dbusInterface, method);
    message.setArguments(arguments);
    // The watcher has no parent, so it must release itself in the handler below.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         // Deferred, because the watcher is still emitting its signal at this
                         // point.
                         finished->deleteLater();
                         const QDBusMessage reply = finished->reply();
                         // An error reply, a timeout included, has another type and so counts as
                         // no answer.
                         if (reply.type() != QDBusMessage::ReplyMessage)
                             done(std::nullopt);
                         else
                             done(reply);
                     });
}

QList<QDBusObjectPath> objectPaths(const QVariant& argument)
{
    return qdbus_cast<QList<QDBusObjectPath>>(argument);
}

// Waits for the keyring's unlock prompt to be answered.
class SecretPromptWatcher : public QObject {
    Q_OBJECT

public:
    SecretPromptWatcher(QString path, std::function<void(bool)> done)
        : m_path(std::move(path)), m_done(std::move(done))
    {
    }

    void start()
    {
        // Connected before the prompt shows, so that no answer is missed.
        if (!QDBusConnection::sessionBus().connect(secretsBusName, m_path, secretsPromptInterface,
                                                   QStringLiteral("Completed"), this,
                                                   SLOT(completed(bool, QDBusVariant)))) {
            finish(false);
            return;
        }
        // A good reply says only that the call was accepted, so the wait goes on until Completed
        // arrives. The guard is null when the watcher was already deleted by the time this reply
        // comes in.
        callSecretService(m_path, secretsPromptInterface, QStringLiteral("Prompt"), {QString()},
                          [guard = QPointer<SecretPromptWatcher>(this)](std::optional<QDBusMessage> reply) {
                              if (guard && !reply)
                                  guard->finish(false);
                          });
    }

public slots:
    // The string-based connect matches this signature by its text: change the parameters without
    // changing both SLOT strings and the connect fails, which start() reports as `done(false)`.
    void completed(bool dismissed, const QDBusVariant& result)
    {
        Q_UNUSED(result);
        finish(!dismissed);
    }

private:
    void finish(bool unlocked)
    {
        // An empty `m_done` marks a wait that has ended, so a failed call and a Completed signal
        // cannot both report.
        if (!m_done)
            return;
        QDBusConnection::sessionBus().disconnect(secretsBusName, m_path, secretsPromptInterface,
                                                 QStringLiteral("Completed"), this,
                                                 SLOT(completed(bool, QDBusVariant)));
        // Taken out of the member before it is called, so that a nested finish() finds nothing
        // left to run.
        const auto done = std::exchange(m_done, nullptr);
        deleteLater();
        done(unlocked);
    }

    QString m_path;
    std::function<void(bool)> m_done;
};

} // namespace

namespace SecretService {

void search(const QMap<QString, QString>& attributes, std::function<void(std::optional<Items>)> done)
{
    // QtDBus can marshal this map type only once it is registered; the static makes that happen on
    // the first search alone.
    static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered);
    callSecretService(
        secretsServicePath, secretsServiceInterface, QStringLiteral("SearchItems"),
        {QVariant::fromValue(attributes)}, [done = std::move(done)](std::optional<QDBusMessage> reply) {
            // The size check comes first because both lists are read by position below: unlocked
            // items, then locked ones, the order of Items' fields.
            if (!reply || reply->arguments().size() != 2) {
                done(std::nullopt);
                return;
            }
            done(Items{objectPaths(reply->arguments().at(0)), objectPaths(reply->arguments().at(1))});
        });
}

void unlock(const QList<QDBusObjectPath>& items, std::function<void(bool)> done)
{
    callSecretService(secretsServicePath, secretsServiceInterface, QStringLiteral("Unlock"),
                      {QVariant::fromValue(items)},
                      [done = std::move(done), count = items.size()](std::optional<QDBusMessage> reply) {
                          if (!reply || reply->arguments().size() != 2) {
                              done(false);
                              return;
                          }
                          const QString prompt = qdbus_cast<QDBusObjectPath>(reply->arguments().at(1)).path();
                          // The path "/" stands for "no prompt needed", so the first list is
                          // already the final result. Fewer paths than were asked for means
                          // failure: 3 items sent and 2 returned gives `done(false)`.
                          if (prompt == QLatin1String("/")) {
                              done(objectPaths(reply->arguments().at(0)).size() == count);
                              return;
                          }
                          (new SecretPromptWatcher(prompt, done))->start();
                      });
}

} // namespace SecretService

} // namespace zelvane

#include "SecretService.moc"
