#include "core/platform/DesktopColorScheme.h"

#include "core/logging/Log.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMetaObject>

namespace zelvane {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject* parent) : QObject(parent)
{
    startAsking();
}

DesktopColorScheme::DesktopColorScheme(const QString& busAddress, QObject* parent)
    : QObject(parent), m_connection(QStringLiteral("zelvane-colour-scheme-%1").arg(quintptr(this), 0, 16))
{
    startAsking(busAddress);
}

DesktopColorScheme::~DesktopColorScheme()
{
    // The helper thread names this object as the receiver of what it asks.
    if (m_asking.joinable())
        m_asking.join();
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

void DesktopColorScheme::startAsking(const QString& busAddress)
{
    // The slot is found by its signature's type names: QDBusVariant must be
    // known by name before the first use of the type does it.
    qRegisterMetaType<QDBusVariant>();
    // Connecting to the bus blocks until the bus has answered (or, with no
    // bus, until the attempt has failed), milliseconds the first window need
    // not wait for: a thread of its own connects and asks while the window
    // is built, and takeAnswerIfIn() meets it before the window shows.
    m_asking = std::thread([this, busAddress] {
        ask(busAddress);
        // The event loop takes the answer (or the lack of a bus) if the
        // window did not.
        QMetaObject::invokeMethod(this, &DesktopColorScheme::watchRead, Qt::QueuedConnection);
    });
}

void DesktopColorScheme::ask(const QString& busAddress)
{
    if (!m_connection.isEmpty())
        QDBusConnection::connectToBus(busAddress, m_connection);
    QDBusConnection bus =
        m_connection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connection);
    if (!bus.isConnected())
        return;
    // Listening first: a change between the read and the subscription is not
    // lost. Both are delivered on this object's thread.
    if (!bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcPlatform) << "cannot follow the desktop colour scheme:" << bus.lastError().message();
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    m_pendingRead = bus.asyncCall(read, readTimeoutMs);
}

void DesktopColorScheme::watchRead()
{
    if (!m_waiting || m_read)
        return;
    if (m_asking.joinable())
        m_asking.join();
    if (!m_pendingRead) {
        // No bus: nobody to ask.
        m_waiting = false;
        return;
    }
    m_read = new QDBusPendingCallWatcher(*m_pendingRead, this);
    connect(m_read, &QDBusPendingCallWatcher::finished, this, &DesktopColorScheme::takeAnswer);
}

void DesktopColorScheme::takeAnswerIfIn()
{
    watchRead();
    if (m_read && m_read->isFinished())
        takeAnswer();
}

void DesktopColorScheme::takeAnswer()
{
    if (!m_read)
        return;
    const QDBusMessage reply = m_read->reply();
    m_read->deleteLater();
    m_read = nullptr;
    m_waiting = false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // No portal (a bare X session, a test) or an old one without the
        // setting: the platform's palette stays as it is.
        qCDebug(lcPlatform) << "no desktop colour scheme:" << reply.errorName();
        return;
    }
    qCDebug(lcPlatform) << "desktop colour scheme read";
    set(fromValue(reply.arguments().constFirst()));
}

DesktopColorScheme::Preference DesktopColorScheme::fromValue(const QVariant& value)
{
    QVariant v = value;
    // Read answers a variant holding the value's variant; the signal and
    // ReadOne carry one variant. A handful of levels is all any portal uses.
    for (int depth = 0; depth < 4 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    // The setting is a D-Bus uint32; a text or anything else is no number of ours.
    switch (v.userType()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        break;
    default:
        return Preference::noPreference;
    }
    const qlonglong number = v.toLongLong();
    if (number < 0 || number > 2)
        return Preference::noPreference;
    return Preference(number);
}

void DesktopColorScheme::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    // A change heard before the first read's answer is newer than that answer.
    if (m_read) {
        m_read->deleteLater();
        m_read = nullptr;
    }
    m_waiting = false;
    set(fromValue(value.variant()));
}

void DesktopColorScheme::set(Preference preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged(preference);
}

} // namespace zelvane
