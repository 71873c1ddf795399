// What a column shows and where a drop on it goes: the visible list with its
// group headings, the next visible card, and the rules that complete task and
// column drops, over a board loaded from the in-process service.

#include "BoardFixture.h"
#include "TestMain.h"
#include "core/board/ColumnTasks.h"

#include <QMimeData>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_ColumnTasks {

// Drives ColumnTasks::build and ColumnDrop against a BoardStore that a BoardFixture loads from its
// fake service, so that a move can be checked on the screen's side and on the service's. The init
// slot seeds the board and loads it before a test runs, and cleanup drops the fixture, so no test
// sees another's moves. A drop test starts a drag first, because dropTask and dropColumn take no
// dragged item and work on the drag that beginDrag left in the store. Where the drop starts a
// move, settle has to run before the orders are compared, since the write and the reload finish
// later.
class TestColumnTasks : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;

    // An empty status is passed on as nullopt, so the task has no status at all rather than an
    // empty one. The fixture takes the pull-request URL before the status, the reverse of the
    // order here.
    void addTask(const QString& id, const QString& column, double order, const QString& status = {},
                 const std::optional<QString>& prUrl = {})
    {
        f->addTask(id, column, order, prUrl, status.isEmpty() ? std::nullopt : std::optional(status));
    }
    // Returns a copy, so a caller can keep a column as it was shown after a reload has replaced
    // the store's list.
    Column column(const QString& id) const
    {
        for (const Column& c : f->store->columns())
            if (c.id == id)
                return c;
        // An unknown id is a mistake in the test itself, so the run aborts here instead of going
        // on with a made-up column.
        qFatal("no column");
    }
    QStringList columnOrder(const QString& column) const { return ids(f->store->tasks(column)); }
    // Starts a drag of the item, as its drag source does.
    void drag(BoardDragPayload::Kind kind, const QString& id) { delete f->store->beginDrag(kind, id); }
    // Lets a started move reach the service and the reload land.
    void settle()
    {
        // QTRY_VERIFY keeps the event loop running while it polls, which the reply to the write
        // needs in order to arrive.
        QTRY_VERIFY(f->store->pendingWrites() == 0);
        QVERIFY(f->settle());
    }

private slots:
    // Qt Test calls this before each data row too, so every row of a _data function starts from
    // the same board.
    void init()
    {
        f = std::make_unique<BoardFixture>();
        f->addColumn(QStringLiteral("A"), QStringLiteral("Backlog"));
        f->addColumn(QStringLiteral("B"), QStringLiteral("Doing"));
        // The third argument gives a column its own drop rule: PR asks for a pull request and M
        // refuses tasks, as dropRules checks.
        f->addColumn(QStringLiteral("PR"), QStringLiteral("Review"), QStringLiteral("pull_request"));
        f->addColumn(QStringLiteral("M"), QStringLiteral("Merged"), QStringLiteral("pr_merged"));
        addTask(QStringLiteral("a0"), QStringLiteral("A"), 0, QStringLiteral("pending"));
        addTask(QStringLiteral("a1"), QStringLiteral("A"), 1, QStringLiteral("in_progress"));
        // The one task with a pull request, so a filter on hasPR can hide it alone.
        addTask(QStringLiteral("a2"), QStringLiteral("A"), 2, QStringLiteral("blocked"),
                QStringLiteral("https://github.com/o/r/pull/9"));
        addTask(QStringLiteral("a3"), QStringLiteral("A"), 3, QStringLiteral("pending"));
        addTask(QStringLiteral("b0"), QStringLiteral("B"), 0);
        f->load();
    }
    void cleanup() { f.reset(); }

    // Filtered and grouped: the kept tasks sorted stably by group title,
    // with a heading where a group begins.
    void visibleListAndHeadings()
    {
        BoardFilters filters;
        ColumnTasks plain = ColumnTasks::build(*f->store, QStringLiteral("A"), filters, TaskGrouping::none);
        QCOMPARE(ids(plain.tasks), (QStringList{QStringLiteral("a0"), QStringLiteral("a1"),
                                                QStringLiteral("a2"), QStringLiteral("a3")}));
        // Without grouping no card begins a group, not even the first one.
        QVERIFY(!plain.startsGroup(QStringLiteral("a0")));

        // This search keeps all four tasks, so the new order below comes from the grouping alone.
        filters.search = QStringLiteral("a");
        ColumnTasks grouped =
            ColumnTasks::build(*f->store, QStringLiteral("A"), filters, TaskGrouping::status);
        // Blocked, In Progress, Pending is the order by title. Both a0 and a3 are pending and keep
        // their column order, 0 before 3.
        QCOMPARE(ids(grouped.tasks), (QStringList{QStringLiteral("a2"), QStringLiteral("a1"),
                                                  QStringLiteral("a0"), QStringLiteral("a3")}));
        // The headings run in step with the tasks: a3 has none because a0 already began the
        // Pending group.
        QCOMPARE(grouped.headings,
                 (QList<std::optional<QString>>{QStringLiteral("Blocked"), QStringLiteral("In Progress"),
                                                QStringLiteral("Pending"), std::nullopt}));
        // The neighbour is taken from the grouped order: a1 follows a0 in the column, but a3
        // follows it here. The last card has no neighbour, and the nullopt it yields means the end
        // of the column to dropTask.
        QCOMPARE(grouped.nextVisibleId(QStringLiteral("a0")), std::optional<QString>(QStringLiteral("a3")));
        QCOMPARE(grouped.nextVisibleId(QStringLiteral("a3")), std::nullopt);

        filters.search = QStringLiteral("a1");
        QCOMPARE(ids(ColumnTasks::build(*f->store, QStringLiteral("A"), filters, TaskGrouping::none).tasks),
                 QStringList{QStringLiteral("a1")});
    }

    // Where a dropped task lands, by the card's half it was dropped on and
    // the visible neighbours (a filtered-out task is skipped).
    void taskDropPositions_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("column");
        // The card the dropped task goes in front of; nullopt stands for the end of the column.
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper half of a1")
            << QStringLiteral("b0") << QStringLiteral("A") << std::optional<QString>(QStringLiteral("a1"))
            << QStringList{QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("a1"),
                           QStringLiteral("a2"), QStringLiteral("a3")};
        QTest::newRow("end of column (gap, header, last card)")
            << QStringLiteral("b0") << QStringLiteral("A") << std::optional<QString>()
            << QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2"),
                           QStringLiteral("a3"), QStringLiteral("b0")};
        // The card also leaves its old place, so the column still holds four entries.
        QTest::newRow("within the column, upwards")
            << QStringLiteral("a3") << QStringLiteral("A") << std::optional<QString>(QStringLiteral("a0"))
            << QStringList{QStringLiteral("a3"), QStringLiteral("a0"), QStringLiteral("a1"),
                           QStringLiteral("a2")};
        // Here the card to go in front of is the dragged card itself, so the order has to stay as
        // it was.
        QTest::newRow("on its own upper half: nothing")
            << QStringLiteral("a1") << QStringLiteral("A") << std::optional<QString>(QStringLiteral("a1"))
            << QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2"),
                           QStringLiteral("a3")};
    }
    void taskDropPositions()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, column);
        QFETCH(std::optional<QString>, before);
        QFETCH(QStringList, expected);
        drag(BoardDragPayload::Kind::task, dragged);
        // The fetched variable column hides the method of that name, hence the explicit this.
        ColumnDrop::dropTask(*f->store, this->column(column), before);
        settle();
        QCOMPARE(columnOrder(column), expected);
        // The service holds the order the screen shows.
        QList<Task> service;
        for (const Task& t : f->serviceBoard().tasks)
            if (t.columnId == column)
                service.append(t);
        // Sorts by the rule a column's cards follow: a missing order counts as 0 and ties keep
        // their list order.
        std::stable_sort(service.begin(), service.end(), [](const Task& x, const Task& y) {
            return x.order.value_or(0) < y.order.value_or(0);
        });
        QCOMPARE(ids(service), expected);
    }

    // With a2 hidden by the filter, the lower half of a1 means "before a3",
    // which puts the task after a2.
    void lowerHalfSkipsHiddenNeighbour()
    {
        BoardFilters withoutPR;
        withoutPR.hasPR = false; // hides a2
        const ColumnTasks visible =
            ColumnTasks::build(*f->store, QStringLiteral("A"), withoutPR, TaskGrouping::none);
        QCOMPARE(ids(visible.tasks),
                 (QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a3")}));
        drag(BoardDragPayload::Kind::task, QStringLiteral("b0"));
        ColumnDrop::dropTask(*f->store, column(QStringLiteral("A")),
                             visible.nextVisibleId(QStringLiteral("a1")));
        settle();
        // The order is read from the store without the filter, so the place of the hidden a2 is
        // checked as well.
        QCOMPARE(columnOrder(QStringLiteral("A")),
                 (QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2"),
                              QStringLiteral("b0"), QStringLiteral("a3")}));
    }

    // The pull-request prompt comes before the move rule; managed columns
    // refuse with the rule's text; nothing moves while a write is pending.
    void dropRules()
    {
        // This one drag serves the next three drops: a prompt or a refusal leaves it in the store,
        // so the drop on B can still start the move.
        drag(BoardDragPayload::Kind::task, QStringLiteral("a0"));
        Task prompted;
        QCOMPARE(ColumnDrop::dropTask(*f->store, column(QStringLiteral("PR")), std::nullopt, &prompted),
                 ColumnDropOutcome::needsPullRequest);
        QCOMPARE(prompted.id, QStringLiteral("a0"));
        // Asking for a pull request is not a failure, so no error is set.
        QVERIFY(!f->store->error());

        QCOMPARE(ColumnDrop::dropTask(*f->store, column(QStringLiteral("M")), std::nullopt),
                 ColumnDropOutcome::refused);
        QCOMPARE(f->store->error(),
                 std::optional<QString>(QStringLiteral("Merged is managed by pull request activity.")));

        // Holds back the answer to the PATCH, so the first move is still being written when the
        // second drop is tried. Without the gate the write could finish first and the second drop
        // would be accepted.
        auto gate = f->hold("PATCH", QStringLiteral("/api/brevant/tasks"));
        QCOMPARE(ColumnDrop::dropTask(*f->store, column(QStringLiteral("B")), std::nullopt),
                 ColumnDropOutcome::started);
        QTRY_VERIFY(f->store->pendingWrites() > 0);
        drag(BoardDragPayload::Kind::task, QStringLiteral("a1"));
        QCOMPARE(ColumnDrop::dropTask(*f->store, column(QStringLiteral("B")), std::nullopt),
                 ColumnDropOutcome::refused);
        gate->open();
        settle();
        // Only a0 has joined b0: the refused drop of a1 was not kept to be carried out later.
        QCOMPARE(columnOrder(QStringLiteral("B")), (QStringList{QStringLiteral("b0"), QStringLiteral("a0")}));
    }

    // Columns go before or after the column dropped on; on itself, nowhere.
    void columnDrops()
    {
        drag(BoardDragPayload::Kind::column, QStringLiteral("A"));
        QCOMPARE(ColumnDrop::dropColumn(*f->store, column(QStringLiteral("A")), true),
                 ColumnDropOutcome::refused);
        // With true the dragged column goes after the target: A dropped on B turns A, B, PR, M
        // into B, A, PR, M.
        QCOMPARE(ColumnDrop::dropColumn(*f->store, column(QStringLiteral("B")), true),
                 ColumnDropOutcome::started);
        settle();
        QStringList order;
        for (const Column& c : f->store->columns())
            order << c.id;
        QCOMPARE(order, (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("PR"),
                                     QStringLiteral("M")}));
        QStringList service;
        for (const Column& c : f->serviceBoard().columns)
            service << c.id;
        QCOMPARE(service, order);
    }

    // A teammate deletes a column during a drag. A drop on a column that is
    // gone, judged by the column the screen still shows, is refused and sends
    // nothing (no pull-request prompt for it); a card whose own column went
    // still lands where it is dropped.
    void dropsAfterAColumnWent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("lands");
        const int task = int(BoardDragPayload::Kind::task);
        const int column = int(BoardDragPayload::Kind::column);
        QTest::newRow("task onto a deleted column") << task << "a0"
                                                    << "B"
                                                    << "B" << false;
        // A live PR column would answer needsPullRequest, so this row shows that the check for a
        // deleted column comes first.
        QTest::newRow("task onto a deleted pull-request column") << task << "a0"
                                                                 << "PR"
                                                                 << "PR" << false;
        QTest::newRow("column onto a deleted column") << column << "A"
                                                      << "B"
                                                      << "B" << false;
        QTest::newRow("deleted column onto another") << column << "B"
                                                     << "A"
                                                     << "B" << false;
        // Only the column is removed from the service. The task b0 remains, and its target A still
        // exists.
        QTest::newRow("task out of a deleted column") << task << "b0"
                                                      << "A"
                                                      << "B" << true;
    }
    void dropsAfterAColumnWent()
    {
        QFETCH(int, kind);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, deleted);
        QFETCH(bool, lands);
        // Taken before the deletion, because column() aborts on an id the store no longer has.
        const Column shown = column(target);
        // The drag begins before the reload and has to survive it.
        drag(BoardDragPayload::Kind(kind), dragged);
        f->fake.state.columns.removeIf([&](const FakeColumn& c) { return c.id == deleted; });
        f->load();
        // Forgets the requests made by loading, so the list checked at the end holds only what the
        // drop sent.
        f->server.clearRequests();
        Task prompted;
        const ColumnDropOutcome outcome =
            kind == int(BoardDragPayload::Kind::task)
                ? ColumnDrop::dropTask(*f->store, shown, std::nullopt, &prompted)
                : ColumnDrop::dropColumn(*f->store, shown, true);
        QVERIFY(prompted.id.isEmpty());
        // A column that is gone is refused silently, unlike a managed one, which sets the rule's
        // text as the error.
        QVERIFY(!f->store->error());
        if (lands) {
            QCOMPARE(outcome, ColumnDropOutcome::started);
            settle();
            QCOMPARE(columnOrder(target).last(), dragged);
            QCOMPARE(f->fake.state.task(dragged)->columnId, std::optional<QString>(target));
            return;
        }
        QCOMPARE(outcome, ColumnDropOutcome::refused);
        // Gives a request sent by mistake the time to show up before the list is expected to be
        // empty.
        QVERIFY(f->settle());
        QVERIFY2(f->server.requests().isEmpty(), qPrintable(f->log().join(QStringLiteral(", "))));
    }

    // An unchanged reload announces no change of tasks, columns, labels or
    // members, and still marks the sync time.
    void unchangedReloadIsQuiet()
    {
        // The spies are created after the load in init, so its signals are not counted.
        QSignalSpy tasks(f->store.get(), &BoardStore::tasksChanged);
        QSignalSpy columns(f->store.get(), &BoardStore::columnsChanged);
        QSignalSpy labels(f->store.get(), &BoardStore::labelsChanged);
        QSignalSpy members(f->store.get(), &BoardStore::membersChanged);
        QSignalSpy synced(f->store.get(), &BoardStore::lastSyncedAtChanged);
        f->load();
        QCOMPARE(tasks.count() + columns.count() + labels.count() + members.count(), 0);
        QCOMPARE(synced.count(), 1);
        // A real change shows that the spies do hear the store, and that one reload announces its
        // tasks once.
        f->fake.addTask(f->boardId, QStringLiteral("B"), QStringLiteral("new"));
        f->load();
        QCOMPARE(tasks.count(), 1);
    }
};

} // namespace tst_ColumnTasks

ZELVANE_TEST_MAIN(tst_ColumnTasks::TestColumnTasks)
#include "tst_ColumnTasks.moc"
