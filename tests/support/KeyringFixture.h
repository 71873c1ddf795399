#pragma once

// The real Secret Service (gnome-keyring in a private D-Bus session, as
// scripts/test.sh runs the keyring tests), asked over D-Bus directly rather
// than through the code under test: how many items an account has, and a
// collection of the test's own that it can lock and unlock without a prompt
// (through gnome-keyring's internal interface, which takes the password).
// Link Qt6::DBus.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace zelvane::keyringfixture {

inline const QString secrets = QStringLiteral("org.freedesktop.secrets");
inline const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
inline const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");

// A secret as the Secret Service sends it: (session, parameters, value,
// content type).
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType = QStringLiteral("text/plain");
};

inline QDBusArgument& operator<<(QDBusArgument& argument, const Secret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, Secret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace zelvane::keyringfixture

Q_DECLARE_METATYPE(zelvane::keyringfixture::Secret)

namespace zelvane::keyringfixture {

inline QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(secrets, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

inline bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (bus.interface()->isServiceRegistered(secrets))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(secrets);
}

inline void registerTypes()
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    qDBusRegisterMetaType<Secret>();
}

// The attributes QtKeychain gives the item of (service, account).
inline QMap<QString, QString> itemAttributes(const QString& service, const QString& account)
{
    return {{QStringLiteral("server"), service}, {QStringLiteral("user"), account}};
}

// How many items the Secret Service holds with `attributes`, locked ones
// included; -1 when it does not answer.
inline int itemCount(const QMap<QString, QString>& attributes)
{
    const QDBusMessage reply =
        call(servicePath, serviceInterface, QStringLiteral("SearchItems"), {QVariant::fromValue(attributes)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return -1;
    int count = 0;
    for (const QVariant& argument : reply.arguments())
        count += int(qdbus_cast<QList<QDBusObjectPath>>(argument).size());
    return count;
}

// No unlock prompt can show in this session: the keyring ends each one as
// the user's cancel would. (A private session has no display anyway; this
// also holds when the tests run under one.)
inline bool noPromptCanShow()
{
    QMap<QString, QString> environment{{QStringLiteral("DISPLAY"), QString()},
                                       {QStringLiteral("WAYLAND_DISPLAY"), QString()}};
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    message.setArguments({QVariant::fromValue(environment)});
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

// A collection of the test's own, created, locked and unlocked with its
// password, no prompt involved. Deleted with the object.
class TestCollection {
public:
    TestCollection(const TestCollection&) = delete;
    TestCollection& operator=(const TestCollection&) = delete;

    static std::unique_ptr<TestCollection> create(const QString& label)
    {
        std::unique_ptr<TestCollection> collection(new TestCollection);
        const QDBusMessage session =
            call(servicePath, serviceInterface, QStringLiteral("OpenSession"),
                 {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() != 2)
            return nullptr;
        collection->m_session = qdbus_cast<QDBusObjectPath>(session.arguments().at(1));
        QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Collection.Label"), label}};
        const QDBusMessage created =
            call(servicePath, internalInterface(), QStringLiteral("CreateWithMasterPassword"),
                 {properties, QVariant::fromValue(collection->master())});
        if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
            return nullptr;
        collection->m_path = qdbus_cast<QDBusObjectPath>(created.arguments().at(0)).path();
        return collection;
    }

    ~TestCollection()
    {
        unlock();
        call(m_path, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Delete"));
    }

    // Stores an item with these attributes and the text as its secret.
    bool addItem(const QString& label, const QMap<QString, QString>& attributes, const QByteArray& text)
    {
        QVariantMap properties{
            {QStringLiteral("org.freedesktop.Secret.Item.Label"), label},
            {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes)}};
        Secret secret;
        secret.session = m_session;
        secret.value = text;
        const QDBusMessage reply =
            call(m_path, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("CreateItem"),
                 {properties, QVariant::fromValue(secret), false});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    bool lock()
    {
        const QDBusMessage reply =
            call(servicePath, serviceInterface, QStringLiteral("Lock"),
                 {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(m_path)})});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    bool unlock()
    {
        const QDBusMessage reply =
            call(servicePath, internalInterface(), QStringLiteral("UnlockWithMasterPassword"),
                 {QVariant::fromValue(QDBusObjectPath(m_path)), QVariant::fromValue(master())});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    const QString& path() const { return m_path; }

private:
    TestCollection() = default;

    static QString internalInterface()
    {
        return QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface");
    }

    Secret master() const
    {
        Secret secret;
        secret.session = m_session;
        secret.value = QByteArrayLiteral("collection password");
        return secret;
    }

    QDBusObjectPath m_session;
    QString m_path;
};

} // namespace zelvane::keyringfixture
