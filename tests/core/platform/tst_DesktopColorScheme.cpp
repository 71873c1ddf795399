#include "StandInPortal.h"
#include "TestMain.h"
#include "core/platform/DesktopColorScheme.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace zelvane;

namespace tst_DesktopColorScheme {
using Preference = DesktopColorScheme::Preference;

class TestDesktopColorScheme : public QObject {
    Q_OBJECT
private slots:
    // The portal's value (the variants around it are taken off: see below).
    void fromValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Preference>("expected");
        QTest::newRow("dark") << QVariant(uint(1)) << Preference::dark;
        QTest::newRow("light") << QVariant(uint(2)) << Preference::light;
        QTest::newRow("no preference") << QVariant(uint(0)) << Preference::noPreference;
        QTest::newRow("signed number") << QVariant(int(1)) << Preference::dark;
        QTest::newRow("unknown number") << QVariant(uint(3)) << Preference::noPreference;
        QTest::newRow("negative") << QVariant(int(-1)) << Preference::noPreference;
        QTest::newRow("text") << QVariant(QStringLiteral("1")) << Preference::noPreference;
        QTest::newRow("nothing") << QVariant() << Preference::noPreference;
    }
    void fromValue()
    {
        QFETCH(QVariant, value);
        QFETCH(Preference, expected);
        QCOMPARE(DesktopColorScheme::fromValue(value), expected);
    }

    // The scheme as the portal states it when the program starts; a portal
    // without the setting, or none at all, states nothing.
    void readsAtStart_data()
    {
        QTest::addColumn<int>("scheme"); // -2: no portal on the bus; -1: setting unknown
        QTest::addColumn<bool>("flat");
        QTest::addColumn<Preference>("expected");
        QTest::newRow("dark, as Read wraps it") << 1 << false << Preference::dark;
        QTest::newRow("light, as Read wraps it") << 2 << false << Preference::light;
        QTest::newRow("dark, bare reply") << 1 << true << Preference::dark;
        QTest::newRow("no preference") << 0 << false << Preference::noPreference;
        QTest::newRow("setting unknown") << -1 << false << Preference::noPreference;
        QTest::newRow("no portal") << -2 << false << Preference::noPreference;
    }
    void readsAtStart()
    {
        QFETCH(int, scheme);
        QFETCH(bool, flat);
        QFETCH(Preference, expected);
        PrivateBus bus;
        std::unique_ptr<StandInPortal> portal;
        if (scheme > -2)
            portal = std::make_unique<StandInPortal>(bus, scheme, flat);
        DesktopColorScheme reader(bus.address);
        QTRY_VERIFY(reader.answered());
        QCOMPARE(reader.preference(), expected);
        QCOMPARE(reader.prefersDark(), expected == Preference::dark);
    }

    // The first window shows before the event loop runs: an answer that has
    // come in by then is taken at once, so the window opens in its colours.
    void answerTakenBeforeTheEventLoop()
    {
        PrivateBus bus;
        StandInPortal portal(bus, 1);
        DesktopColorScheme reader(bus.address);
        QSignalSpy changed(&reader, &DesktopColorScheme::preferenceChanged);
        const QDeadlineTimer deadline(5000);
        while (!reader.answered() && !deadline.hasExpired()) {
            reader.takeAnswerIfIn();
            QThread::yieldCurrentThread();
        }
        QVERIFY(reader.prefersDark());
        QCOMPARE(changed.size(), 1);
        // The answer's own delivery later changes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
    }

    // The desktop switching while the program runs: each switch arrives
    // once; another setting of the portal changes nothing.
    void followsChanges()
    {
        PrivateBus bus;
        StandInPortal portal(bus, 1);
        DesktopColorScheme reader(bus.address);
        QTRY_VERIFY(reader.prefersDark());
        QSignalSpy changed(&reader, &DesktopColorScheme::preferenceChanged);
        portal.change(2);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(reader.preference(), Preference::light);
        portal.change(1, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"));
        portal.change(1, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"));
        portal.change(2); // the same again
        portal.change(1);
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).value<Preference>(), Preference::dark);
        QVERIFY(reader.prefersDark());
    }
};

} // namespace tst_DesktopColorScheme

ZELVANE_GUILESS_TEST_MAIN(tst_DesktopColorScheme::TestDesktopColorScheme)
#include "tst_DesktopColorScheme.moc"
