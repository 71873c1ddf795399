#pragma once

#include <QObject>
#include <QString>

namespace zelvane {

// Asks the desktop session not to log out while the app holds something the
// user would lose, through the desktop portal (org.freedesktop.portal.Inhibit,
// flag 1: log-out) with a reason the session shows the user. The portal
// answers with a request handle that stands for the inhibition until it is
// closed. Without a portal (a bare X session) nothing is asked, and a log-out
// ends the app as SIGTERM does.
class LogoutInhibitor : public QObject {
    Q_OBJECT

public:
    static constexpr uint logoutFlag = 1;

    // The portal on the session bus; `service` names another one (tests).
    explicit LogoutInhibitor(QObject* parent = nullptr,
                             QString service = QStringLiteral("org.freedesktop.portal.Desktop"));
    ~LogoutInhibitor() override;

    static QString reason();

    // Asks for the inhibition, or gives it up. Repeats change nothing.
    void setInhibited(bool inhibited);
    bool isInhibited() const { return m_wanted; }

signals:
    // The portal holds an inhibition (true) or none any more (false).
    void heldChanged(bool held);

private:
    void ask();
    void release();

    QString m_service;
    bool m_wanted = false;
    bool m_asking = false;
    // The portal's handle while it holds an inhibition.
    QString m_handle;
};

} // namespace zelvane
