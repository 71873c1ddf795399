// Moves of task cards and columns: the move rule, local-first apply, the
// requests one after another, and rollback on refusal.

#include "BoardFixture.h"
#include "TestMain.h"

#include <QSignalSpy>

using namespace zelvane;

namespace tst_BoardStoreMoves {

namespace {

// Compact JSON of each body, for readable comparisons.
QStringList compact(const QList<QJsonObject>& bodies)
{
    // QJsonObject keeps its keys sorted, so the text doesn't depend on how the client laid out its
    // body: a move reads {"columnId":"B","id":"a1","order":3}. Whole numbers print without a
    // fraction, so a body sent with 3.0 would look the same here.
    QStringList out;
    for (const QJsonObject& body : bodies)
        out.append(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    return out;
}

} // namespace

// Each test, and each data row of a test, gets a fresh fixture from init() and drops it in
// cleanup(), so no move leaks into the next row. Qt Test calls the _data functions before init(),
// so they must not touch f. Most tests make a move through the store, then check three things:
// what the store showed, what was sent, and what the service ended with.
class TestBoardStoreMoves : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;

    // Returns a copy of the store's current record, so a caller's task stays as it was when the
    // store changes later. An id the store doesn't hold ends the whole run; a test of an unknown
    // task has to build its Task by hand.
    Task task(const QString& id) const
    {
        for (const Task& t : f->store->tasks())
            if (t.id == id)
                return t;
        qFatal("no such task");
    }
    // Tasks are compared whole and in list order, so a wrong order value or column fails even when
    // the ids match. Columns are compared by id and sequence only. A failed QCOMPARE returns from
    // this helper alone, and the calling test carries on.
    void expectStoreEqualsService()
    {
        const BootstrapResponse service = f->serviceBoard();
        QCOMPARE(f->store->tasks(), service.tasks);
        QCOMPARE(ids(f->store->columns()), ids(service.columns));
    }

private slots:
    // Columns A, B, C (normal), M (merged, managed), P (pull requests),
    // R (requires a pull request); tasks a0-a2 in A, b0 b1 b2 in B with
    // orders 0, 5, 6, c0 c1 in C with fractional orders, m (with a pull
    // request) and m2 (without) in M, p in P, and n in no column.
    void init()
    {
        f = std::make_unique<BoardFixture>();
        f->addColumn(QStringLiteral("A"), QStringLiteral("Backlog"));
        f->addColumn(QStringLiteral("B"), QStringLiteral("Doing"));
        f->addColumn(QStringLiteral("C"), QStringLiteral("Fractions"));
        f->addColumn(QStringLiteral("M"), QStringLiteral("Merged"), QStringLiteral("pr_merged"));
        f->addColumn(QStringLiteral("P"), QStringLiteral("PRs"), QStringLiteral("pull_request"));
        f->addColumn(QStringLiteral("R"), QStringLiteral("Review"), std::nullopt, true);
        // The orders 0, 1, 2 have no gap: taking a1 away leaves a0 right as it is and moves only
        // a2, from 2 to 1.
        for (int i = 0; i < 3; ++i)
            f->addTask(QStringLiteral("a%1").arg(i), QStringLiteral("A"), i);
        // The gap between 0 and 5 makes renumbering visible: after a move into B, b1 and b2 need
        // new orders even where their places relative to b0 stay the same.
        f->addTask(QStringLiteral("b0"), QStringLiteral("B"), 0);
        f->addTask(QStringLiteral("b1"), QStringLiteral("B"), 5);
        f->addTask(QStringLiteral("b2"), QStringLiteral("B"), 6);
        f->addTask(QStringLiteral("c0"), QStringLiteral("C"), 0.5);
        f->addTask(QStringLiteral("c1"), QStringLiteral("C"), 0.7);
        f->addTask(QStringLiteral("m"), QStringLiteral("M"), 0,
                   QStringLiteral("https://github.com/o/r/pull/1"));
        f->addTask(QStringLiteral("m2"), QStringLiteral("M"), 1);
        f->addTask(QStringLiteral("p"), QStringLiteral("P"), 0,
                   QStringLiteral("https://github.com/o/r/pull/2"));
        f->addTask(QStringLiteral("n"), std::nullopt, std::nullopt);
        f->load();
        // Loading sends requests of its own. Clearing them lets the tests count requests and
        // reloads from zero.
        f->server.clearRequests();
    }
    void cleanup() { f.reset(); }

    // Each row asks the rule directly, without a move. An empty refusal means the move is allowed.
    // The messages use a column's display name, not its id, so a row that says "M" expects
    // "Merged" in the text.
    void moveRule_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<std::optional<QString>>("prUrl");
        QTest::addColumn<QString>("target");
        QTest::addColumn<std::optional<QString>>("refusal");
        const std::optional<QString> pr(QStringLiteral("https://github.com/o/r/pull/9"));
        const std::optional<QString> none;
        // This refusal names the column the task is leaving, while the two below name the target.
        const auto kept = [](const char* name) {
            return std::optional<QString>(
                QStringLiteral("This task is kept in %1 by its pull request status. "
                               "You can reorder it within this column.")
                    .arg(QLatin1String(name)));
        };
        const std::optional<QString> managed(QStringLiteral("Merged is managed by pull request activity."));
        const auto link = [](const char* name) {
            return std::optional<QString>(
                QStringLiteral("Link a pull request to this task before moving it to %1.")
                    .arg(QLatin1String(name)));
        };
        QTest::newRow("normal to normal") << "A" << none << "B" << none;
        QTest::newRow("within a managed column") << "M" << pr << "M" << none;
        QTest::newRow("pull request kept in managed") << "M" << pr << "A" << kept("Merged");
        QTest::newRow("pull request kept in pull-request column") << "P" << pr << "A" << kept("PRs");
        // Two rules would refuse this move: the task is held in P by its pull request, and M takes
        // no tasks from outside. The message must be the one about the source, so the order of the
        // checks matters.
        QTest::newRow("kept wins over managed target") << "P" << pr << "M" << kept("PRs");
        // It is the pull request that holds a task in a managed column, not the column itself.
        // Without one, the same move from M to A is allowed.
        QTest::newRow("no pull request may leave managed") << "M" << none << "A" << none;
        QTest::newRow("into managed") << "A" << none << "M" << managed;
        QTest::newRow("pull request into managed") << "A" << pr << "M" << managed;
        QTest::newRow("no pull request into pull-request column") << "A" << none << "P" << link("PRs");
        QTest::newRow("empty address counts as none")
            << "A" << std::optional<QString>(QStringLiteral("")) << "P" << link("PRs");
        // R has no pull request status of its own, only the flag set in init(), yet it refuses
        // with the same message as P.
        QTest::newRow("into a column requiring one") << "A" << none << "R" << link("Review");
        QTest::newRow("pull request into pull-request column") << "A" << pr << "P" << none;
    }
    void moveRule()
    {
        QFETCH(QString, column);
        QFETCH(std::optional<QString>, prUrl);
        QFETCH(QString, target);
        QFETCH(std::optional<QString>, refusal);
        // This task is never added to the store, so the answer has to come from the fields passed
        // in and the target column.
        Task t;
        t.id = QStringLiteral("t");
        t.columnId = column;
        t.prUrl = prUrl;
        const Column* to = nullptr;
        for (const Column& c : f->store->columns())
            if (c.id == target)
                to = &c;
        // A data row with a mistyped target stops here instead of dereferencing a null pointer
        // below.
        QVERIFY(to);
        QCOMPARE(f->store->moveRestriction(t, *to), refusal);
    }

    void refusedMoveShowsTheRuleAndSendsNothing_data()
    {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("kept") << "m"
                              << "A"
                              << "This task is kept in Merged by its pull request status. You can reorder it "
                                 "within this column.";
        QTest::newRow("managed") << "a0"
                                 << "M"
                                 << "Merged is managed by pull request activity.";
        QTest::newRow("needs a pull request") << "a0"
                                              << "P"
                                              << "Link a pull request to this task before moving it to PRs.";
    }
    // A refusal by the rule isn't thrown to the caller: the move ends normally and leaves its
    // message in the store's error().
    void refusedMoveShowsTheRuleAndSendsNothing()
    {
        QFETCH(QString, taskId);
        QFETCH(QString, target);
        QFETCH(QString, error);
        const QList<Task> before = f->store->tasks();
        awaitTask(f->store->moveTask(task(taskId), target, std::nullopt));
        QCOMPARE(f->store->error(), std::optional<QString>(error));
        QCOMPARE(f->store->tasks(), before);
        // No request of any kind may go out, which rules out a reload as well as a write.
        QVERIFY(f->server.requests().isEmpty());
    }

    // The expected bodies follow one pattern: the moved task first, then the target's other tasks
    // by position, then those left in the source column. Tasks whose order is already right are
    // left out. An empty list means that the call must change nothing and send nothing.
    void moveIsAppliedAtOnceAndSentInOrder_data()
    {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("target");
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<QStringList>("shown"); // the target's tasks right after the call
        QTest::addColumn<QStringList>("bodies");
        const std::optional<QString> end;
        // B becomes b0, b1, b2, a1 with orders 0 to 3. b0 already has 0 and is skipped, b1 goes
        // from 5 to 1 and b2 from 6 to 2. In A, a2 closes the gap by going from 2 to 1.
        QTest::newRow("to the end of another column")
            << QStringLiteral("a1") << QStringLiteral("B") << end
            << QStringList{QStringLiteral("b0"), QStringLiteral("b1"), QStringLiteral("b2"),
                           QStringLiteral("a1")}
            << QStringList{QStringLiteral(R"({"columnId":"B","id":"a1","order":3})"),
                           QStringLiteral(R"({"id":"b1","order":1})"),
                           QStringLiteral(R"({"id":"b2","order":2})"),
                           QStringLiteral(R"({"id":"a2","order":1})")};
        QTest::newRow("before a task of another column")
            << QStringLiteral("a1") << QStringLiteral("B") << std::optional<QString>(QStringLiteral("b1"))
            << QStringList{QStringLiteral("b0"), QStringLiteral("a1"), QStringLiteral("b1"),
                           QStringLiteral("b2")}
            << QStringList{QStringLiteral(R"({"columnId":"B","id":"a1","order":1})"),
                           QStringLiteral(R"({"id":"b1","order":2})"),
                           QStringLiteral(R"({"id":"b2","order":3})"),
                           QStringLiteral(R"({"id":"a2","order":1})")};
        // The column stays the same, so the moved task's body carries no columnId. All three tasks
        // shift: a2 to 0, a0 to 1, a1 to 2.
        QTest::newRow("within its own column")
            << QStringLiteral("a2") << QStringLiteral("A") << std::optional<QString>(QStringLiteral("a0"))
            << QStringList{QStringLiteral("a2"), QStringLiteral("a0"), QStringLiteral("a1")}
            << QStringList{QStringLiteral(R"({"id":"a2","order":0})"),
                           QStringLiteral(R"({"id":"a0","order":1})"),
                           QStringLiteral(R"({"id":"a1","order":2})")};
        // With no source column there is no gap to close, and A already counts 0, 1, 2, so one
        // request is enough.
        QTest::newRow("from no column")
            << QStringLiteral("n") << QStringLiteral("A") << end
            << QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2"),
                           QStringLiteral("n")}
            << QStringList{QStringLiteral(R"({"columnId":"A","id":"n","order":3})")};
        // c0 goes from 0.5 to 0 and c1 from 0.7 to 1, so a0 lands on 2. With a0 gone from A, a1
        // and a2 both move down by one, which makes this the longest row at five requests.
        QTest::newRow("fractional orders are renumbered")
            << QStringLiteral("a0") << QStringLiteral("C") << end
            << QStringList{QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("a0")}
            << QStringList{
                   QStringLiteral(R"({"columnId":"C","id":"a0","order":2})"),
                   QStringLiteral(R"({"id":"c0","order":0})"), QStringLiteral(R"({"id":"c1","order":1})"),
                   QStringLiteral(R"({"id":"a1","order":0})"), QStringLiteral(R"({"id":"a2","order":1})")};
        QTest::newRow("a pull request within its managed column")
            << QStringLiteral("m") << QStringLiteral("M") << end
            << QStringList{QStringLiteral("m2"), QStringLiteral("m")}
            << QStringList{QStringLiteral(R"({"id":"m","order":1})"),
                           QStringLiteral(R"({"id":"m2","order":0})")};
        QTest::newRow("where it already is")
            << QStringLiteral("a1") << QStringLiteral("A") << std::optional<QString>(QStringLiteral("a2"))
            << QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")} << QStringList{};
        QTest::newRow("before itself")
            << QStringLiteral("a1") << QStringLiteral("A") << std::optional<QString>(QStringLiteral("a1"))
            << QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")} << QStringList{};
        // a0 is in A, not B, so the position makes no sense. The whole move is dropped rather than
        // falling back to the end of B.
        QTest::newRow("before a task not in the target")
            << QStringLiteral("a1") << QStringLiteral("B") << std::optional<QString>(QStringLiteral("a0"))
            << QStringList{QStringLiteral("b0"), QStringLiteral("b1"), QStringLiteral("b2")} << QStringList{};
        QTest::newRow("to an unknown column") << "a1"
                                              << "Z" << end << QStringList{} << QStringList{};
        QTest::newRow("an unknown task")
            << QStringLiteral("zz") << QStringLiteral("A") << end
            << QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")} << QStringList{};
    }
    void moveIsAppliedAtOnceAndSentInOrder()
    {
        QFETCH(QString, taskId);
        QFETCH(QString, target);
        QFETCH(std::optional<QString>, before);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, bodies);
        // For a task the store doesn't know, the loop finds nothing and the move gets a Task with
        // only its id set. Otherwise the store's own record replaces it.
        Task moving;
        moving.id = taskId;
        for (const Task& t : f->store->tasks())
            if (t.id == taskId)
                moving = t;
        const QList<Task> snapshot = f->store->tasks();
        // Holding the replies keeps the move unfinished after its first request, so the checks
        // below see the local change before the service has answered.
        const auto gate = f->hold("PATCH", QStringLiteral("/api/brevant/tasks"));

        // A QCoro task starts running when it is called, not when it is awaited, so the list must
        // already show the move on the next line.
        auto move = f->store->moveTask(moving, target, before);
        QCOMPARE(ids(f->store->tasks(target)), shown);
        // The count is 1 while the first reply is held, even for a row that has five requests to
        // send.
        QCOMPARE(f->store->pendingWrites(), bodies.isEmpty() ? 0 : 1);
        // The gate has to open before the await, or the move would wait for a reply that cannot
        // come.
        gate->open();
        awaitTask(std::move(move));

        QCOMPARE(compact(f->bodies("PATCH", QStringLiteral("/api/brevant/tasks"))), bodies);
        // One reload follows the whole series of updates, not one for each. A move that changes
        // nothing doesn't reload.
        QCOMPARE(f->bootstraps(), bodies.isEmpty() ? 0 : 1);
        QCOMPARE(f->store->error(), std::nullopt);
        if (bodies.isEmpty())
            QCOMPARE(f->store->tasks(), snapshot);
        else
            expectStoreEqualsService();
    }

    // The second of three updates is refused: the first stays on the
    // service, the third is not sent, the list goes back, the board reloads,
    // then the error shows.
    void refusedMoveRollsBackAndReloads()
    {
        int patches = 0;
        // Putting a2 before a0 sends a2 with order 0, a0 with 1 and a1 with 2, so the refused
        // request is a0's. The others go to the service's normal handler and really take effect.
        f->server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [&](const RecordedRequest& r) {
            return ++patches == 2 ? FakeService::errorReply(409, QStringLiteral("Nope")) : f->fake.handle(r);
        });
        // Keeps a copy of the list at each tasksChanged, because the rollback is soon replaced by
        // the reload and could not be seen at the end.
        QList<QList<Task>> shown;
        connect(f->store.get(), &BoardStore::tasksChanged, this, [&] { shown.append(f->store->tasks()); });
        const QList<Task> snapshot = f->store->tasks();

        awaitTask(f->store->moveTask(task(QStringLiteral("a2")), QStringLiteral("A"), QStringLiteral("a0")));
        QCOMPARE(patches, 2);
        QCOMPARE(f->store->error(), std::optional<QString>(QStringLiteral("Task reorder failed: Nope")));
        QCOMPARE(shown.size(), 3); // moved, restored, reloaded
        QCOMPARE(shown[1], snapshot);
        // a2 keeps its accepted 0. a1 still has its first order, 1, because its update was not
        // sent. a0 also stays at 0, so the service now has two tasks with the same order, and the
        // comparison below needs the store to list them as the service does.
        QCOMPARE(f->fake.state.task(QStringLiteral("a2"))->order, std::optional<double>(0));
        QCOMPARE(f->fake.state.task(QStringLiteral("a1"))->order, std::optional<double>(1));
        expectStoreEqualsService();
        QCOMPARE(f->store->pendingWrites(), 0);
    }

    // A move asked for while another write is pending is dropped, not queued. The label's reply is
    // held so that its write is still under way when both moves are tried.
    void movesWaitForPendingWrites()
    {
        const auto gate = f->hold("POST", QStringLiteral("/api/brevant/labels"));
        auto write = f->store->createLabel(QStringLiteral("x"), QStringLiteral("#000000"));
        const QList<Task> tasks = f->store->tasks();
        const QList<Column> columns = f->store->columns();
        // Both awaits return while the gate is still closed, so neither move waits for the label
        // to finish.
        awaitTask(f->store->moveTask(task(QStringLiteral("a0")), QStringLiteral("B"), std::nullopt));
        awaitTask(f->store->reorderColumn(QStringLiteral("A"), QStringLiteral("C"), true));
        QCOMPARE(f->store->tasks(), tasks);
        QCOMPARE(f->store->columns(), columns);
        gate->open();
        awaitTask(std::move(write));
        // Checked after the label has been saved, so a move that had merely been put off would
        // show up here.
        QCOMPARE(f->sent("PATCH", QStringLiteral("/api/brevant/tasks")).size(), 0);
        QCOMPARE(f->sent("PUT", QStringLiteral("/api/brevant/columns")).size(), 0);
    }

    void columnReorderSendsEveryColumn_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("order"); // empty: nothing changes
        QTest::newRow("before an earlier column")
            << "R"
            << "B" << false << QStringList{QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("P")};
        QTest::newRow("after a later column")
            << QStringLiteral("A") << "C" << true
            << QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A"),
                           QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("R")};
        QTest::newRow("to the very end")
            << QStringLiteral("A") << "R" << true
            << QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("M"),
                           QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("A")};
        // B already stands directly before C, so the result equals the current sequence and
        // nothing is sent. The next row is the same case from the other side.
        QTest::newRow("before its right neighbour") << "B"
                                                    << "C" << false << QStringList{};
        QTest::newRow("after its left neighbour") << "C"
                                                  << "B" << true << QStringList{};
        QTest::newRow("onto itself") << "B"
                                     << "B" << false << QStringList{};
        QTest::newRow("unknown column") << "Z"
                                        << "B" << false << QStringList{};
        QTest::newRow("unknown target") << "B"
                                        << "Z" << false << QStringList{};
    }
    void columnReorderSendsEveryColumn()
    {
        QFETCH(QString, id);
        QFETCH(QString, to);
        QFETCH(bool, after);
        QFETCH(QStringList, order);
        const QList<Column> before = f->store->columns();
        const auto gate = f->hold("PUT", QStringLiteral("/api/brevant/columns"));
        auto reorder = f->store->reorderColumn(id, to, after);
        // The new sequence shows while the first PUT is still held. For a row that changes
        // nothing, the old sequence must remain.
        QCOMPARE(ids(f->store->columns()), order.isEmpty() ? ids(before) : order);
        gate->open();
        awaitTask(std::move(reorder));

        QStringList expected;
        // Each column is sent with its index, even one whose place is unchanged: in the first row
        // A stays first and still gets order 0. This differs from task moves, which skip such
        // records. An empty order leaves the expected list empty too.
        for (int i = 0; i < order.size(); ++i)
            expected.append(QStringLiteral(R"({"id":"%1","order":%2})").arg(order[i]).arg(i));
        QCOMPARE(compact(f->bodies("PUT", QStringLiteral("/api/brevant/columns"))), expected);
        QCOMPARE(f->bootstraps(), order.isEmpty() ? 0 : 1);
        if (order.isEmpty())
            QCOMPARE(f->store->columns(), before);
        else
            expectStoreEqualsService();
    }

    void refusedColumnReorderRollsBack()
    {
        int puts = 0;
        // R goes in front of A, so the requests are R with 0, A with 1, then B with 2. The third
        // is refused, and C, M and P are not sent, as the count below confirms.
        f->server.route("PUT", QStringLiteral("/api/brevant/columns"), [&](const RecordedRequest& r) {
            return ++puts == 3 ? FakeService::errorReply(500, QStringLiteral("Storage full"))
                               : f->fake.handle(r);
        });
        const QList<Column> snapshot = f->store->columns();
        QList<QList<Column>> shown;
        connect(f->store.get(), &BoardStore::columnsChanged, this,
                [&] { shown.append(f->store->columns()); });
        awaitTask(f->store->reorderColumn(QStringLiteral("R"), QStringLiteral("A")));
        QCOMPARE(puts, 3);
        // The three lists are the moved columns, the restored ones and the reloaded ones. The
        // middle one must equal the snapshot in full, not just in sequence.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1], snapshot);
        QCOMPARE(f->store->error(),
                 std::optional<QString>(QStringLiteral("Column reorder failed: Storage full")));
        // The two accepted updates stay on the service; the board shows them.
        QCOMPARE(ids(f->store->columns()), ids(f->serviceBoard().columns));
        // R's update came before the refusal, so the local rollback doesn't undo it on the
        // service.
        QCOMPARE(f->fake.state.column(QStringLiteral("R"))->order, 0);
    }
};

} // namespace tst_BoardStoreMoves

ZELVANE_GUILESS_TEST_MAIN(tst_BoardStoreMoves::TestBoardStoreMoves)
#include "tst_BoardStoreMoves.moc"
