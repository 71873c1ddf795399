// Pictures of the signed-in window against the test service's sample data, in
// a light and a dark palette, for looking at (into ZELVANE_SCREENSHOT_DIR when
// it names a folder, a temporary one otherwise), and drags with the real
// pointer, which run under an X server (ctest's tst_SidebarPointerDrags runs
// them in Xvfb).

#include "AwaitTask.h"
#include "FakeService.h"
#include "PictureProgram.h"
#include "PointerDrag.h"
#include "QuietWaits.h"
#include "RealInput.h"
#include "Screenshots.h"
#include "SidebarSections.h"
#include "StandInMakers.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/TextField.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/MainWindow.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarBoardDropArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zelvane;

namespace tst_SidebarScreens {

namespace {

// A picture of the window, taken later.
std::function<void()> grabInto(QWidget& window, const QString& picture)
{
    // The window is captured by reference and must outlive the returned function. The path is
    // captured by value, because callers pass temporaries that are gone by the time it runs.
    return [&window, picture] { window.grab().save(picture); };
}

} // namespace

// Each test builds its own server, service, app state and window as locals. Their declaration
// order matters: locals are destroyed in reverse, so the window goes before the app state, and the
// app state before the client and token store it was given.
class TestSidebarScreens : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // QTemporaryDir removes its folder when destroyed, so pictures written here vanish with the
    // test object.
    QTemporaryDir m_pictures;

    QString pictureFolder() const
    {
        const QString chosen = screenshotFolder();
        return chosen.isEmpty() ? m_pictures.path() : chosen;
    }

private slots:
    // Runs once before the first test function, so the settings folder is chosen before any
    // AppState exists.
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }

    void signedInWindow()
    {
        const QString out = pictureFolder();
        // Saving a picture does not create folders. mkpath makes missing parents too, and succeeds
        // when the folder already exists.
        QDir().mkpath(out);

        TestServer server;
        QVERIFY(server.listen());
        FakeService service;
        service.install(server);
        const FakeService::Sample sample = service.seedSample();
        // Set after the server listens and before the client is made, so the address is there
        // whenever the client looks for it.
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        MemoryTokenStore tokens;
        AppState app(api, tokens);
        // The account name comes from the app, so the token can only be stored once the app
        // exists, and it has to be there before restoreSession() runs.
        tokens.save(sample.token, app.keychainAccount());
        app.navigator().setShowTour(false);
        AppStyle::install();

        const ScreenMakers makers = standInMakers();
        // The lambda refers to makers, which is declared before the window and so outlives it.
        MainWindow window(app, makers, [&makers](AppState& state, QWidget* parent) {
            return new ContentView(state, makers, parent);
        });
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        awaitTask(app.restoreSession());
        // Polls, since the boards may arrive after the session task ends. Later lines index the
        // list without checking, relying on this minimum.
        QTRY_VERIFY(app.boards().size() >= 3);

        auto* view = window.findChild<ContentView*>();
        QVERIFY(view);
        OrganizedBoardList* list = view->findChild<OrganizedBoardList*>(QStringLiteral("boardList"));
        // A copy of its own, untouched when the app's boards are emptied for the load-error
        // picture, and used to put them back afterwards.
        const QList<Board> boards = app.boards();
        const auto clients = list->arrangement().createFolder(QStringLiteral("Clients"));
        list->arrangement().createFolder(QStringLiteral("Archive"));
        list->arrangement().createFolder(QStringLiteral("Side projects"));
        list->move(boards[1].id, clients, std::nullopt);
        // The wait above promises three boards only, so a fourth is moved only if there is one.
        if (boards.size() > 3)
            list->move(boards[3].id, clients, std::nullopt);
        list->arrangement().toggleCollapsed(list->organization().folders[1].id);
        app.selectBoard(boards[0].id);

        // Pending events are handled before the grab, so that changes just made can reach the
        // picture. A failed save fails the test, but QVERIFY's return leaves only this lambda.
        const auto shoot = [&](const QString& name) {
            drainEvents();
            QVERIFY(window.grab().save(QDir(out).filePath(name + QStringLiteral(".png"))));
        };
        // Each palette from the same state: the list, the list filtered, a
        // panel under a banner and without it, then the list failing to load.
        forEachTheme([&](const QString& theme) {
            // The previous round ends with the load error still set. Clearing it here gives the
            // second palette the same start as the first.
            app.setBoardsError(std::nullopt);
            shoot(QStringLiteral("sidebar-") + theme);
            view->findChild<TextField*>(QStringLiteral("filterField"))->setText(QStringLiteral("a"));
            shoot(QStringLiteral("sidebar-search-") + theme);
            // Without this the filter would still be narrowing the list in the pictures that
            // follow.
            view->findChild<TextField*>(QStringLiteral("filterField"))->clear();
            app.setGlobalBanner(QString(QStringLiteral("Invite link for %1 copied.")).arg(boards[0].name));
            app.navigator().setBoardPane(BoardPane::labels);
            shoot(QStringLiteral("panel-banner-") + theme);
            app.setGlobalBanner(std::nullopt);
            shoot(QStringLiteral("panel-") + theme);
            // Clicks the first button found in the overlay's top content, so that the panel does
            // not cover the next picture or the next palette's first one. Nothing is clicked if
            // there is no button.
            if (auto* close = window.findChild<OverlayHost*>(QStringLiteral("overlayHost"))
                                  ->topContent()
                                  ->findChild<QAbstractButton*>())
                close->click();
            // The boards are emptied before the error is set, so the picture shows a failure with
            // nothing loaded.
            app.setBoards({});
            app.setBoardsError(QString(QStringLiteral("Network error: Connection refused")));
            shoot(QStringLiteral("load-error-") + theme);
            app.setBoards(boards);
        });
        window.resize(700, 600);
        // The narrow state is waited for, as it may follow the resize only after events are
        // handled.
        QTRY_VERIFY(app.windowIsNarrow());
        shoot(QStringLiteral("narrow-light"));
        qunsetenv("ZELVANE_BASE_URL");
    }

    // The three drags build on one another: each starts from the folders the one before left, so
    // their order and the expected counts belong together.
    void pointerDrags()
    {
        ZELVANE_REQUIRE_REAL_INPUT();
        const QString out = pictureFolder();
        QSettings().clear(); // start from no arrangement
        QDir().mkpath(out);
        TestServer server;
        QVERIFY(server.listen());
        FakeService service;
        service.install(server);
        const FakeService::Sample sample = service.seedSample();
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        MemoryTokenStore tokens;
        AppState app(api, tokens);
        tokens.save(sample.token, app.keychainAccount());
        app.navigator().setShowTour(false);
        const ScreenMakers makers = standInMakers();
        MainWindow window(app, makers, [&makers](AppState& state, QWidget* parent) {
            return new ContentView(state, makers, parent);
        });
        // Placed at the screen's origin, so that window and screen coordinates agree, which is
        // waited for further down.
        window.setGeometry(0, 0, 1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        awaitTask(app.restoreSession());
        QTRY_VERIFY(app.boards().size() >= 3);
        auto* view = window.findChild<ContentView*>();
        OrganizedBoardList* list = view->findChild<OrganizedBoardList*>(QStringLiteral("boardList"));
        const QList<Board> boards = app.boards();
        const QString clients = *list->arrangement().createFolder(QStringLiteral("Clients"));
        const QString empty = *list->arrangement().createFolder(QStringLiteral("Empty"));
        // Clients now holds boards[1] alone and Empty holds nothing; the counts checked after each
        // drop start from there.
        list->move(boards[1].id, clients, std::nullopt);
        // The moved row is shown in its folder, and the X server has placed
        // the window where the points below are worked out.
        QTRY_VERIFY(list->boards(clients).size() == 1 && list->row(boards[1].id) &&
                    list->row(boards[1].id)->isVisible());
        QTRY_COMPARE(window.windowHandle()->mapToGlobal(QPoint(0, 0)), QPoint(0, 0));
        drainEvents();
        // Gives the middle of a widget in screen coordinates: one 200 by 30 with its corner at
        // (10, 100) gives (110, 115). It is called afresh for each drag, because a drop can shift
        // the rows.
        const auto centre = [](QWidget* w) {
            return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
        };

        // A row dropped on a row of another folder lands there, just above it.
        QVERIFY(pointerDrag(centre(list->row(boards[2].id)), centre(list->row(boards[1].id)),
                            grabInto(window, QDir(out).filePath(QStringLiteral("drag-over-row.png")))));
        // Clients goes from one board to two. Landing above boards[1] makes the order boards[2],
        // boards[1], hence the check of index 0.
        QTRY_COMPARE(list->boards(clients).size(), 2);
        QCOMPARE(list->boards(clients)[0].id, boards[2].id);

        // A row dropped on the end area of an empty folder becomes its only board.
        QVERIFY(pointerDrag(centre(list->row(boards[0].id)), centre(sectionDropArea(*list, empty)),
                            grabInto(window, QDir(out).filePath(QStringLiteral("drag-over-area.png")))));
        // boards[0] was in neither folder until now, so Empty goes from none to one.
        QTRY_COMPARE(list->boards(empty).size(), 1);
        QCOMPARE(list->boards(empty)[0].id, boards[0].id);

        // Dropped on the filter field, a row inserts nothing.
        QVERIFY(pointerDrag(centre(list->row(boards[1].id)),
                            centre(view->findChild<TextField*>(QStringLiteral("filterField"))),
                            grabInto(window, QDir(out).filePath(QStringLiteral("drag-over-field.png")))));
        // The field was empty before the drag, so any text here would have come from the drop.
        QCOMPARE(view->findChild<TextField*>(QStringLiteral("filterField"))->text(), QString());
        // Clients still holds boards[2] and boards[1], so the dragged row has not left its folder.
        QCOMPARE(list->boards(clients).size(), 2);
        // The variable belongs to the whole process and would otherwise outlast this test's
        // server.
        qunsetenv("ZELVANE_BASE_URL");
    }
};

} // namespace tst_SidebarScreens

// Stands outside the namespace, hence the qualified name. The moc include after it is needed
// because a class with Q_OBJECT is defined in this source file.
ZELVANE_TEST_MAIN(tst_SidebarScreens::TestSidebarScreens)
#include "tst_SidebarScreens.moc"
