// How the desktop session's end reaches the program: SIGTERM becomes a
// signal on the event loop, and the log-out inhibition is asked of and given
// back to a stand-in portal on the test's session bus.

#include "TestMain.h"
#include "core/platform/LogoutInhibitor.h"
#include "core/platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>
#include <csignal>

using namespace zelvane;

namespace tst_SessionEndSignals {

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString handlePath = QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/t1");

// The portal's handle for one inhibition: closing it ends the inhibition.
class Request : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    int closed = 0;
public slots:
    void Close() { ++closed; }
};

// The Inhibit interface of the portal, with what it was asked.
class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    QList<uint> flags;
    QStringList reasons;
public slots:
    QDBusObjectPath Inhibit(const QString&, uint flag, const QVariantMap& options)
    {
        flags << flag;
        reasons << options.value(QStringLiteral("reason")).toString();
        return QDBusObjectPath(handlePath);
    }
};

} // namespace

class TestSessionEndSignals : public QObject {
    Q_OBJECT

    // Unique on the bus all suites of a run share.
    const QString service =
        QStringLiteral("org.zelvane.test.Portal%1").arg(QCoreApplication::applicationPid());
    Portal portal;
    Request request;

private slots:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("needs a session bus: ctest runs the suites inside one");
        QVERIFY(bus.registerService(service));
        QVERIFY(bus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerObject(handlePath, &request, QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        portal.flags.clear();
        portal.reasons.clear();
        request.closed = 0;
    }

    // Held while asked for, with the log-out flag and the reason the session
    // shows; closed once given up; asking twice asks once.
    void inhibitsLogoutUntilReleased()
    {
        LogoutInhibitor inhibitor(nullptr, service);
        QSignalSpy held(&inhibitor, &LogoutInhibitor::heldChanged);
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(true);
        QTRY_COMPARE(held.size(), 1);
        QCOMPARE(held.first().first().toBool(), true);
        QCOMPARE(portal.flags, QList<uint>{1});
        QCOMPARE(portal.reasons, QStringList{QStringLiteral("Unsaved changes in Zelvane")});

        inhibitor.setInhibited(false);
        QTRY_COMPARE(request.closed, 1);
        QCOMPARE(held.size(), 2);
        QCOMPARE(held.last().first().toBool(), false);
    }

    // Given up before the portal answered: the handle it then sends is
    // closed at once, not left holding the session.
    void releasedWhileAskingIsClosedOnAnswer()
    {
        LogoutInhibitor inhibitor(nullptr, service);
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(false);
        QTRY_COMPARE(request.closed, 1);
        QCOMPARE(portal.flags.size(), 1);
    }

    // SIGTERM arrives on the event loop; several before it came round are
    // one request to end.
    void terminationArrivesOnTheEventLoop()
    {
        TerminationSignal termination;
        QVERIFY(termination.isListening());
        QSignalSpy received(&termination, &TerminationSignal::received);
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        QCOMPARE(received.size(), 0);
        QTRY_COMPARE(received.size(), 1);
        std::raise(SIGTERM);
        QTRY_COMPARE(received.size(), 2);
    }
};

} // namespace tst_SessionEndSignals

ZELVANE_TEST_MAIN(tst_SessionEndSignals::TestSessionEndSignals)
#include "tst_SessionEndSignals.moc"
