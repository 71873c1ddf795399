// The client on a bad network and a misbehaving service, against the
// in-memory service on loopback with the test server's faults: replies that
// never come, that trickle or never end, connections that close after the
// service has acted, and redirects.

#include "AwaitTask.h"
#include "FakeService.h"
#include "GzipBomb.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <zlib.h>

using namespace zelvane;

namespace tst_APIClientFaults {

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

// A gzip body that unpacks to `size` zero bytes, made a piece at a time.
QByteArray gzipOfZeros(qsizetype size)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    const QByteArray zeros(64 * 1024, '\0');
    QByteArray out;
    char buffer[16 * 1024];
    for (qsizetype left = size; left >= 0; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(std::min(left, zeros.size()));
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return out;
}

// A gzip body of `size` bytes of little variety: it unpacks to a few times
// its size, well within what Qt unpacks without complaint.
QByteArray gzipOfFewLetters(qsizetype size)
{
    QByteArray plain(size, Qt::Uninitialized);
    quint32 seed = 1;
    for (char& c : plain) {
        seed = seed * 1664525u + 1013904223u;
        c = char('a' + (seed >> 28));
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    QByteArray out(qsizetype(deflateBound(&stream, uLong(size))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    out.truncate(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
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
            error = errorOf(client->upload<Thing>(path, QStringLiteral("file"), QStringLiteral("notes.txt"),
                                                  QStringLiteral("text/plain"), "hello"));
            QCOMPARE(fake->state.task(taskId)->attachments.size(), 1);
        } else if (method == "DELETE") {
            error = errorOf(client->deleteRequest(path, {{QStringLiteral("id"), taskId}}));
            QVERIFY(!fake->state.task(taskId));
        } else if (path.endsWith(QLatin1String("/comments"))) {
            error = errorOf(client->sendJSON(path, method,
                                             {{QStringLiteral("taskId"), taskId},
                                              {QStringLiteral("content"), QStringLiteral("Looks good")}}));
            QCOMPARE(fake->state.commentsOf(taskId).size(), 1);
        } else if (method == "PATCH") {
            error = errorOf(client->sendJSON(
                path, method,
                {{QStringLiteral("id"), taskId}, {QStringLiteral("title"), QStringLiteral("Renamed")}}));
            QCOMPARE(fake->state.task(taskId)->title, QStringLiteral("Renamed"));
        } else {
            error = errorOf(client->sendJSON(
                path, method,
                {{QStringLiteral("id"), columnId}, {QStringLiteral("name"), QStringLiteral("Later")}}));
            QCOMPARE(fake->state.column(columnId)->name, QStringLiteral("Later"));
        }
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, method);
        QCOMPARE(error->kind(), APIError::Kind::network);
        QCOMPARE(error->description(), QStringLiteral("Network error: Connection closed"));

        // The next write goes out as usual.
        server.setFault({});
        awaitTask(client->sendJSON(
            QStringLiteral("/api/brevant/columns"), "PUT",
            {{QStringLiteral("id"), columnId}, {QStringLiteral("name"), QStringLiteral("Now")}}));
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
        const APIError e =
            method == "GET" ? errorOf(client->get<Thing>(QStringLiteral("/api/brevant/boards")))
                            : errorOf(client->sendJSON(QStringLiteral("/api/brevant/columns"), method,
                                                       {{QStringLiteral("id"), columnId},
                                                        {QStringLiteral("name"), QStringLiteral("Later")}}));
        QCOMPARE(e.kind(), APIError::Kind::network);
        QCOMPARE(e.description(), QStringLiteral("Network error: The request timed out."));
        QCOMPARE(server.requests().size(), 1);
    }

    // A reply that sends a byte now and then never trips the idle time-out;
    // it fails at its overall deadline all the same. A write too: a write
    // still "saving" holds the board's reloads back; the service may have
    // acted, and its caller loads what the service holds.
    void aTricklingReplyFailsAtItsDeadline_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("read") << QByteArray("GET");
        QTest::newRow("write") << QByteArray("PUT");
    }
    void aTricklingReplyFailsAtItsDeadline()
    {
        QFETCH(QByteArray, method);
        constexpr int deadlineMs = 1'000;
        constexpr int byteEveryMs = 40; // each reply takes seconds
        client->setRequestTimeout(500);
        client->setReplyDeadline(deadlineMs);
        ServerFault trickle = faultOf("trickle");
        trickle.trickleIntervalMs = byteEveryMs;
        server.setFault(trickle);

        QElapsedTimer clock;
        clock.start();
        const APIError e =
            method == "GET"
                ? errorOf(client->get<Thing>(QStringLiteral("/api/brevant/boards/") +
                                             APIClient::segment(boardId) + QStringLiteral("/bootstrap")))
                : errorOf(client->sendJSON(
                      QStringLiteral("/api/brevant/columns"), method,
                      {{QStringLiteral("id"), columnId}, {QStringLiteral("name"), QStringLiteral("Later")}}));
        QCOMPARE(e.description(), QStringLiteral("Network error: The request timed out."));
        QVERIFY2(clock.elapsed() >= deadlineMs - byteEveryMs && clock.elapsed() < 3 * deadlineMs,
                 qPrintable(QString::number(clock.elapsed())));
        if (method == "PUT")
            QCOMPARE(fake->state.column(columnId)->name, QStringLiteral("Later"));
    }

    // A reply larger than the limit is refused with words that say so,
    // whether it says its length up front or never ends, and the client goes
    // on; a write's service has acted all the same.
    void aReplyPastTheLimitIsRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("expected");
        const QString tooLarge =
            QStringLiteral("Unexpected response: the reply is larger than 1 MB, so it was not read");
        QTest::newRow("endless read") << QStringLiteral("endless reads") << QByteArray("GET") << tooLarge;
        QTest::newRow("endless write") << QStringLiteral("endless writes") << QByteArray("PUT") << tooLarge;
        QTest::newRow("says its length") << QString() << QByteArray("GET") << tooLarge;
        QTest::newRow("error page") << QString() << QByteArray("DELETE")
                                    << QStringLiteral(
                                           "The server returned an unexpected response (500): the reply is "
                                           "larger than 1 MB, so it was not read.");
    }
    void aReplyPastTheLimitIsRefused()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, method);
        QFETCH(QString, expected);
        constexpr qsizetype limit = 1024 * 1024;
        client->setMaxReplyBytes(limit);
        if (!fault.isEmpty())
            server.setFault(*ServerFault::parse(fault));
        const QByteArray pastTheLimit = '"' + QByteArray(limit - 1, 'x') + '"';
        server.route("GET", QStringLiteral("/api/large"), ScriptedReply::json(pastTheLimit));
        server.route("DELETE", QStringLiteral("/api/large"), ScriptedReply::json(pastTheLimit, 500));

        APIError e = APIError::unauthorized();
        if (method == "PUT")
            e = errorOf(client->sendJSON(
                QStringLiteral("/api/brevant/columns"), method,
                {{QStringLiteral("id"), columnId}, {QStringLiteral("name"), QStringLiteral("Later")}}));
        else if (method == "DELETE")
            e = errorOf(client->deleteRequest(QStringLiteral("/api/large")));
        else
            e = errorOf(client->get<Thing>(fault.isEmpty() ? QStringLiteral("/api/large")
                                                           : QStringLiteral("/api/brevant/boards")));
        QCOMPARE(e.description(), expected);
        if (method == "PUT")
            QCOMPARE(fake->state.column(columnId)->name, QStringLiteral("Later"));

        // A reply of the limit is read.
        server.setFault({});
        server.route("GET", QStringLiteral("/api/limit"),
                     ScriptedReply::json('"' + QByteArray(limit - 2, 'x') + '"'));
        QCOMPARE(awaitTask(client->get<QString>(QStringLiteral("/api/limit"))).size(), limit - 2);
    }

    // A write never follows a redirect: the service's 3xx is the write's
    // failure, with its status, and nothing goes to the address it names.
    // (Followed as a GET, a comment was lost while its post read as done; a
    // 307 read "Connection closed" though the service had answered.) Reads
    // still follow a redirect within the service.
    void aWriteNeverFollowsARedirect_data()
    {
        QTest::addColumn<int>("status");
        for (const int status : {301, 302, 303, 307, 308})
            QTest::newRow(QByteArray::number(status).constData()) << status;
    }
    void aWriteNeverFollowsARedirect()
    {
        QFETCH(int, status);
        server.setFault(*ServerFault::parse(QStringLiteral("redirect writes ") + QString::number(status)));

        const APIError e = errorOf(client->sendJSON(
            QStringLiteral("/api/brevant/tasks/comments"), "POST",
            {{QStringLiteral("taskId"), taskId}, {QStringLiteral("content"), QStringLiteral("Looks good")}}));
        QCOMPARE(e.kind(), APIError::Kind::server);
        QCOMPARE(e.status(), status);
        QCOMPARE(e.description(),
                 QStringLiteral("The service answered with a redirect (%1) instead of taking the change; a "
                                "change is never sent on to another address.")
                     .arg(status));
        QVERIFY(fake->state.commentsOf(taskId).isEmpty());
        QCOMPARE(server.requests().size(), 1);

        server.setFault(*ServerFault::parse(QStringLiteral("redirect reads ") + QString::number(status)));
        QCOMPARE(awaitTask(client->fetchSession()).user->email,
                 std::optional<QString>(QStringLiteral("ada@example.org")));
        const QString redirected = QLatin1String(redirectedPrefix);
        QCOMPARE(server.requestsTo(redirected + QStringLiteral("/api/auth/session")).size(), 1);
        QVERIFY(server.requestsTo(redirected + QStringLiteral("/api/brevant/tasks/comments")).isEmpty());
    }

    // A compressed body that unpacks without end (10 MB to 10 GB) is refused
    // at once with words that say so, not after the idle time-out; one that
    // Qt unpacks is held to the limit as it unpacks.
    void aCompressedBombIsRefusedAtOnce_data()
    {
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Qt gives up")
            << APIClient::maxReplyBytes
            << QStringLiteral("Unexpected response: the compressed reply could not be unpacked");
        QTest::newRow("past the limit")
            << qsizetype(1024 * 1024)
            << QStringLiteral("Unexpected response: the reply is larger than 1 MB, so it was not read");
    }
    void aCompressedBombIsRefusedAtOnce()
    {
        QFETCH(qsizetype, limit);
        QFETCH(QString, expected);
        client->setMaxReplyBytes(limit);
        ScriptedReply bomb = ScriptedReply::json(limit == APIClient::maxReplyBytes
                                                     ? endlessGzipOfZeros(10LL * 1024 * 1024 * 1024)
                                                     : gzipOfFewLetters(16 * 1024 * 1024));
        bomb.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
        server.route("GET", QStringLiteral("/api/bomb"), bomb);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(errorOf(client->get<Thing>(QStringLiteral("/api/bomb"))).description(), expected);
        QVERIFY2(clock.elapsed() < 10'000, qPrintable(QString::number(clock.elapsed())));
        // The client goes on.
        QCOMPARE(awaitTask(client->fetchSession()).user->email,
                 std::optional<QString>(QStringLiteral("ada@example.org")));
    }

    // A chain of redirects within the service is followed for five hops and
    // no further, whatever it is that Qt would allow.
    void aRedirectChainEndsAfterFiveHops_data()
    {
        QTest::addColumn<int>("hops");
        QTest::newRow("five") << 5;
        QTest::newRow("six") << 6;
        QTest::newRow("thirty") << 30;
    }
    void aRedirectChainEndsAfterFiveHops()
    {
        QFETCH(int, hops);
        for (int hop = 0; hop < hops; ++hop) {
            ScriptedReply next = ScriptedReply::empty(307);
            next.headers.append(
                std::pair<QByteArray, QByteArray>("Location", "/api/hop/" + QByteArray::number(hop + 1)));
            server.route("GET", QStringLiteral("/api/hop/%1").arg(hop), next);
        }
        server.route("GET", QStringLiteral("/api/hop/%1").arg(hops), ScriptedReply::json(R"({"id":"end"})"));

        if (hops <= APIClient::maxRedirects) {
            QCOMPARE(awaitTask(client->get<Thing>(QStringLiteral("/api/hop/0"))).id, QStringLiteral("end"));
        } else {
            QCOMPARE(errorOf(client->get<Thing>(QStringLiteral("/api/hop/0"))).description(),
                     QStringLiteral("The service redirected the request too many times (307)."));
        }
        // (Qt may ask a hop twice over a connection the server closed.)
        const int reached = std::min(hops, APIClient::maxRedirects);
        QVERIFY(!server.requestsTo(QStringLiteral("/api/hop/%1").arg(reached)).isEmpty());
        QVERIFY(server.requestsTo(QStringLiteral("/api/hop/%1").arg(reached + 1)).isEmpty());
    }

    // What the service answered, in words that say so: a redirect the client
    // does not follow is no network failure, and a body that unpacks out of
    // all proportion is no empty reply.
    void wordsSayWhatHappened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("redirect loop")
            << QStringLiteral("/api/loop") << 307
            << QStringLiteral("The service redirected the request too many times (307).");
        QTest::newRow("compressed bomb")
            << QStringLiteral("/api/bomb") << 0
            << QStringLiteral("Unexpected response: the compressed reply could not be unpacked");
    }
    void wordsSayWhatHappened()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, expected);
        ScriptedReply loop = ScriptedReply::empty(307);
        loop.headers.append(std::pair<QByteArray, QByteArray>("Location", "/api/loop"));
        server.route("GET", QStringLiteral("/api/loop"), loop);
        if (path == QStringLiteral("/api/bomb")) {
            ScriptedReply bomb = ScriptedReply::json(gzipOfZeros(64 * 1024 * 1024));
            bomb.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
            server.route("GET", path, bomb);
        }

        const APIError e = errorOf(client->get<Thing>(path));
        QCOMPARE(e.kind(), status ? APIError::Kind::server : APIError::Kind::decoding);
        QCOMPARE(e.status(), status);
        QCOMPARE(e.description(), expected);
    }
};

} // namespace tst_APIClientFaults

ZELVANE_GUILESS_TEST_MAIN(tst_APIClientFaults::TestAPIClientFaults)
#include "tst_APIClientFaults.moc"
