/*
 * Asks the desktop portal over the session bus to hold back log-out, and closes that request when
 * it is no longer wanted. The wish, the call in flight and the granted handle are tracked
 * separately because the answer arrives later, through the event loop. A change of wish during a
 * call is only recorded, and the reply handler settles it. The heldChanged signal follows the
 * handle, not the wish.
 */
#include "core/platform/LogoutInhibitor.h"

#include "core/logging/Log.h"
#include "core/platform/Tr.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace zelvane {

namespace {

const QString inhibitPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString inhibitPortalInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString inhibitRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

LogoutInhibitor::LogoutInhibitor(QObject* parent, QString service)
    : QObject(parent), m_service(std::move(service))
{
}

LogoutInhibitor::~LogoutInhibitor()
{
    // The portal also drops it when the app leaves the bus; saying so is
    // quicker.
    release();
}

QString LogoutInhibitor::reason()
{
    return Tr::tr("Unsaved changes in Zelvane");
}

void LogoutInhibitor::setInhibited(bool inhibited)
{
    if (inhibited == m_wanted)
        return;
    m_wanted = inhibited;
    // Keeps to one call at a time: after true, false, true in quick succession a single Inhibit is
    // sent, and its reply finds the wish true and keeps the handle.
    if (m_asking)
        return; // The answer decides.
    if (inhibited)
        ask();
    else
        release();
}

void LogoutInhibitor::ask()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, inhibitPortalPath, inhibitPortalInterface,
                                                       QStringLiteral("Inhibit"));
    // No parent window: the portal asks for its handle's text form only to
    // place a dialog, and inhibiting log-out shows none.
    call << QString() << logoutFlag << QVariantMap{{QStringLiteral("reason"), reason()}};
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError()) {
            qCInfo(lcPlatform).noquote()
                << "the session cannot be asked to wait for a log-out:" << reply.error().message();
            return;
        }
        // Stored before the wish is checked, since release() does nothing without a handle.
        m_handle = reply.value().path();
        emit heldChanged(true);
        // Given up while it was asked for.
        if (!m_wanted)
            release();
    });
}

void LogoutInhibitor::release()
{
    if (m_handle.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Built before the handle is cleared, because the handle is the object path that Close is sent
    // to.
    const QDBusMessage close =
        QDBusMessage::createMethodCall(m_service, m_handle, inhibitRequestInterface, QStringLiteral("Close"));
    // Cleared even with the bus gone, so a repeated release() returns early and each grant is
    // announced as ended once.
    m_handle.clear();
    if (bus.isConnected())
        bus.asyncCall(close);
    emit heldChanged(false);
}

} // namespace zelvane
