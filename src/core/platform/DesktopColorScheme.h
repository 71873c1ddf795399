#pragma once

#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <thread>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace zelvane {

// The desktop's light or dark preference, as the desktop portal
// (org.freedesktop.portal.Settings, "org.freedesktop.appearance"
// "color-scheme") states it. Qt 6.4 follows it on no Linux desktop by
// itself: GNOME above all leaves the Qt palette light under a dark desktop.
//
// The preference is asked for when made, without waiting for the connection
// to the bus or the answer (a portal that is still starting can take a
// second), and followed through the portal's SettingChanged signal after
// that; each answer that changes it is announced by preferenceChanged. Without a portal, or with one that
// does not know the setting, the preference stays `noPreference`.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    // The portal's own numbers.
    enum class Preference { noPreference = 0, dark = 1, light = 2 };
    Q_ENUM(Preference)

    static constexpr int readTimeoutMs = 1000;

    // On the session bus.
    explicit DesktopColorScheme(QObject* parent = nullptr);
    // On the bus at `busAddress` (tests run a bus of their own).
    explicit DesktopColorScheme(const QString& busAddress, QObject* parent = nullptr);
    ~DesktopColorScheme() override;

    Preference preference() const { return m_preference; }
    // Takes the answer to the first read now if it has come in meanwhile
    // (it is taken from the event loop otherwise): called just before the
    // first window shows, so that a portal that answers at once (the usual
    // case) has the window open in the desktop's colours. Waits for the
    // connection to the bus, made on a thread of its own since construction,
    // if it is not made yet.
    void takeAnswerIfIn();
    bool prefersDark() const { return m_preference == Preference::dark; }
    // Whether the portal has answered the first read (or announced a change
    // before it), or there is none to ask.
    bool answered() const { return !m_waiting; }

    // The portal's value as a preference: a number (any depth of variants
    // around it, as the portal's Read wraps its value in one more) of 0, 1
    // or 2; anything else reads as no preference.
    static Preference fromValue(const QVariant& value);

signals:
    void preferenceChanged(zelvane::DesktopColorScheme::Preference preference);

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void startAsking(const QString& busAddress = {});
    // On the helper thread: connects and sends the first read.
    void ask(const QString& busAddress);
    // Meets the helper thread and watches the read it sent, if any.
    void watchRead();
    void takeAnswer();
    void set(Preference preference);

    QString m_connection;                      // the name of the connection to a bus of a test's own
    QDBusPendingCallWatcher* m_read = nullptr; // the first read, once watched, until answered
    bool m_waiting = true;                     // for the first read's answer, if there is a bus
    Preference m_preference = Preference::noPreference;
    // Written by the helper thread, read here once it has ended.
    std::optional<QDBusPendingCall> m_pendingRead;
    std::thread m_asking;
};

} // namespace zelvane
