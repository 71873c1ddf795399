// Input held on screen against everything that would take it away from
// outside: the whole program (every screen the app installs) on the real
// client and the in-memory service, each host holding typed input, each
// trigger that would replace or close it.

#include "AppStateFixture.h"
#include "QuietWaits.h"
#include "core/board/BoardStore.h"
#include "ui/board/BoardView.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/InstallScreens.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ScreenMakers.h"
#include "ui/shell/SettingsSelection.h"
#include "ui/shell/ZelvaneApp.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/workspace/FullTaskView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace zelvane;

using Panel = ContentView::Panel;

namespace {

const QString typed = QStringLiteral("Half-written");

struct HeldApp {
    AppStateFixture f;
    ScreenMakers makers;
    std::unique_ptr<ZelvaneApp> app;
    QString alpha, beta, alphaTask, betaTask;
    // The host's screen and the field typed into.
    QPointer<QWidget> host;
    QPointer<QWidget> field;

    HeldApp()
    {
        installScreens(makers);

        f.storeSession();
        FakeUser* user = f.service.state.user(f.userId);
        user->github.connected = true;
        user->github.username = QStringLiteral("ada");
        alpha = f.service.addBoard(QStringLiteral("Alpha"), f.userId);
        alphaTask = f.service.addTask(alpha, f.service.addColumn(alpha, QStringLiteral("To Do")),
                                      QStringLiteral("First"));
        beta = f.service.addBoard(QStringLiteral("Beta"), f.userId);
        betaTask = f.service.addTask(beta, f.service.addColumn(beta, QStringLiteral("To Do")),
                                     QStringLiteral("Elsewhere"));

        app = std::make_unique<ZelvaneApp>(*f.state, makers);
        app->show();
        if (!QTest::qWaitForWindowExposed(window()))
            qFatal("window not exposed");
        QTRY_VERIFY(state().authState() == AppState::AuthState::signedIn);
        QTRY_VERIFY(!state().isLoadingBoards() && state().boards().size() == 2);
        state().selectBoard(alpha);
        QTRY_VERIFY(state().activeStore() && state().activeStore()->boardId() == alpha &&
                    !state().activeStore()->tasks().isEmpty());
    }
    ~HeldApp() { app.reset(); }

    AppState& state() const { return *f.state; }
    MainWindow* window() const { return app->window(); }
    ContentView* content() const { return window()->findChild<ContentView*>(); }
    Panel shownPanel() const { return content()->property("shownPanel").value<Panel>(); }
    std::optional<BoardPane> settingsPane() const
    {
        return content()->findChild<SettingsSelection*>(QStringLiteral("settingsSelection"))->pane();
    }
    Task liveAlphaTask() const
    {
        for (const Task& task : state().activeStore()->tasks())
            if (task.id == alphaTask)
                return task;
        return {};
    }
    template <typename T = QWidget> T* find(const QString& name) const
    {
        return window()->findChild<T*>(name);
    }

    // The question on show, if any.
    QWidget* question() const
    {
        for (QWidget* box : window()->findChildren<QWidget*>(QStringLiteral("discardDialog")))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    void answer(const QString& button)
    {
        QWidget* box = question();
        QVERIFY(box);
        auto* title = box->findChild<QLabel*>(QStringLiteral("discardTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Discard your changes?"));
        box->findChild<QAbstractButton*>(button)->click();
        QTRY_VERIFY(!question());
    }

    // Opens `name`'s screen; its field takes the typing.
    void openHost(const QString& name)
    {
        if (name == u"newTask") {
            state().navigator().sendBoardCommand(BoardCommand::newTask);
            QTRY_VERIFY(host = find(QStringLiteral("newTaskView")));
            field = host->findChild<QLineEdit*>(QStringLiteral("titleField"));
        } else if (name == u"editTask") {
            state().navigator().setEditTask(EditTaskRequest{state().activeStore(), liveAlphaTask()});
            QTRY_VERIFY(host = find(QStringLiteral("taskDetailView")));
            field = host->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
        } else if (name == u"fullTask") {
            state().navigator().setFullTask(FullTaskRequest{
                BoardStoreRef(*state().activeStore()), liveAlphaTask(), QStringLiteral("Alpha"), {}});
            QTRY_VERIFY(host = find(QStringLiteral("fullTaskView")));
            QWidget* editor = host->findChild<QWidget*>(QStringLiteral("commentEditor"));
            field = editor->findChild<QPlainTextEdit*>();
            QTRY_VERIFY(field->isEnabled());
        } else if (name == u"fullTaskEdit") {
            // The edit panel the full task view shows over itself.
            openHost(QStringLiteral("fullTask"));
            QTest::mouseClick(host->findChild<QWidget*>(QStringLiteral("editButton")), Qt::LeftButton);
            QTRY_VERIFY(host = find(QStringLiteral("taskDetailView")));
            field = host->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
        } else if (name == u"createRequest") {
            state().navigator().setBoardPane(BoardPane::openPR);
            QTRY_VERIFY(host = find(QStringLiteral("openPullRequestPage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("title"));
        } else if (name == u"boardSettings") {
            state().navigator().setBoardPane(BoardPane::boardSettings);
            QTRY_VERIFY(host = find(QStringLiteral("boardSettingsPage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("name"));
        } else if (name == u"profile") {
            state().navigator().setBoardPane(BoardPane::profile);
            QTRY_VERIFY(host = find(QStringLiteral("profilePage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("nameField"));
            // The stored profile has filled the page.
            QTRY_VERIFY(!static_cast<QLineEdit*>(field.data())->text().isEmpty());
        }
        QVERIFY2(field, qPrintable(name));
    }

    QString fieldText() const
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            return edit->toPlainText();
        return {};
    }
    void type()
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(fieldText(), typed);
    }

    AppMenus& menus() const { return *window()->findChild<AppMenus*>(QStringLiteral("menus")); }

    void fire(const QString& trigger)
    {
        if (trigger == u"sidebar") {
            QTest::mouseClick(content()->findChild<OrganizedBoardList*>()->row(beta), Qt::LeftButton);
        } else if (trigger == u"boardLink") {
            app->openURL(QUrl(QStringLiteral("zelvane://board/") + beta));
        } else if (trigger == u"taskLink") {
            app->openURL(QUrl(QStringLiteral("zelvane://task/") + betaTask));
        } else if (trigger == u"escape") {
            // Pressed while writing the comment.
            window()->activateWindow();
            QTRY_VERIFY(window()->isActiveWindow());
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Escape);
        } else if (trigger == u"openPRButton") {
            QWidget* button = nullptr;
            QTRY_VERIFY((button = host->findChild<QWidget*>(QStringLiteral("openPullRequest"))));
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (trigger.startsWith(u"settingsRow-")) {
            QTest::mouseClick(find(trigger), Qt::LeftButton);
        } else if (trigger == u"Ctrl+3") {
            window()->activateWindow();
            QTRY_VERIFY(window()->isActiveWindow());
            QTest::keyClick(window(), Qt::Key_3, Qt::ControlModifier);
        } else {
            QAction* item = menus().action(trigger);
            QVERIFY2(item && item->isEnabled(), qPrintable(trigger));
            item->trigger();
        }
    }

    // Whether the trigger has done what it does.
    bool happened(const QString& trigger) const
    {
        static const QHash<QString, std::pair<Panel, std::optional<BoardPane>>> panes{
            {QStringLiteral("Settings…"), {Panel::settings, BoardPane::profile}},
            {QStringLiteral("Git Connect"), {Panel::settings, BoardPane::gitConnect}},
            {QStringLiteral("Members"), {Panel::settings, BoardPane::members}},
            {QStringLiteral("Board Settings"), {Panel::settings, BoardPane::boardSettings}},
            {QStringLiteral("Ctrl+3"), {Panel::settings, BoardPane::boardSettings}},
            {QStringLiteral("Open Pull Request…"), {Panel::openPR, std::nullopt}},
            {QStringLiteral("openPRButton"), {Panel::openPR, std::nullopt}},
            {QStringLiteral("Manage Labels…"), {Panel::labels, std::nullopt}},
            {QStringLiteral("settingsRow-legal"), {Panel::settings, BoardPane::legal}},
        };
        if (const auto it = panes.constFind(trigger); it != panes.cend())
            return shownPanel() == it->first &&
                   (it->first != Panel::settings || settingsPane() == it->second);
        if (trigger == u"sidebar" || trigger == u"boardLink" || trigger == u"taskLink")
            return state().selectedBoardID() == beta;
        if (trigger == u"signOut" || trigger == u"Sign Out")
            return state().authState() == AppState::AuthState::signedOut;
        if (trigger == u"escape")
            return !state().navigator().fullTask();
        qWarning() << "unknown trigger" << trigger;
        return false;
    }
};

void hostsAndTriggers()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("trigger");
    const auto row = [](const char* host, const char* trigger) {
        QTest::addRow("%s × %s", host, trigger) << QString::fromUtf8(host) << QString::fromUtf8(trigger);
    };
    // The window's overlay host: a menu command (or its shortcut) opens
    // another panel over a task panel.
    for (const char* item : {"Settings…", "Git Connect", "Members", "Board Settings", "Open Pull Request…",
                             "Manage Labels…", "Ctrl+3"})
        row("editTask", item);
    for (const char* item : {"Settings…", "Open Pull Request…", "Manage Labels…"})
        row("fullTask", item);
    row("fullTaskEdit", "Settings…");
    row("createRequest", "Settings…");
    row("createRequest", "Members");
    // The full task view's own ways out that drop the draft.
    row("fullTask", "escape");
    row("fullTask", "openPRButton");
    // The settings panel: another pane, from its sidebar or a menu.
    row("boardSettings", "settingsRow-legal");
    row("boardSettings", "Members");
    row("boardSettings", "Git Connect");
    row("profile", "settingsRow-legal");
    row("profile", "Board Settings");
    // Another board: the sidebar, and links from another launch.
    for (const char* host : {"newTask", "editTask", "boardSettings", "createRequest"}) {
        row(host, "boardLink");
        row(host, "taskLink");
    }
    row("newTask", "sidebar");
    // Sign-out closes everything.
    for (const char* host : {"newTask", "editTask", "fullTask", "createRequest", "boardSettings", "profile"})
        row(host, "Sign Out");
}

} // namespace

class TestHeldInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // Typed input: the trigger asks first. "Keep Editing" leaves the screen
    // with what was typed and the trigger undone; asked again, "Discard
    // Changes" lets it happen.
    void inputHeldIsAskedAbout_data() { hostsAndTriggers(); }
    void inputHeldIsAskedAbout()
    {
        QFETCH(QString, host);
        QFETCH(QString, trigger);
        HeldApp a;
        a.openHost(host);
        a.type();

        a.fire(trigger);
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("keepEditing"));
        sendMarker(*a.f.api);
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);
        QVERIFY(!a.happened(trigger));

        a.fire(trigger);
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("discardChanges"));
        QTRY_VERIFY(a.happened(trigger));
    }

    // Nothing typed: no question, the trigger acts at once.
    void nothingHeldNothingAsked_data() { hostsAndTriggers(); }
    void nothingHeldNothingAsked()
    {
        QFETCH(QString, host);
        QFETCH(QString, trigger);
        HeldApp a;
        a.openHost(host);
        a.fire(trigger);
        QTRY_VERIFY(a.happened(trigger));
        QVERIFY(!a.question());
    }

    // A screen's own way out: the edit panel's Cancel and the full task
    // view's "Close" ask (a comment draft is not part of the task, so closing
    // would lose it unseen); "Discard Changes" closes.
    void ownWayOutAsks_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("button");
        QTest::newRow("edit panel's Cancel") << "editTask"
                                             << "cancelButton";
        QTest::newRow("full task view's Close") << "fullTask"
                                                << "closeButton";
    }
    void ownWayOutAsks()
    {
        QFETCH(QString, host);
        QFETCH(QString, button);
        HeldApp a;
        a.openHost(host);
        a.type();
        QTest::mouseClick(a.host->findChild<QWidget*>(button), Qt::LeftButton);
        QVERIFY(a.question());
        a.answer(QStringLiteral("keepEditing"));
        sendMarker(*a.f.api);
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);

        QTest::mouseClick(a.host->findChild<QWidget*>(button), Qt::LeftButton);
        a.answer(QStringLiteral("discardChanges"));
        QTRY_VERIFY(!a.state().navigator().editTask() && !a.state().navigator().fullTask());
    }

    // The question is a dialog in the window, named after its title, over
    // the screen it asks about and centred on it (the new-task panel stands
    // at the side of the board), the rest dimmed behind it; the keyboard is
    // on "Keep Editing", so Return and Escape keep what was typed.
    void questionStandsOverTheScreenItAsksAbout_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("key");
        QTest::newRow("new task, Return") << "newTask"
                                          << "Return";
        QTest::newRow("edit task, Escape") << "editTask"
                                           << "Escape";
        QTest::newRow("full task, Return") << "fullTask"
                                           << "Return";
    }
    void questionStandsOverTheScreenItAsksAbout()
    {
        QFETCH(QString, host);
        QFETCH(QString, key);
        HeldApp a;
        a.state().navigator().setShowTour(false);
        a.openHost(host);
        a.type();
        a.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.window()));
        // What the screen posted itself as it came up (the full task view
        // takes the keyboard) is done before the question comes.
        QCoreApplication::processEvents();
        const QRect screen(a.host->mapTo(a.window(), QPoint(0, 0)), a.host->size());
        // A point of the screen the card will not cover.
        const QPoint aside = screen.topLeft() + QPoint(6, 6);
        const QColor before = a.window()->grab().toImage().pixelColor(aside);

        a.fire(QStringLiteral("Sign Out"));
        QWidget* box = a.question();
        QVERIFY(box);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Discard your changes?"));
        auto* title = box->findChild<QLabel*>(QStringLiteral("discardTitle"));
        QVERIFY(title);
        QCOMPARE(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading);

        QWidget* card = box->parentWidget();
        const QRect shown(card->mapTo(a.window(), QPoint(0, 0)), card->size());
        QVERIFY2(qAbs(shown.center().x() - screen.center().x()) <= 1 &&
                     qAbs(shown.center().y() - screen.center().y()) <= 1,
                 qPrintable(QStringLiteral("card %1,%2 %3x%4 on screen %5,%6 %7x%8")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(screen.x())
                                .arg(screen.y())
                                .arg(screen.width())
                                .arg(screen.height())));
        QVERIFY(!shown.contains(aside));
        const QColor dimmed = a.window()->grab().toImage().pixelColor(aside);
        QVERIFY2(dimmed.lightness() < before.lightness() - 20,
                 qPrintable(QStringLiteral("%1 → %2").arg(before.name(), dimmed.name())));

        auto* keep = box->findChild<QWidget*>(QStringLiteral("keepEditing"));
        QTRY_COMPARE(QApplication::focusWidget(), keep);
        QTest::keyClick(keep, key == u"Return" ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!a.question());
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);
        QCOMPARE(a.state().authState(), AppState::AuthState::signedIn);
    }

    // A board that leaves the list takes its screen with it: nothing to ask.
    // (The panel holding input stays, for its text to be copied.)
    void aBoardThatGoesIsNotAskedAbout()
    {
        HeldApp a;
        a.openHost(QStringLiteral("newTask"));
        a.type();
        a.f.service.state.board(a.alpha)->members.clear();
        a.f.service.state.board(a.alpha)->ownerUserId = QStringLiteral("someone-else");
        awaitTask(a.state().loadBoards());
        QCOMPARE(a.state().selectedBoardID(), std::optional<QString>(a.beta));
        sendMarker(*a.f.api);
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);
        QVERIFY(!a.question());
    }
};

QTEST_MAIN(TestHeldInput)
#include "tst_HeldInput.moc"
