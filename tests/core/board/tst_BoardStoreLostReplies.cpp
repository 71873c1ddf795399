// Writes through the board store whose reply is lost: the connection closes
// after the service has acted. The write goes out once, its caller hears of
// the lost connection, and the store shows the board as the service holds it
// by the time the caller hears, so nobody repeats the change to be sure.

#include "BoardFixture.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <algorithm>

using namespace zelvane;

namespace tst_BoardStoreLostReplies {

using Write = std::function<QCoro::Task<void>(BoardStore&)>;

class TestBoardStoreLostReplies : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;
    QString todo;
    QString done;
    QString taskId;
    QString labelId;

    int writesSent() const
    {
        int count = 0;
        for (const RecordedRequest& r : f->server.requests())
            count += r.method != "GET" ? 1 : 0;
        return count;
    }

private slots:
    void init()
    {
        f = std::make_unique<BoardFixture>();
        todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        done = f->fake.addColumn(f->boardId, QStringLiteral("Done"));
        taskId = f->fake.addTask(f->boardId, todo, QStringLiteral("First"));
        labelId = f->fake.addLabel(f->boardId, QStringLiteral("Bug"), QStringLiteral("#ff0000"));
        f->load();
        f->server.clearRequests();
    }
    void cleanup() { f.reset(); }

    void theBoardShowsWhatTheServiceHolds_data()
    {
        QTest::addColumn<Write>("write");

        QTest::newRow("Add Task") << Write([this](BoardStore& s) -> QCoro::Task<void> {
            // (Built apart: GCC 12 mis-compiles braced lists in co_await expressions.)
            BoardStore::NewTask task{.title = QStringLiteral("Made once"), .columnId = todo};
            co_await s.createTask(std::move(task));
        });
        QTest::newRow("edit panel save") << Write([this](BoardStore& s) {
            return s.updateTask(taskId, {{QStringLiteral("title"), QStringLiteral("Renamed")}});
        });
        QTest::newRow("checklist tick") << Write([this](BoardStore& s) {
            return s.updateTask(taskId,
                                {{QStringLiteral("checklist"),
                                  QJsonArray{QJsonObject{{QStringLiteral("content"), QStringLiteral("Step")},
                                                         {QStringLiteral("completed"), true}}}}});
        });
        QTest::newRow("delete task") << Write([this](BoardStore& s) { return s.deleteTask(taskId); });
        QTest::newRow("reviewers") << Write(
            [this](BoardStore& s) { return s.updateReviewers(taskId, {f->userId}); });
        QTest::newRow("column sheet, new") << Write([](BoardStore& s) {
            return s.createColumn(QStringLiteral("Later"), QStringLiteral("blue"), QStringLiteral(""));
        });
        QTest::newRow("column sheet, edit") << Write([this](BoardStore& s) {
            return s.updateColumn(todo, {{QStringLiteral("name"), QStringLiteral("Next")}});
        });
        QTest::newRow("column deletion") << Write(
            [this](BoardStore& s) -> QCoro::Task<void> { co_await s.deleteColumn(done, std::nullopt); });
        QTest::newRow("label") << Write(
            [](BoardStore& s) { return s.createLabel(QStringLiteral("Ops"), QStringLiteral("#00ff00")); });
        QTest::newRow("label deletion") << Write([this](BoardStore& s) { return s.deleteLabel(labelId); });
    }
    void theBoardShowsWhatTheServiceHolds()
    {
        QFETCH(Write, write);
        f->server.setFault(*ServerFault::parse(QStringLiteral("close writes")));

        const APIError error = errorOf(write(*f->store));
        QCOMPARE(error.description(), QStringLiteral("Network error: Connection closed"));
        QCOMPARE(writesSent(), 1);
        QCOMPARE(f->store->pendingWrites(), 0);
        const BootstrapResponse service = f->serviceBoard();
        QCOMPARE(f->store->tasks(), service.tasks);
        QCOMPARE(f->store->columns().size(), service.columns.size());
        for (const Column& column : service.columns)
            QVERIFY(f->store->columns().contains(column));
        QCOMPARE(f->store->labels(), service.labels);
        // The service's change shows, once.
        const qsizetype made =
            std::count_if(f->store->tasks().cbegin(), f->store->tasks().cend(),
                          [](const Task& t) { return t.title == QStringLiteral("Made once"); });
        QCOMPARE(made, QTest::currentDataTag() == QByteArray("Add Task") ? 1 : 0);
        // A lost reply is the write's own error, not the board's.
        QCOMPARE(f->store->error(), std::nullopt);
    }

    // A write whose reply trickles ends at the client's deadline as a lost
    // reply does: the store stops saving, so the reloads it held back go on,
    // and the board shows what the service holds, a teammate's change too.
    void aTricklingWriteEndsAtItsDeadline()
    {
        constexpr int deadlineMs = 600;
        f->client->setReplyDeadline(deadlineMs);
        ServerFault trickle = *ServerFault::parse(QStringLiteral("trickle writes"));
        trickle.trickleIntervalMs = 50; // the task's reply would take many seconds
        f->server.setFault(trickle);
        f->fake.addTask(f->boardId, todo, QStringLiteral("A teammate's"));

        QElapsedTimer clock;
        clock.start();
        const APIError error =
            errorOf(f->store->updateTask(taskId, {{QStringLiteral("title"), QStringLiteral("Renamed")}}));
        QCOMPARE(error.description(), QStringLiteral("Network error: The request timed out."));
        QVERIFY2(clock.elapsed() < 4 * deadlineMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->store->tasks(), f->serviceBoard().tasks);
        QCOMPARE(f->store->tasks().size(), 2);
    }

    // A write the service refused changed nothing there: nothing to reload.
    void aRefusedWriteDoesNotReload()
    {
        f->server.route("POST", QStringLiteral("/api/brevant/tasks"),
                        FakeService::errorReply(403, QStringLiteral("Owners only")));
        const APIError error =
            errorOf(f->store->createTask({.title = QStringLiteral("T"), .columnId = todo}));
        QCOMPARE(error.description(), QStringLiteral("Owners only"));
        QCOMPARE(f->bootstraps(), 0);
    }
};

} // namespace tst_BoardStoreLostReplies

ZELVANE_GUILESS_TEST_MAIN(tst_BoardStoreLostReplies::TestBoardStoreLostReplies)
#include "tst_BoardStoreLostReplies.moc"
