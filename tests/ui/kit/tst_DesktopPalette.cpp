/*
 * Tests how the application palette follows the desktop's light or dark preference, and when it
 * must be left alone. A StandInPortal on a private bus plays the desktop, a DesktopColorScheme
 * reads the preference from that bus, and a DesktopPalette built on the scheme changes the
 * application's palette. The tests set the environment and the starting palette before they build
 * that chain, then wait for each answer, because it arrives through the event loop. The palette
 * and the environment belong to the whole process, so both are put back after use.
 */
#include "../../core/platform/StandInPortal.h"
#include "DarkPalette.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/platform/DesktopColorScheme.h"
#include "ui/kit/DesktopPalette.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace zelvane;

namespace tst_DesktopPalette {

namespace {

// The mean lightness of a picture, 0 (black) to 1 (white).
double meanLightness(const QImage& image)
{
    // Samples every fourth pixel of every fourth row, about one in sixteen: a 1100 by 700 picture
    // gives 275 * 175 = 48125 samples.
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            sum += QColor(image.pixel(x, y)).lightnessF();
            ++count;
        }
    }
    // An empty picture has no samples and gives 0, not a division by zero.
    return count ? sum / count : 0;
}

// Saves a picture of the window for a person to look at (ZELVANE_SCREENSHOT_DIR).
void keepPicture(QWidget* window, const QString& name)
{
    const QString dir = screenshotFolder();
    if (dir.isEmpty())
        return;
    // A failed check returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    QVERIFY(window->grab().save(dir + u'/' + name + QStringLiteral(".png")));
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The members are set before the body runs, so they hold the value from before qputenv.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one; m_had
        // tells them apart, so an unset variable is unset again.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

class TestDesktopPalette : public QObject {
    Q_OBJECT
private slots:
    // A default palette drops the one set by an earlier test or data row, so each starts from the
    // platform's own.
    void init() { QApplication::setPalette(QPalette()); }
    void cleanup() { QApplication::setPalette(QPalette()); }

    // Which platform themes bring a palette of their own.
    void themeSetsPalette_data()
    {
        QTest::addColumn<QString>("platformTheme");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("expected");
        QTest::newRow("GNOME") << ""
                               << "GNOME" << false;
        QTest::newRow("GNOME, gtk3 theme") << "gtk3"
                                           << "ubuntu:GNOME" << false;
        QTest::newRow("KDE by desktop") << ""
                                        << "KDE" << true;
        QTest::newRow("KDE by theme") << "kde"
                                      << "GNOME" << true;
        QTest::newRow("qt6ct with option") << "qt6ct:extra"
                                           << "XFCE" << true;
        QTest::newRow("fallback list") << "KDE;gtk3"
                                       << "" << true;
        // A named platform theme outweighs the desktop: KDE counts when no theme is named, but not
        // when gtk3 is.
        QTest::newRow("gtk3 on KDE") << "gtk3"
                                     << "KDE" << false;
        QTest::newRow("none") << ""
                              << "" << false;
    }
    void themeSetsPalette()
    {
        QFETCH(QString, platformTheme);
        QFETCH(QString, desktop);
        QFETCH(bool, expected);
        QCOMPARE(DesktopPalette::themeSetsPalette(platformTheme, desktop), expected);
    }

    // The dark palette reads: text, placeholder and accent against the window
    // and the cards.
    void darkPaletteReads()
    {
        const QPalette p = DesktopPalette::dark();
        QVERIFY(Theme::isDark(p));
        const QColor window = Theme::background(p), card = Theme::card(p);
        // The card is checked as well as the window, since a colour that reads on one may be too
        // faint on the other.
        for (const QColor& backdrop : {window, card}) {
            QVERIFY(Theme::contrastOver(Theme::ink(p), backdrop, backdrop) >= 7.0);
            QVERIFY(Theme::contrastOver(Theme::muted(p), backdrop, backdrop) >= 4.5);
            QVERIFY(Theme::contrastOver(Theme::placeholder(p), backdrop, backdrop) >= 3.0);
            QVERIFY(Theme::contrastOver(Theme::primary(p), backdrop, backdrop) >= 3.0);
        }
        QVERIFY(Theme::contrastOver(Theme::onPrimary(p), Theme::primary(p), window) >= 3.0);
    }

    // The board follows the desktop: dark at start, light when the desktop
    // turns light, dark again.
    void boardFollowsTheDesktop()
    {
        ScopedEnv theme("QT_QPA_PLATFORMTHEME", "");
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
        const QPalette platform = QApplication::palette();
        // The start must be light, or the dark palette awaited below would prove nothing.
        QVERIFY(!Theme::isDark(platform));
        PrivateBus bus;
        // The portal's 1 stands for dark and 2 for light, as the checks below show.
        StandInPortal portal(bus, 1);
        WholeAppFixture app;
        DesktopColorScheme scheme(bus.address);
        DesktopPalette follower(scheme);
        QTRY_VERIFY(Theme::isDark(QApplication::palette()));
        app.showBoard({1100, 700});
        QVERIFY(meanLightness(app.window()->grab().toImage()) < 0.35);
        keepPicture(app.window(), QStringLiteral("board-desktop-dark"));

        portal.change(2);
        QTRY_COMPARE(scheme.preference(), DesktopColorScheme::Preference::light);
        QTRY_VERIFY(!Theme::isDark(QApplication::palette()));
        // The platform's own window colour must return, not just some light one.
        QCOMPARE(QApplication::palette().color(QPalette::Window), platform.color(QPalette::Window));
        // The limits 0.35 and 0.7 leave a gap, so a board caught half repainted meets neither.
        QTRY_VERIFY(meanLightness(app.window()->grab().toImage()) > 0.7);
        keepPicture(app.window(), QStringLiteral("board-desktop-light"));

        portal.change(1);
        QTRY_VERIFY(Theme::isDark(QApplication::palette()));
        QTRY_VERIFY(meanLightness(app.window()->grab().toImage()) < 0.35);
    }

    // A palette the platform gives stays: a dark one under a dark desktop
    // (and also after the desktop turns light), and any palette of a theme
    // that brings its own.
    void platformPaletteStays_data()
    {
        QTest::addColumn<QByteArray>("platformTheme");
        QTest::addColumn<bool>("platformDark");
        QTest::newRow("dark platform palette") << QByteArray() << true;
        QTest::newRow("KDE's light palette") << QByteArray("kde") << false;
    }
    void platformPaletteStays()
    {
        QFETCH(QByteArray, platformTheme);
        QFETCH(bool, platformDark);
        ScopedEnv theme("QT_QPA_PLATFORMTHEME", platformTheme);
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
        // Set before the follower exists, so that it finds this palette already in place.
        if (platformDark)
            QApplication::setPalette(darkPalette());
        const QColor window = QApplication::palette().color(QPalette::Window);
        PrivateBus bus;
        StandInPortal portal(bus, 1);
        DesktopColorScheme scheme(bus.address);
        DesktopPalette follower(scheme);
        // Without this wait the comparison could pass simply because the preference had not
        // arrived yet.
        QTRY_VERIFY(scheme.prefersDark());
        QCOMPARE(QApplication::palette().color(QPalette::Window), window);
        portal.change(2);
        QTRY_COMPARE(scheme.preference(), DesktopColorScheme::Preference::light);
        QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    }

    // Without a portal nothing changes.
    void noPortal()
    {
        const QColor window = QApplication::palette().color(QPalette::Window);
        PrivateBus bus;
        DesktopColorScheme scheme(bus.address);
        DesktopPalette follower(scheme);
        // The scheme counts as answered even with no portal on the bus, so the palette is compared
        // after the attempt is over.
        QTRY_VERIFY(scheme.answered());
        QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    }
};

} // namespace tst_DesktopPalette

ZELVANE_TEST_MAIN(tst_DesktopPalette::TestDesktopPalette)
#include "tst_DesktopPalette.moc"
