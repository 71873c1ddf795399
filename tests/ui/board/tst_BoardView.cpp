// The board screen as a user meets it: a real board from the in-process
// service, real widgets on the offscreen platform.

#include "BoardScreenFixture.h"
#include "DarkPalette.h"
#include "PaintCount.h"
#include "PictureProgram.h"
#include "PrivateBus.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "core/board/BoardZoom.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnView.h"

#include "ui/board/BoardZoomControl.h"
#include "ui/board/ColumnCardList.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/ThemedControls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace zelvane;

namespace tst_BoardView {

namespace {

// A side panel that holds input while `held` is set.
class HeldPanel : public QWidget, public HeldInput {
public:
    bool held = false;
    bool holdsInput() const override { return held; }
};

} // namespace

class TestBoardView : public QObject {
    Q_OBJECT

    // Counts buttons outside any window that get events while it lives.
    struct ThrowawayButtons : QObject {
        int seen = 0;
        ThrowawayButtons() { qApp->installEventFilter(this); }
        ~ThrowawayButtons() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent*) override
        {
            if (qobject_cast<Button*>(watched) && !watched->parent())
                ++seen;
            return false;
        }
    };

    // The system bus of this run: the screens follow logind's sleep and wake
    // on it, and stand-ins announce them.
    std::unique_ptr<PrivateBus> systemBus;

    // `sleeping` announced on the system bus by `name` (logind's own, or
    // whoever else), as logind announces it.
    void announceSleep(const QString& name, bool sleeping)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(systemBus->address, name);
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerService(name));
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        QVERIFY(bus.send(signal));
    }

private slots:
    void initTestCase()
    {
        systemBus = std::make_unique<PrivateBus>();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus->address.toUtf8());
    }

    // Back from sleep, the board, the board list and both providers' state
    // are read again at once, without waiting for the next poll; going to
    // sleep reads nothing, and only logind is heard.
    void wakingRefreshesTheBoard()
    {
        BoardScreenFixture f;
        BoardView* view = f.open();
        QTRY_VERIFY(view->store().lastSyncedAt().has_value());
        f.app.server.clearRequests();
        const QString bootstrap =
            QStringLiteral("/api/brevant/boards/") + f.boardId + QStringLiteral("/bootstrap");
        const QString gitlab = QStringLiteral("/api/user/gitlab/status");

        announceSleep(QStringLiteral("org.freedesktop.login1"), true);
        announceSleep(QStringLiteral("org.example.impostor"), false);
        announceSleep(QStringLiteral("org.freedesktop.login1"), false);
        QTRY_COMPARE(f.app.server.requestsTo(gitlab).size(), 1);
        // A loaded machine may bring the window's own refresh on coming to
        // the front in meanwhile, which reads the board and the list as well.
        QVERIFY(f.app.server.requestsTo(bootstrap).size() >= 1);
        QVERIFY(f.app.server.requestsTo(QStringLiteral("/api/brevant/boards")).size() >= 1);
    }

    // Shown: the store is the app's active store, it loads and polls; the
    // columns come in the store's order. Hidden: the poll stops.
    void ownsTheStore()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Write the plan"));
        BoardView* view = f.open();
        QCOMPARE(f.app.state->activeStore().data(), &view->store());
        QVERIFY(view->store().isPollRunning());
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        QVERIFY(columns);
        QStringList names;
        for (ColumnView* c : columns->columnViews())
            names << c->column().name;
        QCOMPARE(names,
                 (QStringList{QStringLiteral("To Do"), QStringLiteral("Doing"), QStringLiteral("Done")}));
        QCOMPARE(columns->columnView(f.todo)->visibleTasks().tasks.size(), 1);
        QCOMPARE(f.find<QLabel>(QStringLiteral("boardTitle"))->text(), QStringLiteral("Roadmap"));
        QVERIFY(
            f.find<QLabel>(QStringLiteral("boardSubtitle"))->text().startsWith(QStringLiteral("Synced ")));

        view->hide();
        QVERIFY(!view->store().isPollRunning());
        QVERIFY(!view->store().isAutoSyncRunning());
    }

    // "Synced …" is worked out when the store has news, not by a clock: a
    // board left alone repaints nothing, and the words move on at the next
    // reload.
    void syncedWaitsForTheStore()
    {
        BoardScreenFixture f;
        f.open();
        auto* subtitle = f.find<QLabel>(QStringLiteral("boardSubtitle"));
        QCOMPARE(subtitle->text(), QStringLiteral("Synced now"));
        const QDateTime synced = *f.view->store().lastSyncedAt();
        // The window's first paint, late on a loaded machine, is not one of
        // the subtitle's own.
        drainEvents();
        PaintCount paints(subtitle);
        QTRY_VERIFY_WITH_TIMEOUT(synced.msecsTo(QDateTime::currentDateTime()) > 1500, 5000);
        QCOMPARE(subtitle->text(), QStringLiteral("Synced now"));
        QCOMPARE(paints.seen, 0);
        // A reload that fails tells so at once.
        const QString bootstrap =
            QStringLiteral("/api/brevant/boards/") + f.boardId + QStringLiteral("/bootstrap");
        f.app.server.route("GET", bootstrap,
                           [](const RecordedRequest&) { return ScriptedReply::json("{}", 500); });
        awaitTask(f.view->store().refresh());
        QCOMPARE(subtitle->text(), QStringLiteral("Sync problem — data may be stale"));
    }

    // Pictures for a person to look at (ZELVANE_SCREENSHOT_DIR=folder).
    void screenshots()
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        forEachTheme([&](const QString& scheme) {
            BoardScreenFixture f;
            f.seedRichTasks();
            BoardView* view = f.open(QSize(1300, 800));
            for (int zoom : {50, 100, 200}) {
                f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->setPercent(zoom);
                emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(zoom);
                drainEvents();
                f.window->grab().save(QStringLiteral("%1/columns-%2-%3.png").arg(folder, scheme).arg(zoom));
            }
            emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(100);
            view->selectTask(view->store().tasks(f.todo).first());
            drainEvents();
            f.window->grab().save(QStringLiteral("%1/panel-%2.png").arg(folder, scheme));
            view->closeSidePanel();
            awaitTask(f.app.state->updateBoard(
                f.boardId, QJsonObject{{QStringLiteral("viewMode"), QStringLiteral("grid")}}));
            QTRY_VERIFY(f.find<QWidget>(QStringLiteral("gridBoard")));
            drainEvents();
            for (int zoom : {50, 100, 200}) {
                emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(zoom);
                drainEvents();
                f.window->grab().save(QStringLiteral("%1/grid-%2-%3.png").arg(folder, scheme).arg(zoom));
            }
            // The zoom is kept per board: the tests after these open the
            // same board and expect it at 100 %.
            emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(100);
        });
    }

    // The column of a new task: the first plain column, else the first
    // unmanaged one, else none.
    void addTaskColumn_data()
    {
        QTest::addColumn<QStringList>("types"); // "" normal, "pull_request", "pr_merged"
        QTest::addColumn<int>("expected");      // index of the chosen column, -1 none
        QTest::newRow("pull request, normal")
            << QStringList{QStringLiteral("pull_request"), QStringLiteral("")} << 1;
        QTest::newRow("managed, pull request")
            << QStringList{QStringLiteral("pr_merged"), QStringLiteral("pull_request")} << 1;
        QTest::newRow("only managed")
            << QStringList{QStringLiteral("pr_merged"), QStringLiteral("pr_closed")} << -1;
        QTest::newRow("no columns") << QStringList{} << -1;
    }
    void addTaskColumn()
    {
        QFETCH(QStringList, types);
        QFETCH(int, expected);
        BoardScreenFixture f(false);
        QStringList ids;
        for (const QString& type : types)
            ids << f.app.service.addColumn(f.boardId, QStringLiteral("C") + QString::number(ids.size()),
                                           type);
        QStringList asked;
        f.makers.newTaskPanel = [&asked](AppState&, BoardStore&, const QString& column,
                                         const std::optional<QString>&, ScreenMakers::Close) {
            asked << column;
            return new QWidget;
        };
        f.open();
        f.app.state->navigator().setBoardCommand(BoardCommand::newTask);
        QCOMPARE(f.app.state->navigator().boardCommand(), std::nullopt);
        QCOMPARE(asked, QStringList{expected < 0 ? QString() : ids[expected]});
        QVERIFY(f.sidePanelContent());
    }

    // The open new-task panel is never rebuilt by another column: only its
    // column changes. Holding input, it ignores background clicks and card
    // choices and closes only through its own buttons.
    void newTaskPanelKeepsInput()
    {
        BoardScreenFixture f;
        f.addTask(f.doing, QStringLiteral("Other"));
        int made = 0;
        f.makers.newTaskPanel = [&made](AppState&, BoardStore&, const QString& column,
                                        const std::optional<QString>&, ScreenMakers::Close) {
            ++made;
            auto* panel = new HeldPanel;
            panel->setProperty("columnId", column);
            return panel;
        };
        BoardView* view = f.open();
        view->openNewTask(f.todo);
        QWidget* panel = f.sidePanelContent();
        view->openNewTask(f.done);
        f.app.state->navigator().setBoardCommand(BoardCommand::newTask);
        QCOMPARE(made, 1);
        QCOMPARE(f.sidePanelContent(), panel);
        QCOMPARE(panel->property("columnId").toString(), f.todo);

        static_cast<HeldPanel*>(panel)->held = true;
        view->selectTask(view->store().tasks(f.doing).first());
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        emit columns->backgroundClicked();
        QCOMPARE(f.sidePanelContent(), panel);
        static_cast<HeldPanel*>(panel)->held = false;
        emit columns->backgroundClicked();
        QVERIFY(!f.sidePanelContent() || f.sidePanelContent() != panel);
    }

    // A side panel opened from the keyboard and closed while it holds the
    // keyboard hands it back to where it was (the search field here; a
    // sidebar row or a card in the app), not to the window's first control.
    void closingThePanelGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("new task") << false;
        QTest::newRow("preview") << true;
    }
    void closingThePanelGivesTheKeyboardBack()
    {
        QFETCH(bool, preview);
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Card"));
        ScreenMakers::Close close;
        const auto panel = [&close](ScreenMakers::Close closer) {
            close = std::move(closer);
            auto* content = new QWidget;
            (new QLineEdit(content))->setObjectName(QStringLiteral("panelField"));
            return content;
        };
        f.makers.newTaskPanel = [&panel](AppState&, BoardStore&, const QString&,
                                         const std::optional<QString>&,
                                         ScreenMakers::Close closer) { return panel(closer); };
        f.makers.taskPreviewPanel = [&panel](AppState&, BoardStore&, const Task&, const QString&,
                                             ScreenMakers::Close closer) { return panel(closer); };
        BoardView* view = f.open();
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto* search = f.find<QWidget>(QStringLiteral("boardSearch"));
        search->setFocus(Qt::TabFocusReason);
        if (preview)
            view->selectTask(view->store().tasks(f.todo).first());
        else
            view->openNewTask(f.todo);
        QVERIFY(close);
        f.find<QLineEdit>(QStringLiteral("panelField"))->setFocus(Qt::OtherFocusReason);
        QList<QWidget*> passed;
        const QMetaObject::Connection watch = QObject::connect(
            qApp, &QApplication::focusChanged, [&passed](QWidget*, QWidget* now) { passed << now; });
        close();
        QObject::disconnect(watch);
        QCOMPARE(QApplication::focusWidget(), search);
        QCOMPARE(passed, QList<QWidget*>{search});
    }

    // Keystroke by keystroke, narrowing and widening, with a teammate's
    // renamed task arriving in between: every column shows exactly the
    // tasks whose title holds the search, whatever the searches before.
    void searchShowsExactlyTheMatchingCards()
    {
        BoardScreenFixture f;
        const QStringList titles{QStringLiteral("Fix login"),   QStringLiteral("Figure caching"),
                                 QStringLiteral("Final check"), QStringLiteral("Unrelated"),
                                 QStringLiteral("fix Fig"),     QStringLiteral("Prefix")};
        const QStringList columns{f.todo, f.doing, f.done};
        QStringList ids;
        for (qsizetype i = 0; i < titles.size(); ++i)
            ids << f.addTask(columns[i % columns.size()], titles[i]);
        f.open();
        auto* search = f.find<QLineEdit>(QStringLiteral("boardSearch"));
        const auto shown = [&] {
            QStringList out;
            for (const QString& column : columns) {
                auto* view = f.find<QWidget>(QStringLiteral("column:") + column);
                for (const Task& task :
                     view->findChild<ColumnCardList*>(QStringLiteral("columnCards"))->tasks().tasks)
                    out << task.title;
            }
            out.sort();
            return out;
        };
        const auto matching = [&](const QString& text) {
            QStringList out;
            for (const FakeTask& task : f.app.service.state.tasksOf(f.boardId))
                if (task.title.toLower().contains(text.toLower()))
                    out << task.title;
            out.sort();
            return out;
        };
        const QStringList steps{QStringLiteral("f"),   QStringLiteral("fi"),  QStringLiteral("FIX"),
                                QStringLiteral("fi"),  QStringLiteral("f"),   QString(),
                                QStringLiteral("fig"), QStringLiteral("fix"), QString(),
                                QStringLiteral("x")};
        bool renamed = false;
        for (const QString& text : steps) {
            search->setText(text);
            QCOMPARE(shown(), matching(text));
            if (text == QStringLiteral("fi") && !std::exchange(renamed, true)) {
                f.app.service.state.task(ids[3])->title = QStringLiteral("Unrelated fix");
                f.reload();
                QCOMPARE(shown(), matching(text));
            }
        }
    }

    // A pending task opens once a reload brings it, also when the number of
    // tasks stays the same; one of another board stays pending.
    void pendingTaskOnAnyChange()
    {
        BoardScreenFixture f;
        const QString first = f.addTask(f.todo, QStringLiteral("First"));
        QStringList previewed;
        f.makers.taskPreviewPanel = [&previewed](AppState&, BoardStore&, const Task& task, const QString&,
                                                 ScreenMakers::Close) {
            previewed << task.title;
            return new QWidget;
        };
        BoardView* view = f.open();
        f.app.state->navigator().setPendingTaskId(QStringLiteral("elsewhere"));
        QCOMPARE(f.app.state->navigator().pendingTaskId(),
                 std::optional<QString>(QStringLiteral("elsewhere")));
        // Swap a task for another: the count stays 1.
        awaitTask(view->store().deleteTask(first));
        const QString second = f.addTask(f.todo, QStringLiteral("Second"));
        f.app.state->navigator().setPendingTaskId(second);
        QCOMPARE(f.app.state->navigator().pendingTaskId(), std::optional<QString>(second));
        f.reload();
        QCOMPARE(f.app.state->navigator().pendingTaskId(), std::nullopt);
        QCOMPARE(previewed, QStringList{QStringLiteral("Second")});
    }

    // Commands are reset before they run, so the same one twice runs twice.
    void commandsRunEachTime()
    {
        BoardScreenFixture f;
        f.open();
        auto* bar = f.find<QWidget>(QStringLiteral("boardFilterBar"));
        QVERIFY(!bar->isVisible());
        f.app.state->navigator().setBoardCommand(BoardCommand::toggleFilters);
        QVERIFY(bar->isVisible());
        f.app.state->navigator().setBoardCommand(BoardCommand::toggleFilters);
        QVERIFY(!bar->isVisible());
        QCOMPARE(f.app.state->navigator().boardCommand(), std::nullopt);
    }

    // A second resize made while the first one's width is being saved is
    // not undone by the first save's reply.
    void columnWidthOverride()
    {
        BoardScreenFixture f;
        f.open();
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        ColumnView* column = columns->columnView(f.todo);
        // The board opens at 100 %: the column is as wide on screen as its
        // unscaled width.
        auto gate = std::make_shared<ReplyGate>();
        f.app.server.route("PUT", QStringLiteral("/api/brevant/columns"),
                           [&f, gate](const RecordedRequest& r) {
                               ScriptedReply reply = f.app.service.handle(r);
                               reply.gate = gate;
                               return reply;
                           });
        emit columns->columnResized(f.todo, 300.6);
        emit columns->columnResizeEnded(f.todo);
        emit columns->columnResized(f.todo, 450);
        QCOMPARE(column->width(), 450);
        gate->open();
        QTRY_COMPARE(f.app.service.state.column(f.todo)->width, std::optional<double>(301));
        // The first save's reply has reached the store, and the screen after it.
        const auto storedWidth = [&f] {
            for (const Column& c : f.view->store().columns())
                if (c.id == f.todo)
                    return c.width;
            return std::optional<double>();
        };
        QTRY_COMPARE(storedWidth(), std::optional<double>(301));
        drainEvents();
        QCOMPARE(column->width(), 450);
        emit columns->columnResizeEnded(f.todo);
        QTRY_COMPARE(f.app.service.state.column(f.todo)->width, std::optional<double>(450));
        QTRY_COMPARE(column->width(), 450);
    }

    // Auto-sync runs only for a GitHub repository with the switch on, and
    // never on a stopped store.
    void autoSync()
    {
        BoardScreenFixture f;
        f.app.service.state.board(f.boardId)->githubRepo = QStringLiteral("acme/app");
        f.app.service.state.board(f.boardId)->autoCreateTasksFromPRs = true;
        awaitTask(f.app.state->loadBoards());
        BoardView* view = f.open();
        QVERIFY(view->store().isAutoSyncRunning());
        f.app.service.state.board(f.boardId)->githubRepo = QStringLiteral("gitlab:group/app");
        awaitTask(f.app.state->loadBoards());
        QVERIFY(!view->store().isAutoSyncRunning());
        view->hide();
        f.app.service.state.board(f.boardId)->githubRepo = QStringLiteral("acme/app");
        awaitTask(f.app.state->loadBoards());
        QVERIFY(!view->store().isAutoSyncRunning());
        view->show();
        QVERIFY(view->store().isAutoSyncRunning());
    }

    // A narrow window: the toolbar's buttons keep their whole size and show
    // only their symbols (their names stay for tooltips and readers), then
    // the search field narrows; nothing is squeezed or cut at the edge.
    void toolbarFitsNarrowWindows()
    {
        BoardScreenFixture f;
        f.open(QSize(1200, 700));
        auto* header = f.find<QWidget>(QStringLiteral("boardHeader"));
        auto* refresh = f.find<Button>(QStringLiteral("boardRefresh"));
        auto* website = f.find<Button>(QStringLiteral("boardWebsite"));
        auto* search = f.find<QLineEdit>(QStringLiteral("boardSearch"));
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        QCOMPARE(search->width(), 200);
        const int least = f.window->minimumSizeHint().width();
        QVERIFY2(least < 600, qPrintable(QString::number(least)));
        for (const int width : {900, 600, least}) {
            f.window->resize(width, 700);
            QTRY_COMPARE(header->width(), width);
            QCOMPARE(website->accessibleName(), QStringLiteral("Open on Website"));
            QTRY_VERIFY2(search->geometry().right() < header->width(), qPrintable(QString::number(width)));
            QVERIFY(refresh->width() >= refresh->sizeHint().width());
            QVERIFY(website->width() >= website->sizeHint().width());
            QVERIFY(search->width() >= 110);
        }
        QCOMPARE(refresh->text(), QString());
        QVERIFY(search->width() < 200);
        f.window->resize(1200, 700);
        QTRY_COMPARE(refresh->text(), QStringLiteral("Refresh"));
        QCOMPARE(search->width(), 200);

        // The header fits itself again at each change of its subtitle: a
        // button made only to be measured and dropped each time would reach
        // screen readers as a stream of events of controls that are gone.
        ThrowawayButtons throwaway;
        auto* subtitle = f.find<QLabel>(QStringLiteral("boardSubtitle"));
        const QString synced = subtitle->text();
        const QString bootstrap =
            QStringLiteral("/api/brevant/boards/") + f.boardId + QStringLiteral("/bootstrap");
        f.app.server.route("GET", bootstrap,
                           [](const RecordedRequest&) { return ScriptedReply::json("{}", 500); });
        awaitTask(f.view->store().refresh());
        QVERIFY(subtitle->text() != synced);
        QCOMPARE(throwaway.seen, 0);
    }

    // Names from the service show as typed in menus: "&" is no mnemonic.
    void plainTextNames()
    {
        BoardScreenFixture f;
        f.app.service.addColumn(f.boardId, QStringLiteral("R&D"));
        f.addTask(f.todo, QStringLiteral("T"));
        BoardView* view = f.open();
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        ColumnView* column = columns->columnView(f.todo);
        auto* list = column->findChild<QAbstractScrollArea*>(QStringLiteral("columnCards"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 20),
                                list->viewport()->mapToGlobal(QPoint(30, 20)));
        QApplication::sendEvent(list->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QVERIFY2(texts.contains(QStringLiteral("Move to R&&D")), qPrintable(texts.join(QStringLiteral(","))));
        menu->close();
        Q_UNUSED(view);
    }

    // A reload that changes nothing announces no task change, so no column
    // rebuilds; the sync time still moves on.
    void unchangedReloadRebuildsNothing()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("A"));
        BoardView* view = f.open();
        QSignalSpy tasks(&view->store(), &BoardStore::tasksChanged);
        QSignalSpy columns(&view->store(), &BoardStore::columnsChanged);
        QSignalSpy synced(&view->store(), &BoardStore::lastSyncedAtChanged);
        f.reload();
        QCOMPARE(tasks.count(), 0);
        QCOMPARE(columns.count(), 0);
        QCOMPARE(synced.count(), 1);
        // A new board reaches the sidebar; the cards, unchanged, are not
        // painted again.
        auto* cards = f.find<QAbstractScrollArea>(QStringLiteral("columnCards"));
        drainEvents();
        PaintCount paints(cards->viewport());
        f.app.service.addBoard(QStringLiteral("Another"), f.app.userId);
        QSignalSpy boards(f.app.state.get(), &AppState::boardsChanged);
        awaitTask(f.app.state->loadBoards());
        QCOMPARE(boards.count(), 1);
        drainEvents();
        QCOMPARE(paints.seen, 0);
    }

    // Tab goes through the columns in the order they are shown, also after
    // one was moved, and then to the zoom buttons floating over the board,
    // also where the last columns are built only as Tab reaches them.
    void tabFollowsMovedColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("every column in view") << 1400;
        QTest::newRow("columns built late") << 600;
    }
    void tabFollowsMovedColumns()
    {
        QFETCH(int, width);
        BoardScreenFixture f;
        for (const QString& column : {f.todo, f.doing, f.done})
            f.addTask(column, QStringLiteral("Card"));
        BoardView* view = f.open(QSize(width, 700));
        QApplication::setActiveWindow(f.window.get());
        // The card lists met in one round of Tab from the search field.
        const auto columnOrder = [&] {
            QStringList order;
            QWidget* start = f.find<QWidget>(QStringLiteral("boardSearch"));
            start->setFocus(Qt::TabFocusReason);
            QWidget* at = start;
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(at, Qt::Key_Tab);
                at = QApplication::focusWidget();
                if (!at || at == start)
                    break;
                if (at->objectName() == QLatin1String("columnCards"))
                    order << at->accessibleName().section(QLatin1Char(','), 0, 0);
                else if (at->objectName() == QLatin1String("zoomOutButton"))
                    order << QStringLiteral("zoom");
            }
            return order;
        };
        QCOMPARE(columnOrder(), (QStringList{QStringLiteral("To Do"), QStringLiteral("Doing"),
                                             QStringLiteral("Done"), QStringLiteral("zoom")}));
        awaitTask(view->store().reorderColumn(f.done, f.todo));
        QTRY_COMPARE(view->store().columns().first().id, f.done);
        QCOMPARE(columnOrder(), (QStringList{QStringLiteral("Done"), QStringLiteral("To Do"),
                                             QStringLiteral("Doing"), QStringLiteral("zoom")}));
    }

    // "Delete Task" in a card's menu deletes the task; when a teammate got
    // there first, the service's refusal shows in the board's banner.
    void cardMenuDeletesTheTask_data()
    {
        QTest::addColumn<bool>("deletedElsewhere");
        QTest::newRow("deleted") << false;
        QTest::newRow("already deleted by a teammate") << true;
    }
    void cardMenuDeletesTheTask()
    {
        QFETCH(bool, deletedElsewhere);
        BoardScreenFixture f;
        const QString id = f.addTask(f.todo, QStringLiteral("A"));
        f.open();
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        auto* list =
            columns->columnView(f.todo)->findChild<QAbstractScrollArea*>(QStringLiteral("columnCards"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 20),
                                list->viewport()->mapToGlobal(QPoint(30, 20)));
        QApplication::sendEvent(list->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        if (deletedElsewhere)
            f.app.service.state.tasks.clear();
        menu->findChild<QAction*>(QStringLiteral("deleteTask"))->trigger();
        menu->close();
        if (!deletedElsewhere) {
            QTRY_VERIFY(!f.app.service.state.task(id));
            return;
        }
        auto* banner = f.find<QLabel>(QStringLiteral("boardErrorText"));
        QTRY_VERIFY(banner->isVisible());
        QVERIFY2(banner->text().contains(QStringLiteral("not found"), Qt::CaseInsensitive),
                 qPrintable(banner->text()));
    }

    // A teammate deletes a column while one of its menus is open: the menu
    // goes with the column, the app goes on, and nothing is sent.
    void menuOfADeletedColumn_data()
    {
        QTest::addColumn<bool>("cardMenu");
        QTest::newRow("a card's menu") << true;
        QTest::newRow("the column's options") << false;
    }
    void menuOfADeletedColumn()
    {
        QFETCH(bool, cardMenu);
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("A"));
        BoardView* view = f.open();
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        QPointer<ColumnView> column = columns->columnView(f.todo);
        bool shown = false;
        QTimer::singleShot(50, [&] {
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu;
            f.app.service.state.tasks.clear();
            f.app.service.state.columns.removeIf([&](const FakeColumn& c) { return c.id == f.todo; });
            f.reload();
            QTRY_VERIFY(!column);
            if (menu)
                menu->close();
        });
        f.app.server.clearRequests();
        if (cardMenu) {
            auto* list = column->findChild<QAbstractScrollArea*>(QStringLiteral("columnCards"));
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 20),
                                    list->viewport()->mapToGlobal(QPoint(30, 20)));
            QApplication::sendEvent(list->viewport(), &event);
        } else {
            // As a press on the button does, without a test's release sent
            // after it to a button that is gone by then.
            QMetaObject::invokeMethod(column->findChild<QWidget*>(QStringLiteral("columnOptionsButton")),
                                      "showMenu");
        }
        QTRY_VERIFY(!column);
        QVERIFY(shown);
        QCOMPARE(columns->columnViews().size(), 2);
        for (const RecordedRequest& r : f.app.server.requests())
            QCOMPARE(r.method, QByteArray("GET"));
        Q_UNUSED(view);
    }

    // On a long board too, quick zoom shortcuts each step once.
    void quickZoomShortcutsOnALongBoard()
    {
        BoardScreenFixture f;
        for (int i = 0; i < 400; ++i)
            f.addTask(i % 2 ? f.todo : f.doing, QStringLiteral("Card %1").arg(i));
        BoardZoom::save(50, f.boardId);
        f.open(QSize(1200, 700));
        QApplication::setActiveWindow(f.window.get());
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(f.window.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(BoardZoom::load(f.boardId), 150);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(f.window.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(BoardZoom::load(f.boardId), 200);
        QCOMPARE(f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percent(), 200);
    }

    // Zoom steps are kept at once and reach the settings file after the
    // run of steps; a screen that closes first writes them as it goes.
    void zoomStepsReachTheFileWhenTheScreenCloses()
    {
        BoardScreenFixture f;
        const QString key = Settings::boardZoomKeyPrefix + f.boardId;
        QSettings().setValue(key, 100);
        f.open();
        QApplication::setActiveWindow(f.window.get());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f.window.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(BoardZoom::load(f.boardId), 130);
        QCOMPARE(QSettings().value(key).toInt(), 100);
        f.window.reset();
        QCOMPARE(QSettings().value(key).toInt(), 130);
    }

    // At the window's narrowest, the preview leaves the board little room:
    // the chosen card's column is brought into it, whole where it fits, else
    // from its leading edge, so its cards are never cut on both sides.
    void previewKeepsTheChosenColumnInSight_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("whole");
        QTest::newRow("50 %: the column fits") << 50 << true;
        QTest::newRow("100 %: wider than the room") << 100 << false;
    }
    void previewKeepsTheChosenColumnInSight()
    {
        QFETCH(int, zoom);
        QFETCH(bool, whole);
        BoardScreenFixture f;
        f.app.service.addColumn(f.boardId, QStringLiteral("Review"));
        const QString last = f.app.service.addColumn(f.boardId, QStringLiteral("Shipped"));
        f.addTask(f.todo, QStringLiteral("First"));
        f.addTask(last, QStringLiteral("Chosen"));
        f.makers.taskPreviewPanel = [](AppState&, BoardStore&, const Task&, const QString&,
                                       ScreenMakers::Close) { return new QWidget; };
        BoardZoom::save(zoom, f.boardId);
        BoardView* view = f.open(QSize(560, 700));
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        QTRY_VERIFY(columns->horizontalScrollBar()->maximum() > 0);
        columns->horizontalScrollBar()->setValue(0); // the chosen column lies off to the right

        view->selectTask(view->store().tasks(last).first());
        QVERIFY(f.sidePanelContent());
        ColumnView* chosen = columns->columnView(last);
        const auto inView = [&] {
            return QRect(chosen->mapTo(columns->viewport(), QPoint(0, 0)), chosen->size());
        };
        QTRY_VERIFY(columns->viewport()->width() < 300); // the panel took its part
        QTRY_VERIFY(columns->viewport()->rect().intersects(inView()));
        const QRect shown = inView();
        QVERIFY2(shown.left() >= 0, qPrintable(QStringLiteral("left %1").arg(shown.left())));
        QCOMPARE(columns->viewport()->rect().contains(shown), whole);
    }
};

} // namespace tst_BoardView

ZELVANE_TEST_MAIN(tst_BoardView::TestBoardView)
#include "tst_BoardView.moc"
