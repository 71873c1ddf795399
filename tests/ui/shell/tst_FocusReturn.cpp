// The keyboard lands where the user's work is, with no stop on the way:
// closing a panel or sheet puts it back where it was, signing in puts it on
// the selected board, signing out on the sign-in button. The whole program on
// the real client and the in-memory service, driven by keys alone.

#include "TabWalk.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/workspace/FullTaskController.h"
#include "core/workspace/TaskWorkspaceStore.h"
#include "ui/board/ColumnCardList.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/OrganizedBoardListActions.h"
#include "ui/workspace/FullTaskView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace zelvane;

namespace tst_FocusReturn {

namespace {

// What has the keyboard, as the focus table tells it.
QString landedOn(const WholeAppFixture& w, const QString& lands)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nothing");
    if (auto* column = qobject_cast<ColumnCardList*>(focus))
        return column->keyboardCard() < 0
                   ? QStringLiteral("card list")
                   : QStringLiteral("card ") + column->tasks().tasks[column->keyboardCard()].title;
    if (auto* row = qobject_cast<BoardSidebarRow*>(focus))
        return QStringLiteral("row ") + row->board().name;
    if (focus->objectName() == QLatin1String("toggle"))
        return QStringLiteral("folder ") + focus->accessibleName().section(QLatin1Char(','), 0, 0);
    // Somewhere in the settings that opened, only not there.
    if (QWidget* panel = w.find(QStringLiteral("settingsPanel"));
        lands.startsWith(QLatin1String("not ")) && panel && panel->isAncestorOf(focus))
        return focus->objectName() == lands.mid(4) ? focus->objectName() : lands;
    return focus->objectName();
}

// The app started with a stored session whose board, "Launch", loads only
// once the board's first load is let through; until then the keyboard is on
// the board's row. With `moveMeanwhile` the user moves it to the board
// filter before the cards arrive.
void restoreSession(WholeAppFixture& w, bool moveMeanwhile)
{
    w.f.storeSession();
    const QString board = w.f.service.addBoard(QStringLiteral("Launch"), w.f.userId);
    const QString column = w.f.service.addColumn(board, QStringLiteral("To Do"));
    w.f.service.addTask(board, column, QStringLiteral("Write the plan"));
    w.f.service.addTask(board, column, QStringLiteral("Book the room"));
    w.state().navigator().setShowTour(false);
    auto gate = std::make_shared<ReplyGate>();
    w.f.server.route("GET", QStringLiteral("/api/brevant/boards/") + board + QStringLiteral("/bootstrap"),
                     [&w, gate](const RecordedRequest& request) {
                         ScriptedReply reply = w.f.service.handle(request);
                         reply.gate = gate;
                         return reply;
                     });
    w.app = std::make_unique<ZelvaneApp>(*w.f.state, w.makers);
    w.window()->resize(1100, 700);
    w.app->show();
    w.activate();
    QVERIFY(QTest::qWaitForWindowActive(w.window()));
    QTRY_COMPARE(landedOn(w, QString()), QStringLiteral("row Launch"));
    if (moveMeanwhile)
        w.find(QStringLiteral("filterField"))->setFocus(Qt::TabFocusReason);
    gate->open();
    QTRY_VERIFY([&w] {
        auto* cards = w.find<QAbstractScrollArea>(QStringLiteral("columnCards"));
        return cards && cards->isVisible() &&
               QAccessible::queryAccessibleInterface(cards->viewport())->childCount() == 2;
    }());
    drainEvents();
}

// Presses `keys` one after another on what has the keyboard: the menu on
// show, else the focused control. A button's menu runs a loop of its own,
// so the keys after the one that opens a menu are pressed from a timer.
void pressInTurn(const QStringList& keys)
{
    const auto target = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup : QApplication::focusWidget();
    };
    bool pressed = false;
    QTimer::singleShot(0, qApp, [&pressed, keys, target] {
        for (const QString& key : keys.mid(1)) {
            QTRY_VERIFY(QApplication::activePopupWidget());
            drainEvents();
            QTest::keySequence(target(), QKeySequence(key));
        }
        pressed = true;
    });
    QTest::keySequence(target(), QKeySequence(keys.first()));
    QTRY_VERIFY(pressed);
}

} // namespace

class TestFocusReturn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // Every panel, sheet and bar that opens over or beside the board gives
    // the keyboard back, when it closes, to where the user was when it
    // opened: the control that opened it, or the card it was opened from
    // (on the same card: Return opens that card's task again). Nothing is
    // passed on the way, as a screen reader would announce it.
    void closingReturnsWhereTheUserWas_data()
    {
        // What has the keyboard first ("card": the second card; "card,
        // emptied": the same, its column emptied by a teammate meanwhile).
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("open");  // the key pressed there, or "nav:" and what is asked for
        QTest::addColumn<QString>("shown"); // what opens
        // "escape", "escape:" and the object name of a control inside it that
        // has the keyboard first, or the object name of a button pressed with
        // Space.
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("lands"); // what has the keyboard afterwards, as landedOn tells it
        QTest::addColumn<int>("width");     // the window's
        const QString card = QStringLiteral("card Book the room");
        const QString escape = QStringLiteral("escape");
        QTest::newRow("new task from Add Task") << "bar:Add Task"
                                                << "space"
                                                << "newTaskView" << escape << "bar:Add Task" << 1100;
        QTest::newRow("new task from Add Task, closed with Close") << "bar:Add Task"
                                                                   << "space"
                                                                   << "newTaskView"
                                                                   << "closeButton"
                                                                   << "bar:Add Task" << 1100;
        QTest::newRow("new task from a column's +") << "columnAddButton"
                                                    << "space"
                                                    << "newTaskView" << escape << "columnAddButton" << 1100;
        QTest::newRow("new task from a card by Ctrl+N") << "card"
                                                        << "Ctrl+N"
                                                        << "newTaskView" << escape << card << 1100;
        QTest::newRow("preview, closed with Close") << "card"
                                                    << "space"
                                                    << "taskPreview"
                                                    << "closePreview" << card << 1100;
        QTest::newRow("preview, closed with Escape on its card") << "card"
                                                                 << "space"
                                                                 << "taskPreview" << escape << card << 1100;
        QTest::newRow("preview, closed with Escape inside it") << "card"
                                                               << "space"
                                                               << "taskPreview"
                                                               << "escape:closePreview" << card << 1100;
        QTest::newRow("full task view") << "card"
                                        << "return"
                                        << "fullTaskView" << escape << card << 1100;
        QTest::newRow("full task view, closed with Close") << "card"
                                                           << "return"
                                                           << "fullTaskView"
                                                           << "closeButton" << card << 1100;
        QTest::newRow("edit panel") << "card"
                                    << "nav:editTask"
                                    << "taskDetailView" << escape << card << 1100;
        QTest::newRow("filter bar, left from inside it") << "bar:Filter"
                                                         << "space"
                                                         << "membersMenu"
                                                         << "Ctrl+Alt+F"
                                                         << "bar:Filter" << 1100;
        QTest::newRow("labels") << "bar:Labels"
                                << "space"
                                << "labelManager" << escape << "bar:Labels" << 1100;
        QTest::newRow("share sheet") << "boardShare"
                                     << "space"
                                     << "shareBoardSheet" << escape << "boardShare" << 1100;
        QTest::newRow("settings") << "card"
                                  << "Ctrl+,"
                                  << "settingsPanel" << escape << card << 1100;
        // Opened from a menu: the keyboard goes back to what the menu was
        // opened from, not to the menu bar or the first control of the window.
        QTest::newRow("settings from the account menu")
            << "accountButton"
            << "menu:Space Return"
            << "settingsPanel" << escape << "accountButton" << 1100;
        // Where the keyboard was is gone by then: it lands on the board's
        // work, not on the window's first control.
        QTest::newRow("settings, the card's column emptied meanwhile")
            << "card, emptied"
            << "Ctrl+,"
            << "settingsPanel" << escape << "card Write the plan" << 1100;
        QTest::newRow("settings from the Edit menu, the card's column emptied meanwhile")
            << "card, emptied"
            << "menu:Alt+E S"
            << "settingsPanel"
            << "closeSettings"
            << "card Write the plan" << 1100;
        // Pages chosen in between: the panel stays the one that opened.
        QTest::newRow("settings, other pages chosen meanwhile")
            << "card"
            << "Ctrl+,"
            << "settingsPanel"
            << "escape after Passkeys & Security,Profile" << card << 1100;
        QTest::newRow("settings from the account menu, other pages chosen meanwhile")
            << "accountButton"
            << "menu:Space Return"
            << "settingsPanel"
            << "escape after Passkeys & Security,Profile"
            << "accountButton" << 1100;
        QTest::newRow("settings from the account menu, closed with Close") << "accountButton"
                                                                           << "menu:Space Return"
                                                                           << "settingsPanel"
                                                                           << "closeSettings"
                                                                           << "accountButton" << 1100;
        QTest::newRow("legal page from the account menu")
            << "accountButton"
            << "menu:Space Down Down Down Down Down Return"
            << "settingsPanel" << escape << "accountButton" << 1100;
        QTest::newRow("settings from the Edit menu") << "card"
                                                     << "menu:Alt+E S"
                                                     << "settingsPanel" << escape << card << 1100;
        QTest::newRow("settings from the Edit menu, closed with Close") << "card"
                                                                        << "menu:Alt+E S"
                                                                        << "settingsPanel"
                                                                        << "closeSettings" << card << 1100;
        QTest::newRow("git connect from the Edit menu") << "card"
                                                        << "menu:Alt+E G"
                                                        << "settingsPanel" << escape << card << 1100;
        QTest::newRow("members from the Board menu") << "card"
                                                     << "menu:Alt+B M"
                                                     << "settingsPanel" << escape << card << 1100;
        QTest::newRow("board settings from the Board menu") << "card"
                                                            << "menu:Alt+B S"
                                                            << "settingsPanel" << escape << card << 1100;
        QTest::newRow("labels from the Board menu") << "card"
                                                    << "menu:Alt+B L"
                                                    << "labelManager" << escape << card << 1100;
        QTest::newRow("new column from the File menu") << "card"
                                                       << "menu:Alt+F C"
                                                       << "columnEditorSheet" << escape << card << 1100;
        QTest::newRow("new board from the File menu") << "card"
                                                      << "menu:Alt+F B"
                                                      << "newBoardSheet" << escape << card << 1100;
        QTest::newRow("new task from the File menu") << "card"
                                                     << "menu:Alt+F T"
                                                     << "newTaskView" << escape << card << 1100;
        QTest::newRow("new board sheet") << "newBoardButton"
                                         << "space"
                                         << "newBoardSheet" << escape << "newBoardButton" << 1100;
        QTest::newRow("new task from Add Task, narrow window")
            << "bar:Add Task"
            << "space"
            << "newTaskView" << escape << "bar:Add Task" << 560;
        QTest::newRow("new task from a card by Ctrl+N, narrow window")
            << "card"
            << "Ctrl+N"
            << "newTaskView" << escape << card << 560;
        QTest::newRow("preview, narrow window") << "card"
                                                << "space"
                                                << "taskPreview"
                                                << "closePreview" << card << 560;
        QTest::newRow("new task from the board's row, boards reloaded meanwhile")
            << "row"
            << "Ctrl+N"
            << "newTaskView" << escape << "row Launch" << 1100;
        QTest::newRow("new task from a card, board reloaded meanwhile")
            << "card"
            << "Ctrl+N"
            << "newTaskView" << escape << card << -1100;
        // Asked over the new-task panel about its typed title: answered, the
        // keyboard is back in the title.
        QTest::newRow("question sheet") << "bar:Add Task"
                                        << "question"
                                        << "discardDialog" << escape << "titleField" << 1100;
    }
    void closingReturnsWhereTheUserWas()
    {
        QFETCH(QString, from);
        QFETCH(QString, open);
        QFETCH(QString, shown);
        QFETCH(QString, close);
        QFETCH(QString, lands);
        QFETCH(int, width);
        const bool emptied = from == QLatin1String("card, emptied");
        if (emptied)
            from = QStringLiteral("card");
        WholeAppFixture w;
        w.showBoard(QSize(qAbs(width), 700));
        QString doing;
        if (emptied) {
            doing = w.f.service.addColumn(w.board, QStringLiteral("Doing"));
            awaitTask(w.state().activeStore()->refresh());
            QTRY_COMPARE(w.window()->findChildren<ColumnCardList*>(QStringLiteral("columnCards")).size(), 2);
        }
        auto* cards = w.find<ColumnCardList>(QStringLiteral("columnCards"));
        auto* list = w.window()->findChild<OrganizedBoardList*>();
        QWidget* start = from == QLatin1String("card")  ? cards
                         : from == QLatin1String("row") ? list->row(w.board)
                                                        : w.find(from);
        QVERIFY2(start, qPrintable(from));
        start->setFocus(Qt::TabFocusReason);
        if (from == QLatin1String("card")) {
            QTest::keyClick(cards, Qt::Key_Down);
            QTest::keyClick(cards, Qt::Key_Down);
        }
        QTRY_COMPARE(landedOn(w, lands), from == QLatin1String("card")  ? QStringLiteral("card Book the room")
                                         : from == QLatin1String("row") ? lands
                                                                        : from);

        BoardStore* store = w.state().activeStore();
        if (open == QLatin1String("nav:editTask"))
            w.state().navigator().setEditTask(EditTaskRequest{store, store->tasks().last()});
        else if (open == QLatin1String("question") || open == QLatin1String("space"))
            QTest::keyClick(start, Qt::Key_Space);
        else if (open == QLatin1String("return"))
            QTest::keyClick(start, Qt::Key_Return);
        else if (open.startsWith(QLatin1String("menu:")))
            pressInTurn(open.mid(5).split(u' '));
        else
            QTest::keySequence(start, QKeySequence(open));
        QWidget* opened = nullptr;
        if (open == QLatin1String("question")) {
            QTRY_VERIFY(w.find(QStringLiteral("titleField")) &&
                        w.find(QStringLiteral("titleField"))->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plan"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QTRY_VERIFY2((opened = w.find(shown)) && opened->isVisible(), qPrintable(shown));
        if (shown == QLatin1String("membersMenu")) {
            // Into the bar, as a keyboard user goes.
            opened->setFocus(Qt::TabFocusReason);
        } else if (shown != QLatin1String("taskPreview")) { // the keyboard stays on the card
            QTRY_VERIFY(opened->hasFocus() || opened->isAncestorOf(QApplication::focusWidget()));
            if (shown == QLatin1String("fullTaskView"))
                QTRY_VERIFY(!qobject_cast<FullTaskView*>(opened)->controller().workspace().commentsLoading());
        }
        if (from == QLatin1String("row") || width < 0) {
            awaitTask(w.state().loadBoards());
            awaitTask(store->refresh());
        }
        if (emptied) {
            for (const QString& task : {w.firstTask, w.secondTask})
                w.f.service.state.task(task)->columnId = doing;
            awaitTask(store->refresh());
            QTRY_VERIFY(!(w.find(QStringLiteral("columnCards"))->focusPolicy() & Qt::TabFocus));
        }
        drainEvents();

        if (close.startsWith(QLatin1String("escape after "))) {
            // Each page chosen from its tab, as the keys choose it.
            for (const QString& page : close.mid(13).split(u',')) {
                const auto tab = [opened, page]() -> QAbstractButton* {
                    for (auto* button : opened->findChildren<QAbstractButton*>())
                        if (button->isVisible() && button->text() == page)
                            return button;
                    return nullptr;
                };
                QTRY_VERIFY2(tab(), qPrintable(page));
                tab()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(tab(), Qt::Key_Return);
                QTRY_VERIFY(tab() && tab()->isChecked());
                drainEvents();
            }
            // Back on the chosen page's tab.
            QAbstractButton* current = nullptr;
            for (auto* button : opened->findChildren<QAbstractButton*>())
                if (button->isVisible() && button->isChecked())
                    current = button;
            QVERIFY(current);
            current->setFocus(Qt::BacktabFocusReason);
            close = QStringLiteral("escape");
        }
        FocusTrail trail;
        if (close.startsWith(QLatin1String("escape"))) {
            if (close.contains(QLatin1Char(':'))) {
                QWidget* inside = opened->findChild<QWidget*>(close.section(QLatin1Char(':'), 1));
                QVERIFY(inside);
                inside->setFocus(Qt::TabFocusReason);
                trail.clear();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (close.contains(QLatin1Char('+'))) {
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(close));
        } else {
            QWidget* button = opened->findChild<QWidget*>(close);
            QVERIFY(button);
            button->setFocus(Qt::TabFocusReason);
            trail.clear();
            QTest::keyClick(button, Qt::Key_Space);
        }
        QTRY_COMPARE(landedOn(w, lands), lands);
        QTRY_VERIFY(!w.find(shown) || !w.find(shown)->isVisible());
        drainEvents();
        QCOMPARE(landedOn(w, lands), lands);
        // Straight there, or never away (Escape on the previewed card).
        const QList<QWidget*> reached = trail.reached();
        QVERIFY(reached.isEmpty() || reached == QList<QWidget*>{QApplication::focusWidget()});
        if (from == QLatin1String("card") && open != QLatin1String("return") && !emptied) {
            // Still on the same card: Return opens the same task.
            QTest::keyClick(cards, Qt::Key_Return);
            QTRY_VERIFY(w.state().navigator().fullTask());
            QCOMPARE(w.state().navigator().fullTask()->task.title, QStringLiteral("Book the room"));
        }
    }

    // Where the keyboard lands after each action that moves it without a
    // Tab: on the work the action was about, never on whatever control
    // happens to come first in the window.
    void focusLandsOnTheWork_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("lands"); // what has the keyboard afterwards, as the test tells it
        QTest::newRow("notification of another board")
            << QStringLiteral("notification") << QStringLiteral("card Ship it");
        QTest::newRow("labels open") << QStringLiteral("labels") << QStringLiteral("labelName");
        QTest::newRow("git connect opens")
            << QStringLiteral("gitConnect") << QStringLiteral("not disconnectButton");
        // Settings open on the page's first field, not on "Close Settings".
        QTest::newRow("settings open") << QStringLiteral("profile") << QStringLiteral("nameField");
        QTest::newRow("board settings open") << QStringLiteral("boardSettings") << QStringLiteral("name");
        QTest::newRow("folder renamed") << QStringLiteral("renameFolder") << QStringLiteral("folder Later");
        QTest::newRow("board created") << QStringLiteral("newBoard") << QStringLiteral("row Roadmap");
        QTest::newRow("tour ends") << QStringLiteral("tour") << QStringLiteral("card Write the plan");
        // Over a narrow window: the sidebar opens on the board's row, the
        // arrows walk the boards with the sidebar still there, and Return
        // puts the keyboard on the chosen board's first card.
        QTest::newRow("board chosen over a narrow window")
            << QStringLiteral("narrowSidebar") << QStringLiteral("card Draft");
        // An empty board chosen there: its work starts with adding to it.
        QTest::newRow("board of no cards chosen over a narrow window")
            << QStringLiteral("narrowSidebarNoCards") << QStringLiteral("columnAddButton");
        QTest::newRow("board of no columns chosen over a narrow window")
            << QStringLiteral("narrowSidebarNoColumns") << QStringLiteral("bar:Add Column");
        QTest::newRow("session restored")
            << QStringLiteral("restore") << QStringLiteral("card Write the plan");
        QTest::newRow("session restored, keyboard moved before the board loaded")
            << QStringLiteral("restoreMoved") << QStringLiteral("filterField");
        // No board to show: the sidebar, where the first one is made.
        QTest::newRow("session restored with no board")
            << QStringLiteral("restoreNoBoard") << QStringLiteral("newBoardButton");
    }
    void focusLandsOnTheWork()
    {
        QFETCH(QString, action);
        QFETCH(QString, lands);
        WholeAppFixture w;
        if (action == QLatin1String("restoreNoBoard")) {
            w.f.storeSession();
            w.state().navigator().setShowTour(false);
            w.app = std::make_unique<ZelvaneApp>(*w.f.state, w.makers);
            w.window()->resize(1100, 700);
            w.app->show();
            w.activate();
            QVERIFY(QTest::qWaitForWindowActive(w.window()));
            QTRY_VERIFY(w.state().authState() == AppState::AuthState::signedIn &&
                        !w.state().isLoadingBoards());
            QTRY_COMPARE(landedOn(w, lands), lands);
            return;
        }
        if (action.startsWith(QLatin1String("restore"))) {
            restoreSession(w, action == QLatin1String("restoreMoved"));
            QTRY_COMPARE(landedOn(w, lands), lands);
            return;
        }
        w.showBoard();
        // GitHub connected: its card's first control is "Disconnect".
        FakeUser* user = w.f.service.state.user(w.f.userId);
        user->github.connected = true;
        user->github.username = QStringLiteral("ada");
        awaitTask(w.state().refreshProviders());
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        cards->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cards->hasFocus());
        auto* list = w.window()->findChild<OrganizedBoardList*>();
        QVERIFY(list);

        if (action == QLatin1String("notification")) {
            const QString other = w.f.service.addBoard(QStringLiteral("Research"), w.f.userId);
            const QString column = w.f.service.addColumn(other, QStringLiteral("Doing"));
            w.f.service.addTask(other, column, QStringLiteral("Draft"));
            const QString task = w.f.service.addTask(other, column, QStringLiteral("Ship it"));
            awaitTask(w.state().loadBoards());
            // As the bell does: its control goes with the board it is on.
            w.window()->findChild<QWidget*>(QStringLiteral("notificationBell"))->setFocus(Qt::TabFocusReason);
            awaitTask(w.state().openTask(task));
        } else if (BoardPane::fromRawValue(action)) {
            w.state().navigator().setBoardPane(*BoardPane::fromRawValue(action));
        } else if (action == QLatin1String("renameFolder")) {
            const std::optional<QString> folder = list->arrangement().createFolder(QStringLiteral("Soon"));
            QVERIFY(folder);
            list->actions().showFolderEditor(*folder);
            QWidget* field = nullptr;
            QTRY_VERIFY((field = QApplication::focusWidget()) && qobject_cast<QLineEdit*>(field));
            qobject_cast<QLineEdit*>(field)->selectAll();
            QTest::keyClicks(field, QStringLiteral("Later"));
            QTest::keyClick(field, Qt::Key_Return);
        } else if (action == QLatin1String("tour")) {
            w.window()->findChild<QWidget*>(QStringLiteral("notificationBell"))->setFocus(Qt::TabFocusReason);
            w.state().navigator().setShowTour(true);
            QWidget* tour = nullptr;
            QTRY_VERIFY((tour = w.find(QStringLiteral("guidedTour"))) &&
                        (tour->hasFocus() || tour->isAncestorOf(QApplication::focusWidget())));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!w.state().navigator().showTour());
        } else if (action.startsWith(QLatin1String("narrowSidebar"))) {
            const QString other = w.f.service.addBoard(QStringLiteral("Research"), w.f.userId);
            if (action != QLatin1String("narrowSidebarNoColumns")) {
                const QString column = w.f.service.addColumn(other, QStringLiteral("Doing"));
                if (action == QLatin1String("narrowSidebar"))
                    w.f.service.addTask(other, column, QStringLiteral("Draft"));
            }
            awaitTask(w.state().loadBoards());
            w.window()->resize(560, 700);
            QTRY_VERIFY(w.state().windowIsNarrow());
            w.state().navigator().setShowSidebar(true);
            QTRY_COMPARE(landedOn(w, lands), QStringLiteral("row Launch"));
            const auto top = [list](const QString& id) { return list->row(id)->mapTo(list, QPoint()).y(); };
            const int step = top(other) > top(w.board) ? Qt::Key_Down : Qt::Key_Up;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(step));
            QTRY_COMPARE(w.state().selectedBoardID(), std::optional<QString>(other));
            QCOMPARE(landedOn(w, lands), QStringLiteral("row Research"));
            QVERIFY(w.state().navigator().showSidebar());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!w.state().navigator().showSidebar());
        } else if (action == QLatin1String("newBoard")) {
            w.state().navigator().setShowNewBoardSheet(true);
            QWidget* field = nullptr;
            QTRY_VERIFY((field = QApplication::focusWidget()) && qobject_cast<QLineEdit*>(field));
            QTest::keyClicks(field, QStringLiteral("Roadmap"));
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY(!w.state().navigator().showNewBoardSheet());
        }

        QTRY_COMPARE(landedOn(w, lands), lands);
    }

    // Continue puts the keyboard on the waiting card's Cancel, read with
    // the card's words; the sign-in done, it is on the selected board's row
    // in the sidebar; signing out puts it on the sign-in button.
    // Escape in a drop-down's open list closes the list and leaves its
    // choice as it was; the panel around it stays.
    void escapeClosesAnOpenListNotItsPanel_data()
    {
        QTest::addColumn<QString>("from"); // the control the panel opens from
        QTest::addColumn<QString>("open"); // the key pressed there, or "nav:editTask"
        QTest::addColumn<QString>("shown");
        QTest::newRow("edit panel") << "columnCards"
                                    << "nav:editTask"
                                    << "taskDetailView";
        QTest::newRow("new-task panel") << "bar:Add Task"
                                        << "space"
                                        << "newTaskView";
    }
    void escapeClosesAnOpenListNotItsPanel()
    {
        QFETCH(QString, from);
        QFETCH(QString, open);
        QFETCH(QString, shown);
        WholeAppFixture w;
        w.showBoard();
        QWidget* start = w.find(from);
        QVERIFY2(start, qPrintable(from));
        start->setFocus(Qt::TabFocusReason);
        BoardStore* store = w.state().activeStore();
        if (open == QLatin1String("nav:editTask"))
            w.state().navigator().setEditTask(EditTaskRequest{store, store->tasks().last()});
        else
            QTest::keyClick(start, Qt::Key_Space);
        QWidget* panel = nullptr;
        QTRY_VERIFY2((panel = w.find(shown)) && panel->isVisible(), qPrintable(shown));
        QComboBox* dropDown = nullptr;
        for (auto* combo : panel->findChildren<QComboBox*>())
            if (!dropDown && combo->isVisible())
                dropDown = combo;
        QVERIFY(dropDown);
        dropDown->setFocus(Qt::TabFocusReason);
        const int chosen = dropDown->currentIndex();
        QTest::keyClick(dropDown, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        drainEvents();
        QVERIFY(w.find(shown) && w.find(shown)->isVisible());
        QCOMPARE(dropDown->currentIndex(), chosen);
    }

    // On its way to whatever takes the keyboard, a screen reader names each
    // container it enters: none of them is a nameless "layered pane" (the
    // stacks that show one screen or one board layout at a time).
    void readersEnterNoNamelessPanes()
    {
        WholeAppFixture w;
        w.showBoard();
        int reached = 0;
        for (QWidget* control : w.window()->findChildren<QWidget*>()) {
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            ++reached;
            for (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control); face;
                 face = face->parent()) {
                QVERIFY2(face->role() != QAccessible::LayeredPane || !face->text(QAccessible::Name).isEmpty(),
                         qPrintable(control->objectName() + QStringLiteral(" within ") +
                                    QString::fromLatin1(face->object()->metaObject()->className())));
                if (face->role() == QAccessible::Application)
                    break;
            }
        }
        QVERIFY(reached > 10);
    }

    void signInAndOutLandOnTheScreensMainControl()
    {
        WholeAppFixture w;
        const QString userId =
            w.f.service.addUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
        w.f.service.addBoard(QStringLiteral("Launch"), userId);
        w.f.service.addBoard(QStringLiteral("Research"), userId);
        w.f.state->navigator().setShowTour(false);
        w.showSignedOut();
        QWidget* signIn = w.find(QStringLiteral("signInButton"));
        QTRY_COMPARE(QApplication::focusWidget(), signIn);

        FocusTrail trail;
        QTest::keyClick(signIn, Qt::Key_Space);
        QVERIFY(w.state().waitingForBrowserSignIn());
        QWidget* cancel = w.find(QStringLiteral("cancelSignIn"));
        QCOMPARE(QApplication::focusWidget(), cancel);
        QCOMPARE(trail.reached(), QList<QWidget*>{cancel});
        const QString description =
            QAccessible::queryAccessibleInterface(cancel)->text(QAccessible::Description);
        QVERIFY2(description.startsWith(QStringLiteral("Finish signing in in your browser. Complete GitHub")),
                 qPrintable(description));

        // The browser comes back: the keyboard goes from Cancel straight to
        // the board, never by the sign-in button.
        trail.clear();
        w.state().handleDeepLink(w.f.followHandoff(w.f.opened.last()));
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedIn);
        QTRY_VERIFY(w.state().selectedBoardID());
        BoardSidebarRow* row = nullptr;
        QTRY_VERIFY((row = qobject_cast<BoardSidebarRow*>(QApplication::focusWidget())));
        QCOMPARE(row->board().id, *w.state().selectedBoardID());
        QVERIFY(row->window() == w.window() && row->isVisible());
        QCOMPARE(trail.reached(), QList<QWidget*>{row});

        trail.clear();
        awaitTask(w.state().signOut());
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        QTRY_VERIFY(w.find(QStringLiteral("signInButton")) &&
                    QApplication::focusWidget() == w.find(QStringLiteral("signInButton")));
        QCOMPARE(trail.reached(), QList<QWidget*>{w.find(QStringLiteral("signInButton"))});
    }

    // A sign-in the app refuses on its way back from the browser brings the
    // keyboard back to the sign-in button, with the error to read.
    void refusedSignInBringsTheKeyboardBack()
    {
        WholeAppFixture w;
        w.showSignedOut();
        QWidget* signIn = w.find(QStringLiteral("signInButton"));
        QTRY_COMPARE(QApplication::focusWidget(), signIn);
        QTest::keyClick(signIn, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), w.find(QStringLiteral("cancelSignIn")));
        FocusTrail trail;
        w.state().handleDeepLink(QUrl(QStringLiteral("zelvane://auth?code=abc&state=stale")));
        QTRY_VERIFY(!w.state().waitingForBrowserSignIn() && w.state().globalBanner());
        QTRY_COMPARE(QApplication::focusWidget(), signIn);
        QCOMPARE(trail.reached(), QList<QWidget*>{signIn});
    }
};

} // namespace tst_FocusReturn

ZELVANE_TEST_MAIN(tst_FocusReturn::TestFocusReturn)
#include "tst_FocusReturn.moc"
