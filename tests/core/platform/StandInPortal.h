#pragma once

// A stand-in desktop portal (the program portal_standin) on a bus of the
// test's own (PrivateBus, so no real portal of the machine can answer) that
// states a colour scheme and announces changes as the desktop's portal does.

#include "PrivateBus.h"

#include <QProcess>
#include <QTest>

namespace zelvane {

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
