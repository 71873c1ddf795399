#pragma once

// A D-Bus bus of the test's own (a dbus-daemon with nothing to activate, so
// no real portal of the machine can answer on it) and a stand-in desktop
// portal on it (the program portal_standin) that states a colour scheme and
// announces changes as the desktop's portal does.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace zelvane {

class PrivateBus {
public:
    PrivateBus()
    {
        QVERIFY(m_folder.isValid());
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<policy context=\"default\"><allow send_destination=\"*\"/>"
                       "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_folder.path())
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon");
        QTRY_VERIFY(m_daemon.canReadLine());
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    QString address;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
};

class StandInPortal {
public:
    // `scheme` -1: the portal does not know the setting; `flat`: it answers
    // the number without the extra variant around it.
    StandInPortal(const PrivateBus& bus, int scheme, bool flat = false)
    {
        QStringList args{bus.address, QString::number(scheme)};
        if (flat)
            args << QStringLiteral("flat");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PORTAL_STANDIN), args);
        QVERIFY2(m_process.waitForStarted(), PORTAL_STANDIN);
        QTRY_VERIFY(m_process.canReadLine());
        QCOMPARE(m_process.readLine().trimmed(), QByteArray("ready"));
    }
    ~StandInPortal()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }
    // The desktop switches to `value`, announced on the bus.
    void change(uint value, const QString& group = QStringLiteral("org.freedesktop.appearance"),
                const QString& key = QStringLiteral("color-scheme"))
    {
        m_process.write(QStringLiteral("%1 %2 %3\n").arg(group, key).arg(value).toUtf8());
        QTRY_VERIFY(m_process.canReadLine());
        QCOMPARE(m_process.readLine().trimmed(), QByteArray("sent"));
    }

private:
    QProcess m_process;
};

} // namespace zelvane
