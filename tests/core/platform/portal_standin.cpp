// A stand-in desktop portal for tests: on the bus at argv[1], under the
// portal's name, it answers org.freedesktop.portal.Settings.Read for the
// colour scheme argv[2] (-1: the setting is unknown; "flat" as argv[3]: the
// number without the extra variant Read wraps it in), and announces each
// line "<group> <key> <number>" read from its input as SettingChanged.
// It writes "ready" once it owns the name and "sent" after each change.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");

class Portal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    int scheme = 0;
    bool flat = false;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != appearance || key != colorScheme || scheme < 0) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        const QVariant number = QVariant::fromValue(uint(scheme));
        return flat ? QDBusVariant(number) : QDBusVariant(QVariant::fromValue(QDBusVariant(number)));
    }
};

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("portal"));
    Portal portal;
    portal.scheme = args.at(2).toInt();
    portal.flat = args.size() > 3 && args.at(3) == QLatin1String("flat");
    if (!bus.registerObject(path, &portal, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList parts = QString::fromUtf8(pending.left(end)).split(u' ');
            pending.remove(0, end + 1);
            if (parts.size() != 3)
                continue;
            const uint value = parts.at(2).toUInt();
            if (parts.at(0) == appearance && parts.at(1) == colorScheme)
                portal.scheme = int(value);
            QDBusMessage signal =
                QDBusMessage::createSignal(path, interface, QStringLiteral("SettingChanged"));
            signal << parts.at(0) << parts.at(1)
                   << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
            bus.send(signal);
            say("sent");
        }
    });
    say("ready");
    return app.exec();
}

#include "portal_standin.moc"
