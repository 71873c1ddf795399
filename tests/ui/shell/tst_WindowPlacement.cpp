// Where the window opens: within a small screen the first time, and where the
// user left it (size, position, maximised) at the next start on the same
// screens. Run on a 1024 × 600 screen (small-screen.json).

#include "AppStateFixture.h"
#include "StandInMakers.h"
#include "TestMain.h"
#include "core/platform/Settings.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace zelvane;

namespace tst_WindowPlacement {

class TestWindowPlacement : public QObject {
    Q_OBJECT

    // One run of the app, signed out.
    struct Run {
        AppStateFixture f;
        ScreenMakers makers = standInMakers();
        std::unique_ptr<ZelvaneApp> app;
        Run() { app = std::make_unique<ZelvaneApp>(*f.state, makers); }
        ~Run() { app.reset(); }
        MainWindow* window() const { return app->window(); }
        void show() const
        {
            app->show();
            QVERIFY(QTest::qWaitForWindowExposed(window()));
        }
        void quit() const { QVERIFY(window()->close()); }
    };

private slots:
    void initTestCase() { useTemporarySettings(); }
    // Each test starts as a first start.
    void init()
    {
        QSettings settings;
        for (const QString& key : settings.allKeys())
            if (key.startsWith(Settings::windowGeometryKeyPrefix))
                settings.remove(key);
    }

    void firstWindowFitsTheScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.width() < MainWindow::defaultSize.width() ||
                     available.height() < MainWindow::defaultSize.height(),
                 "run on a screen smaller than the window's default size");
        Run run;
        run.show();
        QVERIFY(run.window()->width() <= available.width());
        QVERIFY(run.window()->height() <= available.height());
        // The desktop fits the frame around it; the window's own area fits.
        const QRect placed = run.window()->geometry();
        QVERIFY(available.contains(placed.topLeft()));
    }

    void placeIsKeptForTheNextStart()
    {
        const QRect kept(40, 30, 800, 560);
        {
            Run run;
            run.show();
            run.window()->setGeometry(kept);
            QTRY_COMPARE(run.window()->geometry(), kept);
            run.quit();
        }
        Run next;
        QCOMPARE(next.window()->geometry(), kept);
        next.show();
        QCOMPARE(next.window()->geometry(), kept);
        QVERIFY(!next.window()->isMaximized());
    }

    void maximisedIsKeptForTheNextStart()
    {
        {
            Run run;
            run.show();
            run.window()->showMaximized();
            QTRY_VERIFY(run.window()->isMaximized());
            run.quit();
        }
        Run next;
        next.show();
        QTRY_VERIFY(next.window()->isMaximized());
    }
};

} // namespace tst_WindowPlacement

ZELVANE_TEST_MAIN(tst_WindowPlacement::TestWindowPlacement)
#include "tst_WindowPlacement.moc"
