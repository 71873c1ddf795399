// A card or a column dragged with the real pointer while a teammate changes
// the board under it: the board reloads (or the screen changes) while the
// drag hovers over its target, and only then is the button released. The app
// never crashes, and the drop is judged by the board as it is at the drop: a
// vanished target column or task sends nothing, a vanished source column
// still lets the card land, and a drag whose board or view went away sends
// nothing.

#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace zelvane;

namespace tst_RealDragReloads {

namespace {

// What the teammate (or the app around the board) does while the drag hovers.
enum class Change {
    sourceColumnDeleted,
    targetColumnDeleted,
    taskDeleted,
    taskMoved,
    taskRenamed,
    boardSwitched,
    gridView
};

// What the service should hold afterwards.
enum class Outcome { lands, nothingSent };

// Presses at `from`, drags to `to` and rests there; once resting, `whileOver`
// runs, and the button is released only after it has returned, without
// moving again. True when xdotool ran through.
bool dragWithPause(QPoint from, QPoint to, const std::function<void()>& whileOver)
{
    QTemporaryDir flags;
    const QString resting = flags.filePath(QStringLiteral("resting"));
    const QString release = flags.filePath(QStringLiteral("release"));
    const QString script =
        QStringLiteral("xdotool mousemove %1 %2 mousedown 1 sleep 0.2 mousemove %3 %4 sleep 0.2 "
                       "mousemove %5 %6 sleep 0.3 mousemove %5 %7 sleep 0.3 && touch '%8' && "
                       "while [ ! -e '%9' ]; do sleep 0.05; done && xdotool mouseup 1")
            .arg(from.x())
            .arg(from.y())
            .arg(from.x() + 12)
            .arg(from.y() + 4)
            .arg(to.x())
            .arg(to.y())
            .arg(to.y() + 1)
            .arg(resting, release);
    QProcess xdotool;
    xdotool.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    // Polled from the event loop, which is the drag's own while it runs.
    QTimer poll;
    poll.setInterval(20);
    bool ran = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran || !QFile::exists(resting))
            return;
        ran = true;
        whileOver();
        QFile(release).open(QIODevice::WriteOnly);
    });
    poll.start();
    if (!waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 15000)) {
        QFile(release).open(QIODevice::WriteOnly);
        xdotool.waitForFinished();
    }
    // The release, and the drop it makes, are handled before the test looks.
    return realinput::waitForXEvents() && ran && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

} // namespace

class TestRealDragReloads : public QObject {
    Q_OBJECT

    // The board "Launch": "To Do" (Alpha, Bravo), "Doing" (Charlie), "Done"
    // (Delta); and a second board to switch to.
    struct Board {
        WholeAppFixture w;
        QString todo, doing, done, other;
        QString alpha;
    };

    static void show(Board& b)
    {
        WholeAppFixture& w = b.w;
        w.f.storeSession();
        w.board = w.f.service.addBoard(QStringLiteral("Launch"), w.f.userId);
        b.other = w.f.service.addBoard(QStringLiteral("Other"), w.f.userId);
        b.todo = w.f.service.addColumn(w.board, QStringLiteral("To Do"));
        b.doing = w.f.service.addColumn(w.board, QStringLiteral("Doing"));
        b.done = w.f.service.addColumn(w.board, QStringLiteral("Done"));
        b.alpha = w.f.service.addTask(w.board, b.todo, QStringLiteral("Alpha"));
        w.f.service.addTask(w.board, b.todo, QStringLiteral("Bravo"));
        w.f.service.addTask(w.board, b.doing, QStringLiteral("Charlie"));
        w.f.service.addTask(w.board, b.done, QStringLiteral("Delta"));
        w.f.service.addColumn(b.other, QStringLiteral("Elsewhere"));
        w.app = std::make_unique<ZelvaneApp>(*w.f.state, w.makers);
        w.window()->resize(1300, 800);
        w.window()->move(0, 0);
        w.app->show();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QTRY_VERIFY(w.state().authState() == AppState::AuthState::signedIn);
        QTRY_VERIFY(!w.state().isLoadingBoards() && w.state().boards().size() == 2);
        w.state().navigator().setShowTour(false);
        w.state().selectBoard(w.board);
        QTRY_VERIFY(w.state().activeStore() && w.state().activeStore()->boardId() == w.board &&
                    w.state().activeStore()->tasks().size() == 4);
        QTRY_VERIFY(column(w, b.todo) && column(w, b.todo)->isVisible() &&
                    column(w, b.todo)->visibleTasks().tasks.size() == 2);
        // The cards the drags start from and aim at are laid out, and the
        // window's place on the screen is the one the X server knows.
        QTRY_VERIFY(!cardRect(column(w, b.todo), 0).isEmpty() && !cardRect(column(w, b.doing), 0).isEmpty());
        QVERIFY(realinput::waitForXEvents());
    }

    static ColumnView* column(const WholeAppFixture& w, const QString& id)
    {
        return w.find<ColumnView>(QStringLiteral("column:") + id);
    }
    static QRectF cardRect(ColumnView* column, int index)
    {
        auto* list = column ? column->findChild<ColumnCardList*>(QStringLiteral("columnCards")) : nullptr;
        return list && list->isVisible() ? list->cardRect(index) : QRectF();
    }
    static QPoint onCard(ColumnView* column, int index)
    {
        auto* list = column->findChild<ColumnCardList*>(QStringLiteral("columnCards"));
        return list->viewport()->mapToGlobal(list->cardRect(index).center().toPoint());
    }
    static QPoint onHeader(ColumnView* column, qreal at)
    {
        auto* header = column->findChild<QWidget*>(QStringLiteral("columnHeader"));
        return header->mapToGlobal(QPoint(int(header->width() * at), header->height() / 2));
    }

    // The app's writes of moves: task and column updates.
    static QList<RecordedRequest> moves(const WholeAppFixture& w)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : w.f.server.requests())
            if (r.method != "GET" && (r.path == QLatin1String("/api/brevant/tasks") ||
                                      r.path == QLatin1String("/api/brevant/columns")))
                out.append(r);
        return out;
    }

    // Does what `change` names, and waits until the screen has taken it in.
    static void apply(Board& b, Change change)
    {
        WholeAppFixture& w = b.w;
        FakeServiceState& service = w.f.service.state;
        BoardStore* store = w.state().activeStore();
        QPointer<QWidget> screen = w.find(QStringLiteral("boardView"));
        const auto reload = [&] { awaitTask(store->refresh()); };
        switch (change) {
        case Change::sourceColumnDeleted:
            // As the delete-column sheet does: its tasks go to another
            // column first.
            for (FakeTask& task : service.tasks)
                if (task.columnId == b.todo)
                    task.columnId = b.done;
            service.columns.removeIf([&](const FakeColumn& c) { return c.id == b.todo; });
            reload();
            QTRY_VERIFY(!column(w, b.todo));
            break;
        case Change::targetColumnDeleted:
            service.tasks.removeIf([&](const FakeTask& t) { return t.columnId == b.doing; });
            service.columns.removeIf([&](const FakeColumn& c) { return c.id == b.doing; });
            reload();
            QTRY_VERIFY(!column(w, b.doing));
            break;
        case Change::taskDeleted:
            service.tasks.removeIf([&](const FakeTask& t) { return t.id == b.alpha; });
            reload();
            QTRY_COMPARE(column(w, b.todo)->visibleTasks().tasks.size(), 1);
            break;
        case Change::taskMoved:
            service.task(b.alpha)->columnId = b.done;
            reload();
            QTRY_COMPARE(column(w, b.done)->visibleTasks().tasks.size(), 2);
            break;
        case Change::taskRenamed:
            service.task(b.alpha)->title = QStringLiteral("Alpha, renamed");
            reload();
            QTRY_COMPARE(column(w, b.todo)->visibleTasks().tasks.value(0).title,
                         QStringLiteral("Alpha, renamed"));
            break;
        case Change::boardSwitched:
            w.state().selectBoard(b.other);
            QTRY_VERIFY(!screen);
            break;
        case Change::gridView:
            service.board(w.board)->viewMode = QStringLiteral("grid");
            awaitTask(w.state().loadBoards());
            QTRY_VERIFY(w.find(QStringLiteral("gridBoard")) &&
                        w.find(QStringLiteral("gridBoard"))->isVisible());
            break;
        }
    }

private slots:
    void initTestCase() { ZELVANE_REQUIRE_REAL_INPUT(); }

    void reloadWhileDragging_data()
    {
        // A card drag takes Alpha from To Do onto Charlie in Doing; a column
        // drag takes To Do's header onto the right half of Doing's.
        QTest::addColumn<bool>("card");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Outcome>("outcome");
        const std::pair<const char*, Change> changes[] = {
            {"source column deleted", Change::sourceColumnDeleted},
            {"target column deleted", Change::targetColumnDeleted},
            {"task deleted", Change::taskDeleted},
            {"task moved by a teammate", Change::taskMoved},
            {"task renamed by a teammate", Change::taskRenamed},
            {"board switched", Change::boardSwitched},
            {"view switched to the grid", Change::gridView},
        };
        for (const auto& [name, change] : changes) {
            const bool cardLands = change == Change::sourceColumnDeleted || change == Change::taskMoved ||
                                   change == Change::taskRenamed;
            QTest::addRow("card, %s", name)
                << true << change << (cardLands ? Outcome::lands : Outcome::nothingSent);
            const bool columnLands =
                change == Change::taskDeleted || change == Change::taskMoved || change == Change::taskRenamed;
            QTest::addRow("column, %s", name)
                << false << change << (columnLands ? Outcome::lands : Outcome::nothingSent);
        }
    }
    void reloadWhileDragging()
    {
        QFETCH(bool, card);
        QFETCH(Change, change);
        QFETCH(Outcome, outcome);
        Board b;
        show(b);
        if (QTest::currentTestFailed())
            return;
        WholeAppFixture& w = b.w;
        ColumnView* todo = column(w, b.todo);
        ColumnView* doing = column(w, b.doing);
        const QPoint from = card ? onCard(todo, 0) : onHeader(todo, 0.3);
        const QPoint to = card ? onCard(doing, 0) : onHeader(doing, 0.8);
        w.f.server.clearRequests();

        // The drag's store: once its drag is over and no write of it is
        // pending, whatever the drop sent has reached the service (a drop
        // counts its write before it lets the drag go). A store nothing
        // holds any more had nothing pending.
        const QPointer<BoardStore> store = w.state().activeStore();
        bool hovered = false;
        QVERIFY(dragWithPause(from, to, [&] {
            // The drag must be under way when the board changes.
            hovered = store && store->activeDrag().has_value();
            apply(b, change);
        }));
        QVERIFY(hovered);
        QTRY_VERIFY(!store || (!store->activeDrag() && store->pendingWrites() == 0));

        const FakeServiceState& service = w.f.service.state;
        if (outcome == Outcome::nothingSent) {
            QCOMPARE(moves(w).size(), 0);
            return;
        }
        if (card) {
            QTRY_VERIFY(service.task(b.alpha)->columnId == b.doing);
            QCOMPARE(service.task(b.alpha)->title, change == Change::taskRenamed
                                                       ? QStringLiteral("Alpha, renamed")
                                                       : QStringLiteral("Alpha"));
        } else {
            QTRY_COMPARE(service.columnsOf(w.board).value(0).id, b.doing);
            QCOMPARE(service.columnsOf(w.board).value(1).id, b.todo);
        }
        QVERIFY(!moves(w).isEmpty());
    }
};

} // namespace tst_RealDragReloads

ZELVANE_TEST_MAIN(tst_RealDragReloads::TestRealDragReloads)
#include "tst_RealDragReloads.moc"
