#pragma once

#include <QNetworkInformation>
#include <QObject>

namespace zelvane {

// Tells when the computer is back from sleep, or its network is back: either
// way, what a screen shows of the service has missed its polls, and the
// next poll may be many seconds away.
//
// Waking is logind's PrepareForSleep(false) (org.freedesktop.login1.Manager
// on the system bus; a system without logind, or without a system bus, never
// tells). The network coming back is Qt's network information going to
// online from disconnected, local or site reachability; the reachability the
// backend first states, or an unknown one, is no return.
class SystemWake : public QObject {
    Q_OBJECT
public:
    // The one every screen shares.
    static SystemWake& shared();

    // Follows the system bus (DBUS_SYSTEM_BUS_ADDRESS chooses it, as for
    // every program) and, when `followNetwork`, the network information.
    explicit SystemWake(bool followNetwork = true, QObject* parent = nullptr);
    ~SystemWake() override;

    // Whether the system bus could be followed.
    bool followsSleep() const { return m_followsSleep; }

signals:
    void woke();

private slots:
    void onPrepareForSleep(bool sleeping);

private:
    void onReachability(QNetworkInformation::Reachability reachability);

    bool m_followsSleep = false;
    QNetworkInformation::Reachability m_reachability = QNetworkInformation::Reachability::Unknown;
};

} // namespace zelvane
