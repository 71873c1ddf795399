// The client on a bad network, against the in-memory service on loopback with
// the test server's faults: replies that never come, that trickle, and
// connections that close after the service has acted.

#include "AwaitTask.h"
#include "FakeService.h"
#include "TestServer.h"
#include "core/api/APIClient.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

struct Thing {
    QString id;
    static Thing fromJson(const JsonField& f)
    {
        JsonObjectReader o(f);
        return {o.required<QString>(u"id")};
    }
};

template <typename Task> APIError errorOf(Task task)
{
    try {
        awaitTask(std::move(task));
    } catch (const APIError& e) {
        return e;
    }
    qFatal("expected the call to fail");
}

ServerFault faultOf(const char* text)
{
    const std::optional<ServerFault> fault = ServerFault::parse(QString::fromLatin1(text));
    if (!fault)
        qFatal("not a fault: %s", text);
    return *fault;
}

} // namespace

class TestAPIClientFaults : public QObject {
    Q_OBJECT

    TestServer server;
    std::unique_ptr<FakeService> fake;
    std::unique_ptr<APIClient> client;
    QString boardId;
    QString columnId;
    QString taskId;

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen());
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
    }

    void init()
    {
        server.setFault({});
        server.clearRoutes();
        server.clearRequests();
        fake = std::make_unique<FakeService>();
        fake->install(server);
        const auto user = fake->addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        boardId = fake->addBoard(QStringLiteral("Roadmap"), user.userId);
        columnId = fake->addColumn(boardId, QStringLiteral("To Do"));
        taskId = fake->addTask(boardId, columnId, QStringLiteral("First"));
        client = std::make_unique<APIClient>();
        client->setSessionToken(user.token);
    }

    // The connection closes after the service has acted on a write and before
    // its reply: the write reached the service once, and the caller learns
    // that the connection was lost (not that it worked).
    void aWriteReachesTheServiceAtMostOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("POST a comment") << QByteArray("POST") << "/api/brevant/tasks/comments";
        QTest::newRow("PATCH a task") << QByteArray("PATCH") << "/api/brevant/tasks";
        QTest::newRow("PUT a column") << QByteArray("PUT") << "/api/brevant/columns";
        QTest::newRow("DELETE a task") << QByteArray("DELETE") << "/api/brevant/tasks";
        QTest::newRow("POST a file") << QByteArray("POST") << "/api/brevant/tasks/*/attachments";
    }
    void aWriteReachesTheServiceAtMostOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        path.replace(QLatin1Char('*'), taskId);
        server.setFault(faultOf("close writes"));

        std::optional<APIError> error;
        if (path.endsWith(QLatin1String("/attachments"))) {
            error = errorOf(client->upload<Thing>(path, u"file"_s, u"notes.txt"_s, u"text/plain"_s, "hello"));
            QCOMPARE(fake->state.task(taskId)->attachments.size(), 1);
        } else if (method == "DELETE") {
            error = errorOf(client->deleteRequest(path, {{QStringLiteral("id"), taskId}}));
            QVERIFY(!fake->state.task(taskId));
        } else if (path.endsWith(QLatin1String("/comments"))) {
            error = errorOf(
                client->sendJSON(path, method, {{u"taskId"_s, taskId}, {u"content"_s, u"Looks good"_s}}));
            QCOMPARE(fake->state.commentsOf(taskId).size(), 1);
        } else if (method == "PATCH") {
            error = errorOf(client->sendJSON(path, method, {{u"id"_s, taskId}, {u"title"_s, u"Renamed"_s}}));
            QCOMPARE(fake->state.task(taskId)->title, QStringLiteral("Renamed"));
        } else {
            error = errorOf(client->sendJSON(path, method, {{u"id"_s, columnId}, {u"name"_s, u"Later"_s}}));
            QCOMPARE(fake->state.column(columnId)->name, QStringLiteral("Later"));
        }
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, method);
        QCOMPARE(error->kind(), APIError::Kind::network);
        QCOMPARE(error->description(), QStringLiteral("Network error: Connection closed"));

        // The next write goes out as usual.
        server.setFault({});
        awaitTask(client->sendJSON(QStringLiteral("/api/brevant/columns"), "PUT",
                                   {{u"id"_s, columnId}, {u"name"_s, u"Now"_s}}));
        QCOMPARE(fake->state.column(columnId)->name, QStringLiteral("Now"));
    }

    // Qt reports its idle time-out as a cancellation; the user cancelled
    // nothing, and the text says what happened.
    void aSilentServiceTimesOut_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("read") << QByteArray("GET");
        QTest::newRow("write") << QByteArray("PUT");
    }
    void aSilentServiceTimesOut()
    {
        QFETCH(QByteArray, method);
        client->setRequestTimeout(300);
        server.setFault(faultOf("stall"));
        const APIError e = method == "GET"
                               ? errorOf(client->get<Thing>(QStringLiteral("/api/brevant/boards")))
                               : errorOf(client->sendJSON(QStringLiteral("/api/brevant/columns"), method,
                                                          {{u"id"_s, columnId}, {u"name"_s, u"Later"_s}}));
        QCOMPARE(e.kind(), APIError::Kind::network);
        QCOMPARE(e.description(), QStringLiteral("Network error: The request timed out."));
        QCOMPARE(server.requests().size(), 1);
    }

    // A reply that sends a byte now and then never trips the idle time-out;
    // a read fails at its overall deadline all the same. A write is left to
    // finish: the service has acted on it, and its reply says so.
    void aTricklingReadFailsAtItsDeadline()
    {
        constexpr int deadlineMs = 1'000;
        constexpr int byteEveryMs = 40;
        client->setRequestTimeout(500);
        client->setReadDeadline(deadlineMs);
        ServerFault trickle = faultOf("trickle");
        trickle.trickleIntervalMs = byteEveryMs;
        server.setFault(trickle);

        QElapsedTimer clock;
        clock.start();
        const APIError e = errorOf(
            client->get<Thing>(u"/api/brevant/boards/"_s + APIClient::segment(boardId) + u"/bootstrap"_s));
        QCOMPARE(e.description(), QStringLiteral("Network error: The request timed out."));
        QVERIFY2(clock.elapsed() >= deadlineMs - byteEveryMs && clock.elapsed() < 3 * deadlineMs,
                 qPrintable(QString::number(clock.elapsed())));

        trickle.trickleIntervalMs = 8; // a column's reply takes about two seconds
        server.setFault(trickle);
        clock.restart();
        const QByteArray column = awaitTask(client->sendJSON(QStringLiteral("/api/brevant/columns"), "PUT",
                                                             {{u"id"_s, columnId}, {u"name"_s, u"Later"_s}}));
        QCOMPARE(QJsonDocument::fromJson(column).object().value(u"name"_s).toString(),
                 QStringLiteral("Later"));
        QVERIFY2(clock.elapsed() > deadlineMs, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestAPIClientFaults)
#include "tst_APIClientFaults.moc"
