/*
 * Drives the real window, root view, menus and app state against a fixture whose server records
 * requests, and checks what a user would see or set off. Each test function builds its own Shell,
 * and most then call start(), which shows the window and waits until session restore and board
 * loading have settled. From there the tests act through the state object, menu actions, key
 * presses or resizes, and read the outcome from the navigator, the current screen's object name or
 * the recorded requests. Results that arrive through the event loop are polled with the QTRY
 * macros, while a plain comparison straight after an action demands that the change is
 * synchronous.
 */
#include "AppStateFixture.h"
#include "Confirmations.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "TestMain.h"
#include "core/session/AppLinks.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/shell/SignInView.h"
#include "ui/shell/ZelvaneApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <optional>

using namespace zelvane;

namespace tst_AppShell {

// The app's one window against the real client and the in-memory service:
// the root screen follows the sign-in state, the window's minimum size follows
// the screen, the narrow flag, and every menu item's shortcut and enablement.
class TestAppShell : public QObject {
    Q_OBJECT

    struct Shell {
        // Declared before the app because the app works on this fixture's state: members are built
        // in this order and destroyed in reverse.
        AppStateFixture f;
        // No screen of another part is installed: the shell stands alone.
        ScreenMakers makers = standInMakers();
        std::unique_ptr<ZelvaneApp> app;

        // The menus are checked against a bare main screen, which leaves every
        // request where the menu put it.
        explicit Shell(bool bareMainScreen = false)
        {
            if (bareMainScreen)
                app = std::make_unique<ZelvaneApp>(*f.state, makers, [](AppState&, QWidget* parent) {
                    // The parent owns the widget, so nothing here deletes it. It carries the same
                    // object name that tests with the regular main screen expect from screen().
                    auto* screen = new QWidget(parent);
                    screen->setObjectName(QStringLiteral("mainScreen"));
                    return screen;
                });
            else
                app = std::make_unique<ZelvaneApp>(*f.state, makers);
        }
        ~Shell() { app.reset(); }
        MainWindow* window() const { return app->window(); }
        RootView* root() const { return window()->findChild<RootView*>(QStringLiteral("rootView")); }
        // The screen on show: a replaced screen is hidden before it goes, and
        // the window's overlay host lies over every screen.
        QWidget* currentScreen() const
        {
            // Only direct children count, so a widget nested inside a screen is not taken for the
            // screen itself. isHidden() is asked rather than isVisible() because the screen is
            // also read before the window is shown, when no child is visible yet.
            for (QWidget* child : root()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!child->isHidden() && !qobject_cast<OverlayHost*>(child))
                    return child;
            // screen() dereferences this result, so it needs a root view with a screen on show.
            return nullptr;
        }
        QString screen() const { return currentScreen()->objectName(); }
        AppState& state() const { return *f.state; }
        QAction* item(const QString& title) const
        {
            QAction* a = window()->findChild<AppMenus*>(QStringLiteral("menus"))->action(title);
            // The title must match the menu text exactly, ellipsis included; the warning names the
            // one that was not found, which a bare null would not tell.
            if (!a)
                qWarning() << "no menu item" << title;
            return a;
        }
        // Shown and restored: signed in (with the user's boards) or signed out.
        void start(bool withSession, int boards = 0)
        {
            // The session and boards have to be in the service before show(), since the restore
            // starts after the first paint. With boards = 2 the user gets "Board 1" and "Board 2".
            if (withSession) {
                f.storeSession();
                for (int i = 0; i < boards; ++i)
                    f.service.addBoard(QStringLiteral("Board %1").arg(i + 1), f.userId);
            }
            app->show();
            QVERIFY(QTest::qWaitForWindowExposed(window()));
            // Tests read the auth state, the screen and the board list right after start(), so
            // both the restore and the board load have to be over before it returns.
            QTRY_VERIFY(state().authState() != AppState::AuthState::checking);
            QTRY_VERIFY(!state().isLoadingBoards());
        }
    };

private slots:
    // Qt Test calls this once before the first test function, so it takes effect before any Shell
    // is built.
    void initTestCase() { useTemporarySettings(); }

    // A join link never joins by itself: the window asks, and only "Join
    // Board" sends the join.
    void joinLinkAsksFirst()
    {
        Shell s(true);
        s.start(true);
        // The board belongs to someone else and is added after start() has finished loading, so
        // the user's list cannot hold it yet. Finding it there at the end therefore shows that the
        // join worked.
        const QString other =
            s.f.service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        FakeBoard board;
        board.name = QStringLiteral("Invited board");
        board.ownerUserId = other;
        board.shareToken = QStringLiteral("invite-123");
        s.f.service.addBoard(board);
        s.f.server.clearRequests();
        // Looks the question up afresh on each call, because the first one closes and a second one
        // opens later in the test.
        const auto question = [&] {
            return shownConfirmation(s.window(), QStringLiteral("joinLinkQuestion"));
        };

        s.state().handleDeepLink(QUrl(QStringLiteral("zelvane://join?token=invite-123")));
        QTRY_VERIFY(question());
        QCOMPARE(confirmationText(question()), QStringLiteral("Join board?"));
        QVERIFY(s.f.server.requestsTo(QStringLiteral("/api/brevant/boards/invite")).isEmpty());
        // Return presses what has the keyboard, which must not be joining.
        QTRY_COMPARE(QApplication::focusWidget(), question()->findChild<QWidget*>(cancelAnswer()));
        // The cancel answer has the focus here, so Return declines: the question must close, the
        // pending token must go and no invite request may be sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!question());
        QVERIFY(!s.state().navigator().joinLinkToken());
        // Polling cannot prove that something did not happen, so another request goes through the
        // same client before the invite list is checked for being empty.
        sendMarker(*s.f.api);
        QVERIFY(s.f.server.requestsTo(QStringLiteral("/api/brevant/boards/invite")).isEmpty());

        // The same link is opened again after being declined; the earlier refusal must not keep it
        // from asking.
        s.state().handleDeepLink(QUrl(QStringLiteral("zelvane://join?token=invite-123")));
        answerConfirmation(s.window(), QStringLiteral("joinLinkQuestion"), confirmAnswer());
        // No invite request has been recorded since clearRequests(), so a count of one is the
        // request sent by this answer.
        QTRY_COMPARE(s.f.server.requestsTo(QStringLiteral("/api/brevant/boards/invite")).size(), 1);
        QTRY_VERIFY(std::any_of(s.state().boards().cbegin(), s.state().boards().cend(),
                                [](const Board& b) { return b.name == QStringLiteral("Invited board"); }));
    }

    // Walks one window through restoring, signed out and signed in, checking the screen and the
    // root view's minimum size at each stage: 520×400, then 560×520, then 560×400.
    void rootScreenFollowsTheSignInState()
    {
        Shell s;
        // Until the restore ends, the restoring screen.
        QCOMPARE(s.screen(), QStringLiteral("restoringScreen"));
        // start() has not been called yet, so the restore has not begun and this screen cannot be
        // replaced while it is being examined.
        auto* label = s.currentScreen()->findChild<QLabel*>(QStringLiteral("restoringLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Restoring session…"));
        QCOMPARE(s.root()->minimumSize(), QSize(520, 400));

        s.start(false);
        QCOMPARE(s.state().authState(), AppState::AuthState::signedOut);
        QTRY_COMPARE(s.screen(), QStringLiteral("signInView"));
        QCOMPARE(s.root()->minimumSize(), QSize(560, 520));

        // Signing in swaps the screen again; the window stays.
        MainWindow* window = s.window();
        s.f.storeSession();
        // Sets the state directly instead of going through a sign-in, and the next line compares
        // without polling: the swap has to happen within this call.
        s.state().setAuthState(AppState::AuthState::signedIn);
        QCOMPARE(s.screen(), QStringLiteral("mainScreen"));
        QCOMPARE(s.window(), window);
        QCOMPARE(s.root()->minimumSize(), QSize(560, 400));
    }

    // The first frame waits for no keyring: the restore (and its keyring
    // read) starts once the window has painted the restoring screen, and a
    // stored session is restored after it all the same.
    void restoreStartsAfterTheFirstFrame_data()
    {
        // Column name and type must match the QFETCH in the test function, which runs once for
        // each row with a fresh Shell.
        QTest::addColumn<bool>("withSession");
        QTest::newRow("signed out") << false;
        QTest::newRow("stored session") << true;
    }
    void restoreStartsAfterTheFirstFrame()
    {
        QFETCH(bool, withSession);
        Shell s;
        if (withSession)
            s.f.storeSession();
        // Takes a snapshot of the auth state and screen name during the window's first paint
        // event. Polling from the test body could look too late, because the same event loop that
        // paints also carries the restore forward.
        struct FirstPaint : QObject {
            const Shell& shell;
            std::optional<AppState::AuthState> state;
            QString screen;
            explicit FirstPaint(const Shell& shell) : shell(shell) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                // An event filter runs before the window handles the event, so this is the state
                // as painting begins. The empty optional lets only the first paint through; later
                // ones leave the snapshot alone.
                if (event->type() == QEvent::Paint && !state) {
                    state = shell.state().authState();
                    screen = shell.screen();
                }
                // Returning true would swallow the event and the window would not paint.
                return false;
            }
        } firstPaint(s);
        // Must be installed before show(), or the first paint could be missed and a later one
        // recorded in its place.
        s.window()->installEventFilter(&firstPaint);
        s.app->show();
        QTRY_VERIFY(firstPaint.state);
        QCOMPARE(*firstPaint.state, AppState::AuthState::checking);
        QCOMPARE(firstPaint.screen, QStringLiteral("restoringScreen"));
        const auto restored = withSession ? AppState::AuthState::signedIn : AppState::AuthState::signedOut;
        QTRY_COMPARE(s.state().authState(), restored);
        QTRY_COMPARE(s.screen(), withSession ? QStringLiteral("mainScreen") : QStringLiteral("signInView"));
    }

    // Covers the whole start-up with a stored session: the restore signs in, the main screen
    // appears and both boards stored beforehand are loaded.
    void storedSessionOpensTheMainScreen()
    {
        Shell s;
        s.start(true, 2);
        QCOMPARE(s.state().authState(), AppState::AuthState::signedIn);
        QCOMPARE(s.screen(), QStringLiteral("mainScreen"));
        QCOMPARE(s.state().boards().size(), 2);
    }

    void windowCannotBeSmallerThanTheScreenAllows()
    {
        Shell s;
        s.start(false);
        // boundedTo takes the smaller value in each dimension, so on a display smaller than the
        // default size the window is expected to be cut down to the available area.
        QCOMPARE(s.window()->size(),
                 MainWindow::defaultSize.boundedTo(s.window()->screen()->availableGeometry().size()));
        // 300×300 lies below the minimum of either screen, so the size that results is the limit
        // itself at work.
        s.window()->resize(300, 300);
        QTRY_VERIFY(s.root()->width() >= 560 && s.root()->height() >= 520);
        s.state().setAuthState(AppState::AuthState::signedIn);
        s.window()->resize(300, 300);
        QTRY_VERIFY(s.root()->width() >= 560 && s.root()->height() >= 400);
        // A height under 520 shows that the sign-in screen's taller minimum was lifted on the swap
        // and did not stay behind on the window.
        QVERIFY(s.root()->height() < 520);
    }

    // Feeds widths to the root view by emitting its signal directly, which gives exact values
    // without a layout pass, then repeats the check with real resizes. The limit is 750: 749.5 is
    // narrow, 750 is not.
    void narrowFlagIsWrittenOnlyWhenItChanges()
    {
        Shell s;
        s.start(true);
        s.window()->resize(1100, 700);
        QTRY_COMPARE(s.root()->width(), 1100);
        QVERIFY(!s.state().windowIsNarrow());
        // Created after the first resize so that writes made while the window settles are not
        // counted.
        QSignalSpy writes(&s.state(), &AppState::windowIsNarrowChanged);
        s.root()->contentWidthChanged(749.5);
        QVERIFY(s.state().windowIsNarrow());
        s.root()->contentWidthChanged(700);
        s.root()->contentWidthChanged(600);
        // 749.5 set the flag; 700 and 600 are narrow as well and must not write it again.
        QCOMPARE(writes.count(), 1);
        s.root()->contentWidthChanged(750);
        QVERIFY(!s.state().windowIsNarrow());
        s.root()->contentWidthChanged(1000);
        // 750 cleared the flag, the second write; 1000 is still wide and adds none.
        QCOMPARE(writes.count(), 2);

        // A real resize of the window's content.
        s.window()->resize(700, 600);
        QTRY_VERIFY(s.state().windowIsNarrow());
        s.window()->resize(900, 600);
        QTRY_VERIFY(!s.state().windowIsNarrow());

        // Only the signed-in screen keeps the flag.
        s.state().setAuthState(AppState::AuthState::signedOut);
        // Cleared after signing out, so only the width report below counts. The flag was last seen
        // false at 900, so a width of 600 would have set it on the signed-in screen.
        writes.clear();
        s.root()->contentWidthChanged(600);
        QCOMPARE(writes.count(), 0);
    }

    // The window is never shown here, so the restore does not start and the state stays at
    // checking. All results are compared without polling, since the URL has to be dealt with
    // inside openURL().
    void urlsAreHandedOverAtOnce()
    {
        Shell s;
        QCOMPARE(s.state().authState(), AppState::AuthState::checking);
        // A sign-in callback is taken even while the session is restored: this
        // one is refused at once, for a sign-in that was never started.
        QSignalSpy waiting(&s.state(), &AppState::waitingForBrowserSignInChanged);
        s.app->openURL(QUrl(QStringLiteral("zelvane://auth?code=abc&state=nope")));
        QVERIFY(waiting.count() > 0);
        QVERIFY(s.state().globalBanner().has_value());
        // Refusing the callback must not end or change the restore that is still pending.
        QCOMPARE(s.state().authState(), AppState::AuthState::checking);
    }

    void menuItemsAndShortcuts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("need"); // always, boardOpen, signedIn, boardSelected
        // Titles are decoded as UTF-8 because some contain "…", which Latin-1 lacks; the shortcut
        // and need texts are plain ASCII.
        auto row = [](const char* title, const char* shortcut, const char* need) {
            QTest::newRow(title) << QString::fromUtf8(title) << QString::fromLatin1(shortcut)
                                 << QString::fromLatin1(need);
        };
        row("Settings…", "Ctrl+,", "signedIn");
        row("Git Connect", "Ctrl+4", "boardOpen");
        row("Sign Out", "", "signedIn");
        row("Quit", "Ctrl+Q", "always");
        row("New Task", "Ctrl+N", "boardOpen");
        row("New Column…", "Ctrl+Alt+N", "boardOpen");
        row("New Board…", "Ctrl+Shift+N", "signedIn");
        row("Join a Board…", "", "signedIn");
        row("Open Pull Request…", "Ctrl+Shift+P", "boardOpen");
        row("Export as PNG…", "", "boardOpen");
        row("Export as PDF…", "", "boardOpen");
        row("Workspace", "Ctrl+1", "boardOpen");
        row("Show Filters", "Ctrl+Alt+F", "boardOpen");
        row("Find", "Ctrl+F", "boardOpen");
        row("Members", "Ctrl+2", "boardOpen");
        row("Board Settings", "Ctrl+3", "boardOpen");
        row("Manage Labels…", "", "boardOpen");
        row("Reload Boards", "Ctrl+Shift+R", "always");
        row("Open Current Board on Website", "", "boardSelected");
        row("Replay Tutorial", "", "signedIn");
        row("Zelvane Help", "", "always");
        row("Zelvane Support", "", "always");
        row("Terms and Conditions", "", "always");
        row("Privacy Policy", "", "always");
        row("About Zelvane", "", "always");
    }
    // Leaves the window unshown so that no restore changes the auth state while the cases set it
    // by hand.
    void menuItemsAndShortcuts()
    {
        QFETCH(QString, title);
        QFETCH(QString, shortcut);
        QFETCH(QString, need);
        Shell s;
        QAction* a = s.item(title);
        QVERIFY(a);
        // PortableText gives the same spelling, such as "Ctrl+N", whatever the platform or
        // language, so the table can hold fixed text.
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);

        struct Case {
            AppState::AuthState auth;
            std::optional<QString> selection;
        };
        using A = AppState::AuthState;
        // Pairs each auth state with and without a selected board. What matters to the expected
        // value is whether a selection is present, not what the id contains.
        const Case cases[] = {{A::checking, std::nullopt},
                              {A::checking, QStringLiteral("b1")},
                              {A::signedOut, std::nullopt},
                              {A::signedOut, QStringLiteral("b1")},
                              {A::signedIn, std::nullopt},
                              {A::signedIn, QStringLiteral("b1")},
                              {A::signedIn, QString(QStringLiteral(""))}};
        for (const Case& c : cases) {
            // One action object is checked through all the cases in turn, so enablement has to
            // follow each change of state rather than be settled once when the menu is built.
            s.state().setSelectedBoardID(c.selection);
            s.state().setAuthState(c.auth);
            const bool signedIn = c.auth == A::signedIn;
            // boardOpen needs a sign-in and a selection, while boardSelected, the fall-through,
            // needs only the selection. With signedOut and "b1", "New Task" is therefore disabled
            // but "Open Current Board on Website" is enabled. A misspelt need in the table would
            // be treated as boardSelected.
            const bool expected = need == QStringLiteral("always")      ? true
                                  : need == QStringLiteral("signedIn")  ? signedIn
                                  : need == QStringLiteral("boardOpen") ? signedIn && c.selection.has_value()
                                                                        : c.selection.has_value();
            QVERIFY2(a->isEnabled() == expected,
                     qPrintable(QStringLiteral("%1 with auth %2, selection %3")
                                    .arg(title)
                                    .arg(int(c.auth))
                                    .arg(c.selection.value_or(QStringLiteral("none")))));
        }
    }

    // Sends real key presses instead of triggering the actions, so the path from key to menu item
    // is tested along with the item's enablement.
    void shortcutsActOnlyWhileTheirItemIsEnabled()
    {
        Shell s(true);
        s.start(true, 1);
        // Qt delivers window shortcuts only to the active window, so the key presses have to wait
        // for activation.
        s.window()->activateWindow();
        QTRY_VERIFY(s.window()->isActiveWindow());
        // Keeps the id of the board selected after loading, so the test can close the board and
        // open the same one again.
        const auto selection = s.state().selectedBoardID();
        QVERIFY(selection.has_value());

        // No board open: Ctrl+N sends nothing.
        s.state().setSelectedBoardID(std::nullopt);
        QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!s.state().navigator().boardCommand().has_value());

        // Board open: the pane is asked for first, then the command.
        s.state().setSelectedBoardID(selection);
        // Starts from a pane other than workspace, otherwise the switch could not be told from no
        // change.
        s.state().navigator().setBoardPane(BoardPane::members);
        std::optional<BoardPane> paneAtCommand;
        // Reads the pane at the moment the command is announced. Checking both values afterwards
        // would also pass if the command came first and the pane second.
        connect(&s.state().navigator(), &Navigator::boardCommandChanged, this,
                [&] { paneAtCommand = s.state().navigator().boardPane(); });
        QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(s.state().navigator().boardCommand(), std::optional<BoardCommand>(BoardCommand::newTask));
        QCOMPARE(paneAtCommand, std::optional<BoardPane>(BoardPane::workspace));

        QTest::keyClick(s.window(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(s.state().navigator().boardPane(), BoardPane(BoardPane::boardSettings));
        // This and the next shortcut differ only in Alt, so the pair also shows that the two
        // commands are not mixed up.
        QTest::keyClick(s.window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(s.state().navigator().boardCommand(),
                 std::optional<BoardCommand>(BoardCommand::toggleFilters));
        QTest::keyClick(s.window(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(s.state().navigator().boardCommand(), std::optional<BoardCommand>(BoardCommand::find));
    }

    // Triggers the items directly and checks where each request lands: a sheet flag, a pane, a
    // command, an opened URL or a server request. One board is loaded because a disabled action
    // ignores trigger().
    void itemsRequestTheirWork()
    {
        Shell s(true);
        s.start(true, 1);
        // Returns the pane straight after the trigger, so each comparison below requires the
        // switch to be synchronous.
        auto askedFor = [&](const char* title) {
            s.item(QString::fromUtf8(title))->trigger();
            return s.state().navigator().boardPane();
        };
        s.item(QStringLiteral("New Board…"))->trigger();
        QVERIFY(s.state().navigator().showNewBoardSheet());
        s.item(QStringLiteral("Join a Board…"))->trigger();
        QVERIFY(s.state().navigator().showJoin());
        QCOMPARE(askedFor("Settings…"), BoardPane(BoardPane::profile));
        QCOMPARE(askedFor("Open Pull Request…"), BoardPane(BoardPane::openPR));
        QCOMPARE(askedFor("Manage Labels…"), BoardPane(BoardPane::labels));
        QCOMPARE(askedFor("Git Connect"), BoardPane(BoardPane::gitConnect));
        QCOMPARE(askedFor("Members"), BoardPane(BoardPane::members));
        // The pane is members at this point, so finding workspace afterwards shows that the export
        // moved it there.
        s.item(QStringLiteral("Export as PDF…"))->trigger();
        QCOMPARE(s.state().navigator().boardCommand(), std::optional<BoardCommand>(BoardCommand::exportPDF));
        QCOMPARE(s.state().navigator().boardPane(), BoardPane(BoardPane::workspace));

        // URLs are recorded in the order they are opened, which is why the three entries can be
        // checked by index.
        s.f.opened.clear();
        s.item(QStringLiteral("Zelvane Help"))->trigger();
        s.item(QStringLiteral("Privacy Policy"))->trigger();
        s.item(QStringLiteral("Open Current Board on Website"))->trigger();
        QCOMPARE(s.f.opened.size(), 3);
        QCOMPARE(s.f.opened[0], AppLinks::docs());
        QCOMPARE(s.f.opened[1], AppLinks::privacy());
        QVERIFY(s.f.opened[2].query().contains(*s.state().selectedBoardID()));

        // Without this the board request made at start-up could satisfy the check, even if the
        // menu item did nothing.
        s.f.server.clearRequests();
        s.item(QStringLiteral("Reload Boards"))->trigger();
        QTRY_VERIFY(s.f.requestPaths().contains(QStringLiteral("GET /api/brevant/boards")));

        // Comes last because it ends the session the earlier items depend on. Signing out finishes
        // through the event loop, so state and screen are polled before enablement is read.
        s.item(QStringLiteral("Sign Out"))->trigger();
        QTRY_COMPARE(s.state().authState(), AppState::AuthState::signedOut);
        QTRY_COMPARE(s.screen(), QStringLiteral("signInView"));
        QVERIFY(!s.item(QStringLiteral("New Board…"))->isEnabled());
    }
};

} // namespace tst_AppShell

// The test class uses Q_OBJECT inside a .cpp file, so its generated .moc has to be included after
// the class; without it the program would not link.
ZELVANE_TEST_MAIN(tst_AppShell::TestAppShell)
#include "tst_AppShell.moc"
