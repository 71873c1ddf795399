/*
 * Merges two independent sources, logind's sleep signal and Qt's network reachability, into the
 * one signal woke(). The constructor subscribes to both and logs a source it cannot follow; the
 * object then works with whatever is left. The two handlers decide which reports count as a
 * return.
 */
#include "core/platform/SystemWake.h"

#include "core/logging/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

namespace zelvane {

namespace {
// Reset when the object is destroyed along with the application that owns it, so shared() never
// returns a dangling reference. The check and creation there take no lock, so first calls must not
// race between threads.
SystemWake* theShared = nullptr;
} // namespace

SystemWake& SystemWake::shared()
{
    if (!theShared) {
        theShared = new SystemWake(true, QCoreApplication::instance());
        connect(theShared, &QObject::destroyed, [] { theShared = nullptr; });
    }
    return *theShared;
}

SystemWake::SystemWake(bool followNetwork, QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Only from logind itself: the match names its well-known name, so a
    // signal of the same shape from any other sender is not heard.
    m_followsSleep =
        bus.isConnected() &&
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(onPrepareForSleep(bool)));
    if (!m_followsSleep)
        qCInfo(lcPlatform).noquote() << "Not following sleep and wake:"
                                     << (bus.isConnected() ? bus.lastError().message()
                                                           : QStringLiteral("no system bus"));
    if (!followNetwork)
        return;
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcPlatform) << "Not following the network: no network information here";
        return;
    }
    QNetworkInformation* network = QNetworkInformation::instance();
    // Read before connecting, so the first change is compared with the real state and not with
    // Unknown, from which going online emits nothing.
    m_reachability = network->reachability();
    connect(network, &QNetworkInformation::reachabilityChanged, this, &SystemWake::onReachability);
}

SystemWake::~SystemWake() = default;

void SystemWake::onPrepareForSleep(bool sleeping)
{
    if (!sleeping)
        emit woke();
}

void SystemWake::onReachability(QNetworkInformation::Reachability reachability)
{
    using R = QNetworkInformation::Reachability;
    // Stores every change, even a silent one: Disconnected, Unknown, Online emits nothing, because
    // by then `before` is Unknown.
    const R before = std::exchange(m_reachability, reachability);
    if (reachability == R::Online && (before == R::Disconnected || before == R::Local || before == R::Site))
        emit woke();
}

} // namespace zelvane
