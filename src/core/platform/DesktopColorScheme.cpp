#include "core/platform/DesktopColorScheme.h"

#include "core/logging/Log.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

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
    follow();
}

DesktopColorScheme::DesktopColorScheme(const QString& busAddress, QObject* parent)
    : QObject(parent), m_connection(QStringLiteral("zelvane-colour-scheme-%1").arg(quintptr(this), 0, 16))
{
    QDBusConnection::connectToBus(busAddress, m_connection);
    follow();
}

DesktopColorScheme::~DesktopColorScheme()
{
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

void DesktopColorScheme::follow()
{
    QDBusConnection bus =
        m_connection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connection);
    if (!bus.isConnected())
        return;
    // The slot is found by its signature's type names: QDBusVariant must be
    // known by name before the first use of the type does it.
    qRegisterMetaType<QDBusVariant>();
    // Listening first: a change between the read and the subscription is not lost.
    if (!bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcPlatform) << "cannot follow the desktop colour scheme:" << bus.lastError().message();
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    m_read = new QDBusPendingCallWatcher(bus.asyncCall(read, readTimeoutMs), this);
    connect(m_read, &QDBusPendingCallWatcher::finished, this, &DesktopColorScheme::takeAnswer);
}

void DesktopColorScheme::takeAnswerIfIn()
{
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
