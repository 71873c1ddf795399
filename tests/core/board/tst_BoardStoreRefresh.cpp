// The board store's reloads, its two loops and its lifetime, against the
// in-memory service on loopback.

#include "BoardFixture.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_BoardStoreRefresh {

using namespace std::chrono_literals;

namespace {

QByteArray columnJson(const QString& id, qint64 order)
{
    return QStringLiteral(R"({"id":"%1","name":"%1","order":%2,"boardId":"b"})").arg(id).arg(order).toUtf8();
}

QCoro::Task<void> withoutResult(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

} // namespace

class TestBoardStoreRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;

    // A call of the store whose requests the service holds back until the
    // gate opens.
    struct InFlight {
        std::shared_ptr<ReplyGate> gate;
        std::optional<QCoro::Task<void>> call;
        std::optional<QCoro::Task<QString>> created;

        // Awaits the call; a refusal is the service's business here.
        void finish()
        {
            try {
                if (call)
                    awaitTask(std::move(*call));
                else
                    awaitTask(std::move(*created));
            } catch (const APIError&) {
            }
        }
    };

    static void operations()
    {
        QTest::addColumn<QString>("operation");
        for (const char* op : {"refresh", "update", "move", "create", "width", "reviewers", "deleteColumn"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }

    // A loaded board of two columns and two tasks, then `operation` on its
    // store, sent and held.
    InFlight sendHeld(const QString& operation)
    {
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const QString done = f->fake.addColumn(f->boardId, QStringLiteral("Done"));
        const QString a = f->fake.addTask(f->boardId, todo, QStringLiteral("A"));
        f->fake.addTask(f->boardId, todo, QStringLiteral("B"));
        f->store->start();
        [&] { QTRY_VERIFY(f->store->lastSyncedAt().has_value()); }();
        InFlight out;
        out.gate = std::make_shared<ReplyGate>();
        f->server.setFallback([this, gate = out.gate](const RecordedRequest& r) {
            ScriptedReply reply = f->fake.handle(r);
            reply.gate = gate;
            return reply;
        });
        BoardStore* store = f->store.get();
        const int already = int(f->server.requests().size());
        if (operation == QStringLiteral("refresh"))
            out.call.emplace(store->refresh(true, true));
        else if (operation == QStringLiteral("update"))
            out.call.emplace(
                store->updateTask(a, QJsonObject{{QStringLiteral("title"), QStringLiteral("X")}}));
        else if (operation == QStringLiteral("move"))
            out.call.emplace(store->moveTask(store->tasks().first(), done, std::nullopt));
        else if (operation == QStringLiteral("width"))
            out.call.emplace(store->saveColumnWidth(todo, 300));
        else if (operation == QStringLiteral("reviewers"))
            out.call.emplace(store->updateReviewers(a, QStringList{f->userId}));
        else if (operation == QStringLiteral("deleteColumn"))
            out.call.emplace(withoutResult(store->deleteColumn(todo, done)));
        else
            out.created.emplace(
                store->createTask({.title = QStringLiteral("New"),
                                   .columnId = todo,
                                   .files = {PendingUpload::make(QStringLiteral("a.txt"),
                                                                 QStringLiteral("text/plain"), "a")}}));
        [&] { QVERIFY(f->server.waitForRequests(already + 1)); }();
        return out;
    }

private slots:
    void init() { f = std::make_unique<BoardFixture>(); }
    void cleanup() { f.reset(); }

    void startLoadsCheckMergedThenBoardThenMembers()
    {
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        f->fake.addTask(f->boardId, todo, QStringLiteral("First"));
        QSignalSpy loading(f->store.get(), &BoardStore::isLoadingChanged);

        f->store->start();
        QVERIFY(f->store->isLoading());
        QTRY_VERIFY(f->store->lastSyncedAt().has_value());

        QCOMPARE(f->log(), QStringList({QStringLiteral("POST /api/brevant/tasks/check-merged"),
                                        QStringLiteral("GET ") + f->bootstrapPath(),
                                        QStringLiteral("GET ") + f->membersPath()}));
        QCOMPARE(f->bodies("POST", QStringLiteral("/api/brevant/tasks/check-merged")).first(),
                 QJsonObject({{QStringLiteral("boardId"), f->boardId}}));
        QCOMPARE(loading.count(), 2);
        QVERIFY(!f->store->isLoading());
        QCOMPARE(f->store->tasks().size(), 1);
        QCOMPARE(ids(f->store->members()), QStringList{f->userId});

        // A later plain reload neither shows as loading nor checks merges.
        f->server.clearRequests();
        f->load();
        QCOMPARE(loading.count(), 2);
        QCOMPARE(f->log(), QStringList({QStringLiteral("GET ") + f->bootstrapPath(),
                                        QStringLiteral("GET ") + f->membersPath()}));
        f->server.clearRequests();
        awaitTask(f->store->refresh(false, true));
        QCOMPARE(f->log().first(), QStringLiteral("POST /api/brevant/tasks/check-merged"));
    }

    void sortsStably_data()
    {
        QTest::addColumn<QByteArray>("columns");
        QTest::addColumn<QByteArray>("tasks");
        QTest::addColumn<QStringList>("columnOrder");
        QTest::addColumn<QStringList>("inColumn");

        const QByteArray t = R"({"id":"%1","title":"t","columnId":"c"%2})";
        auto task = [&](const char* id, const char* order) {
            return QString::fromUtf8(t)
                .arg(QLatin1String(id),
                     order ? QStringLiteral(",\"order\":") + QLatin1String(order) : QString())
                .toUtf8();
        };
        QTest::newRow("equal orders keep the reply's order")
            << "[" + columnJson(QStringLiteral("x"), 2) + "," + columnJson(QStringLiteral("a"), 1) + "," +
                   columnJson(QStringLiteral("b"), 1) + "," + columnJson(QStringLiteral("z"), 0) + "]"
            << "[" + task("t1", "1") + "," + task("t2", "1") + "," + task("t3", "0") + "]"
            << QStringList{QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x")}
            << QStringList{QStringLiteral("t3"), QStringLiteral("t1"), QStringLiteral("t2")};
        QTest::newRow("missing order sorts as 0, between negative and positive")
            << "[" + columnJson(QStringLiteral("a"), 0) + "]"
            << "[" + task("pos", "0.5") + "," + task("none", nullptr) + "," + task("neg", "-1") + "," +
                   task("zero", "0") + "]"
            << QStringList{QStringLiteral("a")}
            << QStringList{QStringLiteral("neg"), QStringLiteral("none"), QStringLiteral("zero"),
                           QStringLiteral("pos")};
    }
    void sortsStably()
    {
        QFETCH(QByteArray, columns);
        QFETCH(QByteArray, tasks);
        QFETCH(QStringList, columnOrder);
        QFETCH(QStringList, inColumn);
        f->server.route(
            "GET", f->bootstrapPath(),
            ScriptedReply::json(R"({"columns":)" + columns + R"(,"tasks":)" + tasks + R"(,"labels":[]})"));
        f->load();
        QCOMPARE(ids(f->store->columns()), columnOrder);
        QCOMPARE(ids(f->store->tasks(QStringLiteral("c"))), inColumn);
        QVERIFY(f->store->tasks(QStringLiteral("nope")).isEmpty());
    }

    // After a teammate's change the reply brings every task anew; the tasks
    // that did not change stay the records the store held (their texts are
    // not held twice by whoever kept a copy), wherever they moved in the list.
    void reloadKeepsTheRecordsOfUnchangedTasks()
    {
        const auto bootstrap = [](const QByteArray& tasks) {
            return ScriptedReply::json(R"({"columns":[)" + columnJson(QStringLiteral("c"), 0) +
                                       R"(],"tasks":[)" + tasks + R"(],"labels":[]})");
        };
        const QByteArray one = R"({"id":"t1","title":"one","columnId":"c","labels":["x"]})";
        const QByteArray three = R"({"id":"t3","title":"three","columnId":"c","description":"d"})";
        f->server.route("GET", f->bootstrapPath(),
                        bootstrap(one + R"(,{"id":"t2","title":"two","columnId":"c"},)" + three));
        f->load();
        const QList<Task> before = f->store->tasks();
        QCOMPARE(before.size(), 3);
        f->server.route(
            "GET", f->bootstrapPath(),
            bootstrap(three + "," + one + R"(,{"id":"t2","title":"two, renamed","columnId":"c"})"));
        f->load();
        const QList<Task> after = f->store->tasks();
        QCOMPARE(ids(after), (QStringList{QStringLiteral("t3"), QStringLiteral("t1"), QStringLiteral("t2")}));
        QCOMPARE(after[0], before[2]);
        QCOMPARE(after[0].title.constData(), before[2].title.constData());
        QCOMPARE(after[0].description->constData(), before[2].description->constData());
        QCOMPARE(after[1].title.constData(), before[0].title.constData());
        QCOMPARE(after[1].labels->constData(), before[0].labels->constData());
        QCOMPARE(after[2].title, QStringLiteral("two, renamed"));
    }

    void reloadDuringPendingWriteChangesNothing()
    {
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("First"));
        f->load();
        const qint64 generation = f->store->generation();
        const auto gate = f->hold("PATCH", QStringLiteral("/api/brevant/tasks"));
        auto write =
            f->store->updateTask(id, QJsonObject{{QStringLiteral("title"), QStringLiteral("Renamed")}});
        QCOMPARE(f->store->pendingWrites(), 1);

        QSignalSpy loading(f->store.get(), &BoardStore::isLoadingChanged);
        f->server.clearRequests();
        awaitTask(f->store->refresh(true));
        QCOMPARE(loading.count(), 2);
        QVERIFY(!f->store->isLoading());
        QCOMPARE(f->store->generation(), generation);
        QVERIFY(f->server.waitForRequests(1));
        QCOMPARE(f->log(), QStringList{QStringLiteral("PATCH /api/brevant/tasks")});

        gate->open();
        awaitTask(std::move(write));
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->store->tasks().first().title, QStringLiteral("Renamed"));
    }

    // A write whose reply never comes (it trickles until the client's
    // deadline) does not hold the board: once it has been pending a while,
    // the loop's reloads go on beside it and show what teammates changed,
    // while the moved card stays where the user put it until the move ends.
    // Refused, only the move is undone: a teammate's change stays even when
    // the reload after the refusal fails.
    void reloadsGoOnBesideAStuckMove_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the move lands") << false;
        QTest::newRow("the move is refused") << true;
    }
    void reloadsGoOnBesideAStuckMove()
    {
        QFETCH(bool, refused);
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const QString done = f->fake.addColumn(f->boardId, QStringLiteral("Done"));
        const QString a = f->fake.addTask(f->boardId, todo, QStringLiteral("A"));
        const QString b = f->fake.addTask(f->boardId, todo, QStringLiteral("B"));
        f->store->setIntervals({.poll = 20ms, .autoSync = 10s, .stuckWrite = 300ms});
        f->load();
        // The service takes the move only when the gate opens.
        const auto gate = std::make_shared<ReplyGate>();
        f->server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [&](const RecordedRequest&) {
            ScriptedReply reply =
                refused ? FakeService::errorReply(500, QStringLiteral("Refused")) : ScriptedReply::json("{}");
            reply.gate = gate;
            return reply;
        });
        const auto shown = [this](const QString& id) {
            for (const Task& task : f->store->tasks())
                if (task.id == id)
                    return std::make_pair(task.title, task.columnId.value_or(QString()));
            return std::make_pair(QString(), QString());
        };

        QElapsedTimer clock;
        clock.start();
        auto move = f->store->moveTask(f->store->tasks(todo).first(), done, std::nullopt);
        QVERIFY(f->server.waitForRequests(1));
        f->fake.state.task(a)->title = QStringLiteral("A, renamed by a teammate");
        f->fake.state.task(b)->title = QStringLiteral("B, renamed by a teammate");
        f->store->start();
        QTRY_COMPARE(shown(b).first, QStringLiteral("B, renamed by a teammate"));
        QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f->store->pendingWrites(), 1);
        QCOMPARE(shown(a), std::make_pair(QStringLiteral("A, renamed by a teammate"), done));
        QCOMPARE(f->fake.state.task(a)->columnId, std::optional<QString>(todo));
        // Each reload beside it shows the move again.
        const qint64 generation = f->store->generation();
        QTRY_VERIFY(f->store->generation() > generation + 1);
        QCOMPARE(shown(a).second, done);

        f->store->stop();
        if (refused)
            f->server.route("GET", f->bootstrapPath(), FakeService::errorReply(503, QStringLiteral("Down")));
        else
            f->fake.state.task(a)->columnId = done;
        gate->open();
        awaitTask(std::move(move));
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(shown(a), std::make_pair(QStringLiteral("A, renamed by a teammate"), refused ? todo : done));
        QCOMPARE(shown(b), std::make_pair(QStringLiteral("B, renamed by a teammate"), todo));
        QCOMPARE(f->store->error(),
                 refused ? std::optional<QString>(QStringLiteral("Task reorder failed: Refused"))
                         : std::nullopt);
    }

    // A reload that was waiting when writes began applies nothing, even when
    // the writes' own reloads were skipped or never came: a move whose reload
    // was skipped for a refused update keeps the card where the service has
    // it, and a saved width does not snap back.
    void reloadBeganBeforeWritesNeverApplies_data()
    {
        QTest::addColumn<bool>("width");
        QTest::newRow("move, then a refused update") << false;
        QTest::newRow("width save") << true;
    }
    void reloadBeganBeforeWritesNeverApplies()
    {
        QFETCH(bool, width);
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const QString done = f->fake.addColumn(f->boardId, QStringLiteral("Done"));
        const QString a = f->fake.addTask(f->boardId, todo, QStringLiteral("A"));
        const QString b = f->fake.addTask(f->boardId, todo, QStringLiteral("B"));
        f->load();

        const auto held = f->hold("GET", f->bootstrapPath());
        auto old = f->store->refresh();
        QVERIFY(f->server.waitForRequests(1));
        f->server.clearRoutes();

        if (width) {
            awaitTask(f->store->saveColumnWidth(todo, 333));
            QCOMPARE(f->store->columns().first().width, 333.0);
        } else {
            // The update waits until the move has ended, then is refused.
            const auto updateGate = std::make_shared<ReplyGate>();
            f->server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [&](const RecordedRequest& r) {
                if (!QJsonDocument::fromJson(r.body).object().contains(QStringLiteral("title")))
                    return f->fake.handle(r);
                ScriptedReply refusal = FakeService::errorReply(500, QStringLiteral("Refused"));
                refusal.gate = updateGate;
                return refusal;
            });
            const Task moving = f->store->tasks(todo).first();
            auto move = f->store->moveTask(moving, done, std::nullopt);
            auto update =
                f->store->updateTask(b, QJsonObject{{QStringLiteral("title"), QStringLiteral("B2")}});
            awaitTask(std::move(move));
            updateGate->open();
            QCOMPARE(errorOf(std::move(update)).description(), QStringLiteral("Refused"));
            QCOMPARE(f->fake.state.task(a)->columnId, std::optional<QString>(done));
        }

        held->open();
        awaitTask(std::move(old));
        // Where each card is and how wide each column is, as the service has it.
        const auto placed = [](const QList<Task>& tasks) {
            QMap<QString, std::optional<QString>> columnOf;
            for (const Task& t : tasks)
                columnOf.insert(t.id, t.columnId);
            return columnOf;
        };
        const auto widths = [](const QList<Column>& columns) {
            QMap<QString, std::optional<double>> out;
            for (const Column& c : columns)
                out.insert(c.id, c.width);
            return out;
        };
        const BootstrapResponse service = f->serviceBoard();
        QCOMPARE(placed(f->store->tasks()), placed(service.tasks));
        QCOMPARE(widths(f->store->columns()), widths(service.columns));
    }

    // A reload whose board load returns after a newer reload began, or after a
    // write began, applies nothing: no members request, no error, no time.
    void interruptedReloadAppliesNothing_data()
    {
        QTest::addColumn<bool>("byWrite");
        QTest::addColumn<int>("status");
        QTest::newRow("overtaken by a newer reload") << false << 200;
        QTest::newRow("overtaken, failing") << false << 500;
        QTest::newRow("interrupted by a write") << true << 200;
        QTest::newRow("interrupted by a write, failing") << true << 500;
    }
    void interruptedReloadAppliesNothing()
    {
        QFETCH(bool, byWrite);
        QFETCH(int, status);
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("Old"));
        auto gate = std::make_shared<ReplyGate>();
        const QByteArray stale = QJsonDocument(f->fake.state.bootstrapJson(f->boardId)).toJson();
        f->server.route("GET", f->bootstrapPath(), [&](const RecordedRequest&) {
            ScriptedReply reply = status == 200
                                      ? ScriptedReply::json(stale)
                                      : FakeService::errorReply(status, QStringLiteral("Stale failure"));
            reply.gate = gate;
            return reply;
        });
        auto first = f->store->refresh();
        QVERIFY(f->server.waitForRequests(1));
        f->fake.state.task(id)->title = QStringLiteral("New");
        f->server.clearRoutes();

        std::optional<QCoro::Task<void>> write;
        std::shared_ptr<ReplyGate> writeGate;
        if (byWrite) {
            writeGate = f->hold("PATCH", QStringLiteral("/api/brevant/tasks"));
            write.emplace(
                f->store->updateTask(id, QJsonObject{{QStringLiteral("status"), QStringLiteral("blocked")}}));
        } else {
            f->load();
            QCOMPARE(f->store->tasks().first().title, QStringLiteral("New"));
        }
        const auto syncedAt = f->store->lastSyncedAt();
        const int membersBefore = int(f->sent("GET", f->membersPath()).size());
        f->store->setError(QStringLiteral("earlier"));

        gate->open();
        awaitTask(std::move(first));
        // A failure of an overtaken load says nothing; one that a write
        // interrupted is still the board's latest news.
        const bool reportsFailure = byWrite && status != 200;
        QCOMPARE(f->store->error(), std::optional<QString>(reportsFailure ? QStringLiteral("Stale failure")
                                                                          : QStringLiteral("earlier")));
        QCOMPARE(f->store->lastSyncedAt(), syncedAt);
        QCOMPARE(int(f->sent("GET", f->membersPath()).size()), membersBefore);
        if (byWrite) {
            QVERIFY(f->store->tasks().isEmpty());
            writeGate->open();
            awaitTask(std::move(*write));
            QCOMPARE(f->store->tasks().first().status, std::optional<QString>(QStringLiteral("blocked")));
        } else {
            QCOMPARE(f->store->tasks().first().title, QStringLiteral("New"));
        }
    }

    void failedLoadSetsErrorUnlessSessionExpired_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: stays "earlier"
        QTest::addColumn<int>("signOuts");
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"Board unavailable"})")
                                 << "Board unavailable" << 0;
        QTest::newRow("undecodable") << 200 << QByteArray(R"({"columns":[],"tasks":[]})")
                                     << "Unexpected response: labels: required member is missing" << 0;
        QTest::newRow("expired session")
            << 401 << QByteArray(R"({"error":"Unauthorized"})") << QString() << 1;
    }
    void failedLoadSetsErrorUnlessSessionExpired()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(int, signOuts);
        f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        f->load();
        const auto columns = f->store->columns();
        const auto syncedAt = f->store->lastSyncedAt();
        f->store->setError(QStringLiteral("earlier"));
        f->server.route("GET", f->bootstrapPath(), ScriptedReply::json(body, status));
        f->load();
        QCOMPARE(f->store->error(),
                 std::optional<QString>(error.isEmpty() ? QStringLiteral("earlier") : error));
        QCOMPARE(f->unauthorizedCalls, signOuts);
        QCOMPARE(f->store->columns(), columns);
        QCOMPARE(f->store->lastSyncedAt(), syncedAt);
    }

    void failedMembersKeepTheMembers_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("refused") << FakeService::errorReply(500, QStringLiteral("down"));
        QTest::newRow("null") << ScriptedReply::json("null");
        QTest::newRow("malformed") << ScriptedReply::json(R"({"members":[{"role":"owner"}]})");
    }
    void failedMembersKeepTheMembers()
    {
        QFETCH(ScriptedReply, reply);
        f->load();
        QCOMPARE(f->store->members().size(), 1);
        const QString other = f->fake.addUser(QStringLiteral("Bo"), QStringLiteral("bo@example.org"));
        f->fake.addMember(f->boardId, other);
        f->fake.addColumn(f->boardId, QStringLiteral("Fresh"));
        f->server.route("GET", f->membersPath(), reply);
        f->store->setError(QStringLiteral("earlier"));
        const QDateTime before = *f->store->lastSyncedAt();
        // The next sync time can only be later once the clock has moved on.
        QTRY_VERIFY(QDateTime::currentDateTime() > before);
        f->load();
        QCOMPARE(f->store->members().size(), 1);
        QCOMPARE(f->store->columns().size(), 1);
        QVERIFY(*f->store->lastSyncedAt() > before);
        QCOMPARE(f->store->error(), std::nullopt);
    }

    // Whether a member list has arrived tells an empty list from one that
    // never loaded; a later reload that brings the list says so once.
    void membersLoadedOnlyWhenAListArrives_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("refused") << FakeService::errorReply(500, QStringLiteral("down")) << false;
        QTest::newRow("null") << ScriptedReply::json("null") << false;
        QTest::newRow("malformed") << ScriptedReply::json(R"({"members":[{"role":"owner"}]})") << false;
        QTest::newRow("empty list") << ScriptedReply::json(R"({"members":[]})") << true;
    }
    void membersLoadedOnlyWhenAListArrives()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, loaded);
        QSignalSpy changes(f->store.get(), &BoardStore::membersLoadedChanged);
        QVERIFY(!f->store->membersLoaded());
        f->server.route("GET", f->membersPath(), reply);
        f->load();
        QCOMPARE(f->store->membersLoaded(), loaded);
        QVERIFY(f->store->members().isEmpty());
        QCOMPARE(f->store->error(), std::nullopt);

        f->server.clearRoutes();
        f->load();
        f->load();
        QVERIFY(f->store->membersLoaded());
        QCOMPARE(ids(f->store->members()), QStringList{f->userId});
        QCOMPARE(changes.count(), 1);
    }

    // An earlier reload whose members arrive after a later one began applies
    // no members but still marks the time and clears the error.
    void lateMembersOfAnOvertakenReload()
    {
        f->load();
        const auto gate = f->hold("GET", f->membersPath());
        auto first = f->store->refresh();
        QTRY_COMPARE(f->sent("GET", f->membersPath()).size(), 2);
        f->server.clearRoutes();
        f->fake.addMember(f->boardId,
                          f->fake.addUser(QStringLiteral("Bo"), QStringLiteral("bo@example.org")));
        f->server.route("GET", f->bootstrapPath(),
                        FakeService::errorReply(500, QStringLiteral("later failed")));
        f->load();
        QCOMPARE(f->store->error(), std::optional<QString>(QStringLiteral("later failed")));
        gate->open();
        awaitTask(std::move(first));
        QCOMPARE(f->store->members().size(), 1);
        QCOMPARE(f->store->error(), std::nullopt);
    }

    // Reloads of the loop never overlap, and each starts a full interval
    // after the previous one ended.
    void pollLoopPausesAfterEachReload()
    {
        const auto interval = 120ms;
        f->store->setIntervals({interval, 10s});
        f->fake.replyDelayMs = 40;
        QElapsedTimer clock;
        clock.start();
        QList<qint64> starts;
        QList<qint64> ends;
        connect(&f->server, &TestServer::requestReceived, this, [&](const RecordedRequest& r) {
            if (r.path == f->bootstrapPath())
                starts.append(clock.elapsed());
        });
        connect(f->store.get(), &BoardStore::lastSyncedAtChanged, this,
                [&] { ends.append(clock.elapsed()); });

        f->store->start();
        QTRY_VERIFY_WITH_TIMEOUT(ends.size() >= 4, 5000);
        f->store->stop();
        QCOMPARE(f->sent("POST", QStringLiteral("/api/brevant/tasks/check-merged")).size(), 1);
        for (qsizetype i = 1; i < 4; ++i)
            QVERIFY2(starts[i] - ends[i - 1] >= interval.count() - 2,
                     qPrintable(QStringLiteral("reload %1 began %2 ms after the previous ended")
                                    .arg(i)
                                    .arg(starts[i] - ends[i - 1])));
    }

    // A board that trickles in a byte at a time holds its own round and no
    // more: no second reload goes out beside it, the client's overall
    // deadline ends it with the time-out error, and the loop goes on one
    // pause later with a reload that comes in.
    void aTricklingReloadHoldsOnlyItsRound()
    {
        const auto interval = 150ms;
        const int deadlineMs = 600;
        f->client->setReplyDeadline(deadlineMs);
        f->store->setIntervals({interval, 10s});
        f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        int bootstrapsSeen = 0;
        f->server.route("GET", f->bootstrapPath(), [this, &bootstrapsSeen](const RecordedRequest& r) {
            const ScriptedReply reply = f->fake.handle(r);
            // Seconds of trickle, far past the deadline.
            return ++bootstrapsSeen == 1 ? ScriptedReply::trickle(reply.body, 50) : reply;
        });
        QElapsedTimer clock;
        clock.start();
        QList<qint64> starts;
        connect(&f->server, &TestServer::requestReceived, this, [&](const RecordedRequest& r) {
            if (r.path == f->bootstrapPath())
                starts.append(clock.elapsed());
        });
        qint64 failedAt = -1;
        connect(f->store.get(), &BoardStore::errorChanged, this, [&] {
            if (failedAt < 0 && f->store->error())
                failedAt = clock.elapsed();
        });

        f->store->start();
        QTRY_VERIFY_WITH_TIMEOUT(failedAt >= 0, 5000);
        QCOMPARE(f->store->error(),
                 std::optional<QString>(QStringLiteral("Network error: The request timed out.")));
        QVERIFY2(failedAt - starts.first() >= deadlineMs - 50,
                 qPrintable(QStringLiteral("the round ended after %1 ms").arg(failedAt - starts.first())));
        QCOMPARE(starts.size(), 1);
        QVERIFY(!f->store->isLoading());
        QVERIFY(!f->store->lastSyncedAt());

        QTRY_VERIFY_WITH_TIMEOUT(f->store->lastSyncedAt().has_value(), 5000);
        QCOMPARE(starts.size(), 2);
        QVERIFY(starts[1] - failedAt >= interval.count() - 2);
        QCOMPARE(f->store->error(), std::nullopt);
        f->store->stop();
    }

    // The board screen shown again while a round of its loop still waits for
    // the board: the new loop's first reload follows that round at once
    // rather than go out beside it, and is the one that applies.
    void startWhileARoundWaitsFollowsIt()
    {
        f->store->setIntervals({10s, 10s});
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const auto gate = f->hold("GET", f->bootstrapPath());
        f->store->start();
        QTRY_COMPARE(f->bootstraps(), 1);

        f->store->stop();
        f->fake.addTask(f->boardId, todo, QStringLiteral("Added meanwhile"));
        f->store->start();
        QVERIFY(f->store->isPollRunning());
        // Whatever the new loop sent has arrived (the held round aside).
        QVERIFY(f->settle());
        QCOMPARE(f->bootstraps(), 1);

        gate->open();
        QTRY_COMPARE(f->bootstraps(), 2);
        QTRY_COMPARE(f->store->tasks().size(), 1);
        QTRY_VERIFY(!f->store->isLoading());
        QCOMPARE(f->sent("POST", QStringLiteral("/api/brevant/tasks/check-merged")).size(), 2);
        // One loop runs on: no second chain of rounds came out of the wait.
        QVERIFY(f->settle());
        QCOMPARE(f->bootstraps(), 2);
        f->store->stop();
    }

    void stopEndsTheLoopsAndDropsLateReplies()
    {
        f->store->setIntervals({30ms, 30ms});
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        f->store->start();
        f->store->configureAutoCreate(true);
        QTRY_VERIFY(f->store->lastSyncedAt().has_value());
        const auto gate = f->hold("GET", f->bootstrapPath());
        QTRY_VERIFY(f->bootstraps() >= 2);
        f->fake.addTask(f->boardId, todo, QStringLiteral("Late"));

        f->store->stop();
        QVERIFY(!f->store->isPollRunning());
        QVERIFY(!f->store->isAutoSyncRunning());
        // Requests sent just before the stop may still be on their way:
        // count once all but the held ones have been answered.
        QVERIFY(f->settle());
        const qsizetype sentBefore = f->server.requests().size();
        const auto syncedAt = f->store->lastSyncedAt();
        gate->open();
        QVERIFY(f->settle());
        QCOMPARE(f->server.requests().size(), sentBefore);
        QVERIFY(f->store->tasks().isEmpty());
        QCOMPARE(f->store->lastSyncedAt(), syncedAt);

        // Started again: an initial reload at once.
        f->server.clearRoutes();
        f->server.clearRequests();
        f->store->start();
        QVERIFY(f->store->isLoading());
        QTRY_COMPARE(f->store->tasks().size(), 1);
        QCOMPARE(f->log().first(), QStringLiteral("POST /api/brevant/tasks/check-merged"));
        f->store->stop();
    }

    void autoSyncReloadsOnlyWhenTasksWereCreated_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("reloads");
        QTest::newRow("created 0") << ScriptedReply::json(R"({"created":0,"enabled":true})") << 0;
        QTest::newRow("no created") << ScriptedReply::json(R"({"enabled":true})") << 0;
        QTest::newRow("created null") << ScriptedReply::json(R"({"created":null})") << 0;
        QTest::newRow("refused") << FakeService::errorReply(500, QStringLiteral("no")) << 0;
        QTest::newRow("undecodable") << ScriptedReply::json(R"({"created":"2"})") << 0;
        QTest::newRow("created 2") << ScriptedReply::json(R"({"created":2,"other":[1]})") << 1;
    }
    void autoSyncReloadsOnlyWhenTasksWereCreated()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(int, reloads);
        const auto interval = 150ms;
        f->store->setIntervals({10s, interval});
        const QString sync = f->path("/pulls/sync");
        f->server.route("POST", sync, reply);
        QElapsedTimer clock;
        QList<qint64> syncs;
        int reloadsInFirstPass = -1;
        connect(&f->server, &TestServer::requestReceived, this, [&](const RecordedRequest& r) {
            if (r.path != sync)
                return;
            syncs.append(clock.elapsed());
            if (syncs.size() == 2)
                reloadsInFirstPass = f->bootstraps();
        });
        clock.start();
        f->store->configureAutoCreate(true);
        QVERIFY(f->server.waitForRequests(1));
        QCOMPARE(f->body(f->server.requests().first()), QJsonObject());
        QTRY_COMPARE_WITH_TIMEOUT(syncs.size(), 2, 2000);
        f->store->configureAutoCreate(false);
        QCOMPARE(reloadsInFirstPass, reloads);
        QCOMPARE(f->sent("POST", QStringLiteral("/api/brevant/tasks/check-merged")).size(), 0);
        QVERIFY(syncs[1] - syncs[0] >= interval.count() - 2);
        // A pass the loop still had due would have gone out by then.
        QVERIFY(pauseGoesBy(interval));
        QVERIFY(f->settle());
        QCOMPARE(syncs.size(), 2);
    }

    // Switching the sync loop off only stops its reload from applying a
    // board load that returns afterwards: a reload already past its board
    // load still takes the members, marks the time and clears the error, and
    // a board load that fails is still the board's news.
    void reloadOfAnEndedLoopFinishesItsSteps_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::newRow("members arrive after the loop ended") << false;
        QTest::newRow("board load fails after the loop ended") << true;
    }
    void reloadOfAnEndedLoopFinishesItsSteps()
    {
        QFETCH(bool, loadFails);
        f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        f->load();
        f->store->setIntervals({10s, 10s});
        f->server.route("POST", f->path("/pulls/sync"), ScriptedReply::json(R"({"created":1})"));
        const auto gate = std::make_shared<ReplyGate>();
        const QString held = loadFails ? f->bootstrapPath() : f->membersPath();
        f->server.route("GET", held, [this, gate, loadFails](const RecordedRequest& r) {
            ScriptedReply reply = loadFails
                                      ? FakeService::errorReply(500, QStringLiteral("Board unavailable"))
                                      : f->fake.handle(r);
            reply.gate = gate;
            return reply;
        });
        f->fake.addMember(f->boardId,
                          f->fake.addUser(QStringLiteral("Bo"), QStringLiteral("bo@example.org")));
        const QDateTime syncedAt = *f->store->lastSyncedAt();
        QTRY_VERIFY(QDateTime::currentDateTime() > syncedAt);

        f->store->configureAutoCreate(true);
        QTRY_COMPARE(f->sent("GET", held).size(), 2);
        f->store->configureAutoCreate(false);
        f->store->setError(QStringLiteral("earlier"));
        gate->open();
        if (loadFails) {
            QTRY_COMPARE(f->store->error(), std::optional<QString>(QStringLiteral("Board unavailable")));
            QCOMPARE(*f->store->lastSyncedAt(), syncedAt);
        } else {
            QTRY_COMPARE(f->store->members().size(), 2);
            QCOMPARE(f->store->error(), std::nullopt);
            QVERIFY(*f->store->lastSyncedAt() > syncedAt);
        }
    }

    void autoSyncRunsOneLoopAtATime()
    {
        const auto interval = 100ms;
        f->store->setIntervals({10s, interval});
        QElapsedTimer clock;
        clock.start();
        f->store->configureAutoCreate(true);
        f->store->configureAutoCreate(true);
        QTRY_VERIFY_WITH_TIMEOUT(f->sent("POST", f->path("/pulls/sync")).size() >= 5, 5000);
        f->store->stop();
        // Each call syncs at once; after that one loop sends at most one
        // request per interval, where two would send twice as many.
        const qsizetype syncs = f->sent("POST", f->path("/pulls/sync")).size();
        QVERIFY2(syncs <= clock.elapsed() / interval.count() + 2,
                 qPrintable(QStringLiteral("%1 syncs in %2 ms").arg(syncs).arg(clock.elapsed())));
    }

    // What is in flight when the store goes away lands nowhere.
    void lateRepliesLandNowhere_data() { operations(); }
    void lateRepliesLandNowhere()
    {
        QFETCH(QString, operation);
        InFlight call = sendHeld(operation);
        f->store.reset();
        call.gate->open();
        call.finish();
        QVERIFY(f->settle()); // alive under AddressSanitizer is the point
    }

    // A store stopped while a screen still holds it (a full task view left
    // open over another board): its write reloads the board after success,
    // and the store shows the board as the service holds it. A reload asked
    // for runs to its end too.
    void aStoppedStoreStillHeldTakesWhatItsWriteBrings_data() { operations(); }
    void aStoppedStoreStillHeldTakesWhatItsWriteBrings()
    {
        QFETCH(QString, operation);
        InFlight call = sendHeld(operation);
        f->store->stop();
        const qsizetype sent = f->server.requests().size();
        call.gate->open();
        call.finish();
        QVERIFY(f->settle());
        QVERIFY(!f->store->isPollRunning());
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->store->error(), std::nullopt);
        QVERIFY(!f->store->isLoading());
        // The width is saved where it shows, without a reload.
        if (operation != QStringLiteral("width"))
            QVERIFY2(f->log().mid(sent).contains(QStringLiteral("GET ") + f->bootstrapPath()),
                     qPrintable(f->log().mid(sent).join(QStringLiteral(", "))));
        const BootstrapResponse service = f->serviceBoard();
        QCOMPARE(ids(f->store->columns()), ids(service.columns));
        QCOMPARE(f->store->tasks(), service.tasks);
    }

    // A write begun before stop() whose reply arrives after the store was
    // started again lands in a running store: it reloads after success, and
    // a refused move is rolled back and shown.
    void writeSpanningARestartLandsInTheRestartedStore_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted update") << false;
        QTest::newRow("refused move") << true;
    }
    void writeSpanningARestartLandsInTheRestartedStore()
    {
        QFETCH(bool, refused);
        const QString todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        const QString done = f->fake.addColumn(f->boardId, QStringLiteral("Done"));
        const QString a = f->fake.addTask(f->boardId, todo, QStringLiteral("A"));
        f->store->start();
        QTRY_VERIFY(f->store->lastSyncedAt().has_value());
        const QList<Task> before = f->store->tasks();
        const auto gate = std::make_shared<ReplyGate>();
        f->server.route(
            "PATCH", QStringLiteral("/api/brevant/tasks"), [this, gate, refused](const RecordedRequest& r) {
                ScriptedReply reply =
                    refused ? FakeService::errorReply(409, QStringLiteral("Nope")) : f->fake.handle(r);
                reply.gate = gate;
                return reply;
            });

        const int already = int(f->server.requests().size());
        auto write =
            refused
                ? f->store->moveTask(before.first(), done, std::nullopt)
                : f->store->updateTask(a, QJsonObject{{QStringLiteral("title"), QStringLiteral("Renamed")}});
        QVERIFY(f->server.waitForRequests(already + 1));
        f->store->stop();
        f->store->start();
        QTRY_VERIFY(!f->store->isLoading());
        gate->open();
        awaitTask(std::move(write));
        QCOMPARE(f->store->pendingWrites(), 0);
        if (refused) {
            QCOMPARE(f->store->tasks(), before);
            QCOMPARE(f->store->error(), std::optional<QString>(QStringLiteral("Task reorder failed: Nope")));
        } else {
            QCOMPARE(f->store->tasks().first().title, QStringLiteral("Renamed"));
        }
        f->store->stop();
    }
};

} // namespace tst_BoardStoreRefresh

ZELVANE_GUILESS_TEST_MAIN(tst_BoardStoreRefresh::TestBoardStoreRefresh)
#include "tst_BoardStoreRefresh.moc"
