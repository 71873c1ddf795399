// Moves, writes, reloads and both loops interleaved at random against the
// in-memory service, with random reply delays and refusals. Once everything
// has settled the store must hold exactly what the service holds, and every
// order the client sent must be the one the service ended with.

#include "BoardFixture.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <cmath>

using namespace zelvane;

namespace tst_BoardStoreConsistency {

using namespace std::chrono_literals;

namespace {

// Runs one operation to its end without anybody waiting for it.
template <typename T> QCoro::Task<void> settle(QCoro::Task<T> operation, int* finished)
{
    try {
        co_await std::move(operation);
    } catch (...) {
    }
    ++*finished;
}

} // namespace

class TestBoardStoreConsistency : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;
    QRandomGenerator rng;     // the operations
    QRandomGenerator service; // the replies' delays and refusals
    bool chaos = true;
    bool slowNextLoad = false; // the next board load's reply comes late
    // The last order each task and column was given by an accepted request
    // (or by the service, where it places a new or moved record itself).
    QHash<QString, double> taskOrders;
    QHash<QString, qint64> columnOrders;
    QStringList wholeNumberViolations;
    int launched = 0;
    int finished = 0;

    ScriptedReply serve(const RecordedRequest& r)
    {
        const bool write = r.method != "GET";
        if (chaos && service.bounded(100) < (write ? 12 : 8)) {
            ScriptedReply refusal = FakeService::errorReply(503, QStringLiteral("Try again"));
            refusal.delayMs = int(service.bounded(25));
            return refusal;
        }
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (body.contains(QStringLiteral("order")) &&
            !QRegularExpression(QStringLiteral(R"("order":-?\d+[,}])"))
                 .match(QString::fromUtf8(r.body))
                 .hasMatch())
            wholeNumberViolations.append(QString::fromUtf8(r.body));
        ScriptedReply reply = f->fake.handle(r);
        reply.delayMs = int(service.bounded(25));
        if (slowNextLoad && r.path == f->bootstrapPath()) {
            slowNextLoad = false;
            reply.delayMs = 250;
        }
        if (reply.status >= 300)
            return reply;
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        if (r.path == QStringLiteral("/api/brevant/tasks") && r.method == "PATCH") {
            const QString id = body.value(QStringLiteral("id")).toString();
            if (body.contains(QStringLiteral("order")))
                taskOrders[id] = body.value(QStringLiteral("order")).toDouble();
            else if (body.contains(QStringLiteral("columnId")) && f->fake.state.task(id))
                taskOrders[id] = f->fake.state.task(id)->order.value_or(0);
        } else if (r.path == QStringLiteral("/api/brevant/tasks") && r.method == "POST") {
            taskOrders[answer.value(QStringLiteral("id")).toString()] =
                answer.value(QStringLiteral("order")).toDouble();
        } else if (r.path == QStringLiteral("/api/brevant/columns") && r.method == "PUT" &&
                   body.contains(QStringLiteral("order"))) {
            columnOrders[body.value(QStringLiteral("id")).toString()] =
                body.value(QStringLiteral("order")).toInteger();
        } else if (r.path == QStringLiteral("/api/brevant/columns") && r.method == "POST") {
            columnOrders[answer.value(QStringLiteral("id")).toString()] =
                answer.value(QStringLiteral("order")).toInteger();
        }
        return reply;
    }

    template <typename T> T pick(const QList<T>& list) { return list.at(rng.bounded(int(list.size()))); }

    template <typename T> void launch(QCoro::Task<T> operation)
    {
        ++launched;
        settle(std::move(operation), &finished);
    }

    void randomOperation()
    {
        BoardStore& store = *f->store;
        const int kind = int(rng.bounded(100));
        // Moves wait for running writes to end, as a user's next drop would;
        // one still running after the wait has the move refused, which is
        // fine too.
        if (kind < 45)
            (void)waitFor([&] { return store.pendingWrites() == 0; }, 150);
        const QList<Column> columns = store.columns();
        const QList<Task> tasks = store.tasks();
        // Nothing to work on before the first load: the poll loop brings it.
        if (columns.isEmpty()) {
            (void)waitFor([&] { return !store.columns().isEmpty(); });
            return;
        }
        const Column column = pick(columns);
        if (kind < 35 && !tasks.isEmpty()) {
            const QList<Task> there = store.tasks(column.id);
            std::optional<QString> before;
            if (!there.isEmpty() && rng.bounded(3) > 0)
                before = pick(there).id;
            launch(store.moveTask(pick(tasks), column.id, before));
        } else if (kind < 45 && columns.size() > 1) {
            launch(store.reorderColumn(column.id, pick(columns).id, rng.bounded(2) == 1));
        } else if (kind < 55) {
            launch(store.refresh(false, rng.bounded(4) == 0));
        } else if (kind < 63 && !tasks.isEmpty()) {
            launch(store.updateTask(
                pick(tasks).id,
                QJsonObject{{QStringLiteral("title"), QStringLiteral("T%1").arg(rng.bounded(1000))},
                            {QStringLiteral("description"), QJsonValue::Null}}));
        } else if (kind < 71) {
            BoardStore::NewTask task{.title = QStringLiteral("New %1").arg(rng.bounded(1000)),
                                     .columnId = column.id};
            if (rng.bounded(3) == 0)
                task.files = {
                    PendingUpload::make(QStringLiteral("f.txt"), QStringLiteral("text/plain"), "x"),
                    PendingUpload::make(QStringLiteral("g.txt"), QStringLiteral("text/plain"), "y")};
            launch(store.createTask(task));
        } else if (kind < 75 && !tasks.isEmpty()) {
            launch(store.deleteTask(pick(tasks).id));
        } else if (kind < 80 && !tasks.isEmpty()) {
            launch(store.updateReviewers(pick(tasks).id, QStringList{f->userId}));
        } else if (kind < 85) {
            launch(store.saveColumnWidth(column.id, 200 + rng.bounded(200) + 0.5));
        } else if (kind < 90) {
            if (store.labels().isEmpty() || rng.bounded(2) == 0)
                launch(store.createLabel(QStringLiteral("L%1").arg(rng.bounded(100)),
                                         QStringLiteral("#123456")));
            else
                launch(store.updateLabel(pick(store.labels()).id, QStringLiteral("Renamed"),
                                         QStringLiteral("#654321")));
        } else if (kind < 94 && columns.size() > 3) {
            QList<Column> others = columns;
            others.removeIf([&](const Column& c) { return c.id == column.id; });
            launch(store.deleteColumn(column.id, pick(others).id));
        } else {
            launch(store.createColumn(QStringLiteral("C%1").arg(rng.bounded(100)), QStringLiteral("slate"),
                                      QStringLiteral("")));
        }
    }

    // Checked at every published change. The member list fails silently (it
    // keeps its last value), so right after the refusals of the run it may
    // lag behind; the next reload brings it.
    void compareWithService(const BoardStore& store, bool withMembers = true)
    {
        QCOMPARE(store.pendingWrites(), 0);
        const BootstrapResponse service = f->serviceBoard();
        QCOMPARE(store.columns(), service.columns);
        QCOMPARE(store.tasks(), service.tasks);
        QCOMPARE(store.labels(), service.labels);
        if (withMembers)
            QCOMPARE(store.members(), f->serviceMembers());
        QVERIFY2(!store.error(), qPrintable(store.error().value_or(QString())));
    }

    void checkInvariants()
    {
        const BoardStore& store = *f->store;
        QVERIFY(store.pendingWrites() >= 0);
        QSet<QString> seen;
        for (const Task& t : store.tasks()) {
            QVERIFY2(!seen.contains(t.id), qPrintable(QStringLiteral("duplicate task ") + t.id));
            seen.insert(t.id);
        }
        seen.clear();
        for (const Column& c : store.columns()) {
            QVERIFY2(!seen.contains(c.id), qPrintable(QStringLiteral("duplicate column ") + c.id));
            seen.insert(c.id);
        }
    }

private slots:
    void settlesOnTheServiceState_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 5u, 8u, 13u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void settlesOnTheServiceState()
    {
        QFETCH(quint32, seed);
        rng.seed(seed);
        service.seed(seed * 7919);
        chaos = true;
        taskOrders.clear();
        columnOrders.clear();
        wholeNumberViolations.clear();
        launched = finished = 0;
        f = std::make_unique<BoardFixture>();

        FakeBoard& board = *f->fake.state.board(f->boardId);
        board.autoCreateTasksFromPRs = true;
        board.githubRepo = QStringLiteral("octo/app");
        for (int i = 1; i <= 3; ++i)
            board.pullRequests.append({i, QStringLiteral("PR %1").arg(i),
                                       QStringLiteral("https://github.com/octo/app/pull/%1").arg(i), false});
        for (const char* name : {"Backlog", "Doing", "Review", "Done"}) {
            const QString column = f->fake.addColumn(f->boardId, QLatin1String(name));
            for (int i = 0; i < 4; ++i)
                f->fake.addTask(f->boardId, column, QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(i));
        }
        f->fake.addMember(f->boardId,
                          f->fake.addUser(QStringLiteral("Bo"), QStringLiteral("bo@example.org")));
        f->server.setFallback([this](const RecordedRequest& r) { return serve(r); });

        BoardStore& store = *f->store;
        for (auto signal :
             {&BoardStore::tasksChanged, &BoardStore::columnsChanged, &BoardStore::pendingWritesChanged})
            connect(&store, signal, this, &TestBoardStoreConsistency::checkInvariants);
        store.setIntervals({40ms, 90ms});
        store.start();
        store.configureAutoCreate(true);
        for (int i = 0; i < 70; ++i) {
            randomOperation();
            // Some of the operations under way end before the next begins:
            // none, all, or any number between.
            const int until = finished + int(rng.bounded(launched - finished + 1));
            QVERIFY(waitFor([&] { return finished >= until; }));
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished, launched, 20000);

        // Settle in the running store, with no restart (its fresh reload would
        // hide a stale board): no refusals any more, the loops' next passes
        // far away, and the replies still on their way land.
        chaos = false;
        store.setIntervals({1h, 1h});
        QVERIFY(f->settle());
        QTRY_COMPARE_WITH_TIMEOUT(finished, launched, 10000);
        // The board may lag behind on purpose here: a reload refused at the
        // very end leaves its error showing, a write's reload gives way to a
        // write still running, and a refused write reloads nothing. The poll
        // loop's next pass catches up: the loops are restarted, without the
        // pull-request sync, whose pass still on its way could race it.
        store.stop();
        QVERIFY(f->settle());
        const qint64 before = store.generation();
        store.start();
        QTRY_VERIFY_WITH_TIMEOUT(store.generation() > before && !store.isLoading(), 10000);
        QVERIFY(f->settle());
        compareWithService(store, false);
        if (QTest::currentTestFailed())
            return;

        // Then a reload whose reply comes late races a write: the write's
        // reload shows the label, and the late reply of the older reload must
        // not hide it.
        slowNextLoad = true;
        launch(store.refresh());
        QTRY_VERIFY(!slowNextLoad);
        launch(store.createLabel(QStringLiteral("Final"), QStringLiteral("#abcdef")));
        QTRY_COMPARE_WITH_TIMEOUT(finished, launched, 10000);
        QVERIFY(f->settle());
        compareWithService(store);
        if (QTest::currentTestFailed())
            return;
        store.stop();

        const BootstrapResponse service = f->serviceBoard();
        QCOMPARE(wholeNumberViolations, QStringList());
        for (const Task& t : service.tasks)
            if (taskOrders.contains(t.id))
                QCOMPARE(t.order.value_or(0), taskOrders.value(t.id));
        for (const Column& c : service.columns)
            if (columnOrders.contains(c.id))
                QCOMPARE(c.order, columnOrders.value(c.id));
        int moves = 0;
        for (const QJsonObject& body : f->bodies("PATCH", QStringLiteral("/api/brevant/tasks")))
            moves += body.contains(QStringLiteral("order")) ? 1 : 0;
        QVERIFY2(moves >= 5, "the run made too few moves to mean much");
        f.reset();
    }
};

} // namespace tst_BoardStoreConsistency

ZELVANE_GUILESS_TEST_MAIN(tst_BoardStoreConsistency::TestBoardStoreConsistency)
#include "tst_BoardStoreConsistency.moc"
