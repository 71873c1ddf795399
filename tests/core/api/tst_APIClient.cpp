/*
 * Runs the API client against a scripted HTTP server held by the fixture and checks both what the
 * client sends and what it makes of the replies. A typical test scripts a reply for a method and
 * path, awaits a client call to its end, then inspects the decoded value, the thrown APIError or
 * the request the server recorded. The functions ending in _data supply the rows for the function
 * of the same name, which fetches them by column name. The server is started once and shared,
 * while its routes, its recorded requests and the client are renewed before each function and row,
 * so a token, callback or time-out set by one does not reach the next.
 */
#include "AwaitTask.h"
#include "EventQueue.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTest>

using namespace zelvane;

namespace tst_APIClient {

namespace {

// The reply type most calls here decode. Its id is required and must be text, so a missing or
// numeric id becomes a decoding error, while extra members such as "message" or "pad" are ignored.
// Several tests rely on both.
struct Thing {
    QString id;
    static Thing fromJson(const JsonField& f)
    {
        JsonObjectReader o(f);
        return {o.required<QString>(u"id")};
    }
};

// The error a task fails with; fails the test when it succeeds.
template <typename Task> APIError errorOf(Task task)
{
    try {
        // The result is dropped. Only an APIError is caught below, so an exception of another type
        // leaves this helper and is not mistaken for the expected failure.
        awaitTask(std::move(task));
    } catch (const APIError& e) {
        return e;
    }
    // QVERIFY and QFAIL leave with a plain return, which a function with a result cannot use.
    // qFatal ends the whole program instead and does not return, so no value is needed here.
    qFatal("expected the call to fail");
}

// Sets the base address variable for one scope. The destructor removes the variable and does not
// restore an earlier value. The object needs a name: an unnamed temporary would be destroyed at
// the end of its own statement, before the client is constructed.
class EnvBase {
public:
    explicit EnvBase(const QByteArray& value) { qputenv("ZELVANE_BASE_URL", value); }
    ~EnvBase() { qunsetenv("ZELVANE_BASE_URL"); }
};

} // namespace

// The client is declared after the server, so it is destroyed first and a client still holding
// connections does not outlive the server.
class TestAPIClient : public QObject {
    Q_OBJECT

    TestServer server;
    // Replaced by init before each function and row. Route handlers reach it through this when
    // they change the token in the middle of a request.
    std::unique_ptr<APIClient> client;

    std::unique_ptr<APIClient> makeClient(const QByteArray& base)
    {
        // The variable is gone again once this function returns, so the client has to take its
        // address from it during construction.
        EnvBase env(base);
        return std::make_unique<APIClient>();
    }

private slots:
    // Qt Test runs this once, before the other functions, and runs none of them if it fails.
    void initTestCase() { QVERIFY(server.listen()); }

    // Qt Test calls this before each test function and again for each data row. Route handlers and
    // the unauthorized callback may hold references to locals of the function that set them, so
    // clearing the routes and replacing the client also keeps those references from being used
    // after that function has returned.
    void init()
    {
        server.clearRoutes();
        server.clearRequests();
        client = makeClient(server.baseUrl().toString().toUtf8());
    }

    // The rows fix the rule for an address from the environment: https is accepted, plain http
    // only for a loopback host, and anything else gives way to the built-in address without an
    // error.
    void baseAddressFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        const QString builtIn = APIClient::builtInBaseURL();
        // A default QByteArray is null, and the test function reads that as "leave the variable
        // unset".
        QTest::newRow("unset") << QByteArray() << builtIn;
        QTest::newRow("https") << QByteArray("https://boards.example.org/app")
                               << "https://boards.example.org/app";
        QTest::newRow("http localhost") << QByteArray("http://localhost:8080") << "http://localhost:8080";
        QTest::newRow("http 127.x") << QByteArray("http://127.3.4.5:9") << "http://127.3.4.5:9";
        QTest::newRow("http ::1") << QByteArray("http://[::1]:9") << "http://[::1]:9";
        QTest::newRow("http remote falls back") << QByteArray("http://boards.example.org") << builtIn;
        // A private address is still another machine, so plain http to it is refused like any
        // remote host.
        QTest::newRow("http private range falls back") << QByteArray("http://10.0.0.1") << builtIn;
        QTest::newRow("other scheme") << QByteArray("ftp://127.0.0.1") << builtIn;
        QTest::newRow("not an address") << QByteArray("::not a url") << builtIn;
    }
    void baseAddressFromEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        std::unique_ptr<APIClient> c;
        // makeClient goes through qputenv, so the null row removes the variable and constructs the
        // client directly.
        if (value.isNull()) {
            qunsetenv("ZELVANE_BASE_URL");
            c = std::make_unique<APIClient>();
        } else {
            c = makeClient(value);
        }
        QCOMPARE(c->baseURL().toString(), expected);
    }

    void urlJoining_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash + slash") << QByteArray("https://h.example/") << "/api/x"
                                       << "https://h.example/api/x";
        QTest::newRow("slash + none") << QByteArray("https://h.example/") << "api/x"
                                      << "https://h.example/api/x";
        QTest::newRow("double slash") << QByteArray("https://h.example//") << "/api/x"
                                      << "https://h.example/api/x";
        QTest::newRow("none + none") << QByteArray("https://h.example") << "api/x"
                                     << "https://h.example/api/x";
        QTest::newRow("prefix") << QByteArray("https://h.example/v2/") << "/api/x"
                                << "https://h.example/v2/api/x";
        // segment has to escape an id so that it stays a single path segment: "a/b?c#d%e" becomes
        // "a%2Fb%3Fc%23d%25e". Unescaped, the slash would split the segment, "?" would start a
        // query and "#" a fragment. The joined URL must then keep these escapes without encoding
        // their percent signs a second time.
        QTest::newRow("encoded segment")
            << QByteArray("https://h.example")
            << QStringLiteral("/api/brevant/boards/") + APIClient::segment(QStringLiteral("a/b?c#d%e")) +
                   QStringLiteral("/bootstrap")
            << QStringLiteral("https://h.example/api/brevant/boards/a%2Fb%3Fc%23d%25e/bootstrap");
    }
    void urlJoining()
    {
        QFETCH(QByteArray, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // FullyEncoded compares the URL with its percent escapes in place. The default text form
        // of QUrl may decode some of them and hide a difference.
        QCOMPARE(makeClient(base)->url(path).toString(QUrl::FullyEncoded), expected);
    }

    // All four combinations are tried because the headers depend on separate things: Authorization
    // and Cookie on the token, Content-Type on the body.
    void headers_data()
    {
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("no token, GET") << false << false;
        QTest::newRow("no token, JSON") << false << true;
        QTest::newRow("token, GET") << true << false;
        QTest::newRow("token, JSON") << true << true;
    }
    void headers()
    {
        QFETCH(bool, withToken);
        QFETCH(bool, withBody);
        // Both methods are scripted, though a row uses only one of them: POST with a body, GET
        // without.
        server.route("GET", QStringLiteral("/api/x"), ScriptedReply::json(R"({"id":"1"})"));
        server.route("POST", QStringLiteral("/api/x"), ScriptedReply::json(R"({"id":"1"})"));
        if (withToken)
            client->setSessionToken(QStringLiteral("tok"));
        if (withBody)
            awaitTask(
                client->sendJSON(QStringLiteral("/api/x"), "POST", QJsonObject{{QStringLiteral("a"), 1}}));
        else
            awaitTask(client->get<Thing>(QStringLiteral("/api/x")));
        const RecordedRequest r = server.requests().last();
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("User-Agent"), QByteArray("Zelvane-macOS/1.0"));
        // Counting the headers shows more than reading a value would: a header sent twice fails,
        // and so does one sent empty where none belongs.
        QCOMPARE(r.headerCount("Authorization"), withToken ? 1 : 0);
        QCOMPARE(r.headerCount("Cookie"), withToken ? 1 : 0);
        QCOMPARE(r.headerCount("Content-Type"), withBody ? 1 : 0);
        if (withToken) {
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
            // The same token goes out under two cookie names. By default NextAuth uses the
            // __Secure- name on https and the plain one on http, so either kind of service finds
            // it.
            QCOMPARE(r.header("Cookie"),
                     QByteArray("next-auth.session-token=tok; __Secure-next-auth.session-token=tok"));
        }
        if (withBody)
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    }

    void emptyBodyAndQuery()
    {
        server.route("PUT", QStringLiteral("/api/x"), ScriptedReply::empty(204));
        server.route("GET", QStringLiteral("/api/q"), ScriptedReply::json(R"({"id":"1"})"));
        // An empty object is still a body and has to arrive as the two bytes "{}", not as nothing.
        awaitTask(client->sendJSON(QStringLiteral("/api/x"), "PUT", QJsonObject{}));
        QCOMPARE(server.requests().last().body, QByteArray("{}"));

        awaitTask(client->get<Thing>(QStringLiteral("/api/q")));
        QVERIFY(server.requests().last().rawQuery.isEmpty());
        // An empty query would also result from a target ending in a bare "?", so the target
        // itself is checked for one.
        QVERIFY(!server.requests().last().target.contains('?'));

        // The value is full of characters that mean something in a query. An unescaped "&" or "="
        // would break it into other pairs, and the é has to survive as UTF-8.
        awaitTask(client->get<Thing>(QStringLiteral("/api/q"),
                                     {{QStringLiteral("taskId"), QStringLiteral("a+b c&d=e/é")},
                                      {QStringLiteral("x"), QStringLiteral("1")}}));
        const RecordedRequest r = server.requests().last();
        QCOMPARE(r.queryValue(QStringLiteral("taskId")), QStringLiteral("a+b c&d=e/é"));
        QCOMPARE(r.queryValue(QStringLiteral("x")), QStringLiteral("1"));
        // Form decoding reads "+" as a space, so the client may send none: the plus in "a+b" has
        // to travel as %2B and the space as %20.
        QVERIFY(!r.rawQuery.contains('+'));
    }

    // The statuses sit on both sides of the success range: 200 and 299 succeed, 199 and 300 do
    // not.
    void statusMapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("description");
        // A 1xx reply carries no body in HTTP, so its text is the fallback.
        QTest::newRow("199") << 199 << false << "The server returned an unexpected response (199).";
        // The empty description is not compared, since a successful row checks only the decoded
        // id.
        QTest::newRow("200") << 200 << true << QString();
        QTest::newRow("299") << 299 << true << QString();
        QTest::newRow("300") << 300 << false << "nope";
        QTest::newRow("404") << 404 << false << "nope";
        // 407 is HTTP's status for proxy authentication. It has to end like other refusals, with
        // its status and the message from the body kept.
        QTest::newRow("407") << 407 << false << "nope";
        QTest::newRow("500") << 500 << false << "nope";
    }
    void statusMapping()
    {
        QFETCH(int, status);
        QFETCH(bool, succeeds);
        QFETCH(QString, description);
        // One body serves both outcomes: a success decodes "id", a failure takes its description
        // from "message".
        server.route("GET", QStringLiteral("/api/s"),
                     ScriptedReply::json(R"({"id":"1","message":"nope"})", status));
        if (succeeds) {
            QCOMPARE(awaitTask(client->get<Thing>(QStringLiteral("/api/s"))).id, QStringLiteral("1"));
        } else {
            const APIError e = errorOf(client->get<Thing>(QStringLiteral("/api/s")));
            QCOMPARE(e.kind(), APIError::Kind::server);
            QCOMPARE(e.status(), status);
            QCOMPARE(e.description(), description);
        }
    }

    // The description is the first text found, "message" before "error". When the body offers
    // neither, a built-in sentence with the status stands in.
    void errorMessages_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("code");
        QTest::newRow("message wins")
            << ScriptedReply::json(R"({"message":"m","error":"e","code":"C1"})", 400) << "m"
            << "C1";
        // A message that is not text is skipped, not turned into "5", so the search goes on to
        // "error".
        QTest::newRow("numeric message, text error")
            << ScriptedReply::json(R"({"message":5,"error":"e"})", 400) << "e" << QString();
        // The code follows the same rule: a number is dropped, and the error carries no code.
        QTest::newRow("numeric code ignored")
            << ScriptedReply::json(R"({"error":"e","code":7})", 409) << "e" << QString();
        QTest::newRow("html 502") << ScriptedReply::text("<html>Bad gateway</html>", "text/html", 502)
                                  << "The server returned an unexpected response (502)." << QString();
        // A list holding the word "message" is valid JSON but not an object with such a member, so
        // the fallback applies.
        QTest::newRow("json list") << ScriptedReply::json(R"(["message"])", 500)
                                   << "The server returned an unexpected response (500)." << QString();
        QTest::newRow("empty") << ScriptedReply::empty(503)
                               << "The server returned an unexpected response (503)." << QString();
    }
    void errorMessages()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, description);
        QFETCH(QString, code);
        server.route("DELETE", QStringLiteral("/api/e"), reply);
        const APIError e = errorOf(client->deleteRequest(QStringLiteral("/api/e")));
        QCOMPARE(e.kind(), APIError::Kind::server);
        QCOMPARE(e.description(), description);
        // An absent code is compared as empty text, so the rows that expect none give a plain
        // QString().
        QCOMPARE(e.code().value_or(QString()), code);
    }

    // A 401 ends the session only if the request carried a token, that token is still the current
    // one, and the path is the board API or the session check. In the other rows it is an ordinary
    // server error and the callback stays silent.
    void unauthorizedRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<bool>("tokenChangedMeanwhile");
        QTest::addColumn<bool>("expires");
        QTest::newRow("board api with token") << "/api/brevant/boards" << true << false << true;
        QTest::newRow("board api without token") << "/api/brevant/boards" << false << false << false;
        QTest::newRow("session with token") << "/api/auth/session" << true << false << true;
        QTest::newRow("profile with token") << "/api/user/profile" << true << false << false;
        QTest::newRow("uploads with token") << "/api/uploads" << true << false << false;
        QTest::newRow("token cleared meanwhile") << "/api/brevant/boards" << true << true << false;
    }
    void unauthorizedRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, withToken);
        QFETCH(bool, tokenChangedMeanwhile);
        QFETCH(bool, expires);
        int calls = 0;
        client->setOnUnauthorized([&] { ++calls; });
        if (withToken)
            client->setSessionToken(QStringLiteral("t1"));
        server.route("GET", path, [&](const RecordedRequest&) {
            // This runs while the client waits for its reply, so the token changes after the
            // request was sent and before the 401 arrives.
            if (tokenChangedMeanwhile)
                client->setSessionToken(std::nullopt);
            return ScriptedReply::json(R"({"error":"Unauthorized"})", 401);
        });
        const APIError e = errorOf(client->get<Thing>(path));
        QCOMPARE(calls, expires ? 1 : 0);
        QCOMPARE(e.kind(), expires ? APIError::Kind::unauthorized : APIError::Kind::server);
        // An expired session gets a fixed sentence in place of the service's own text. The other
        // rows keep the "error" text from the body.
        QCOMPARE(e.description(), expires ? QStringLiteral("Your session has expired. Please sign in again.")
                                          : QStringLiteral("Unauthorized"));
    }

    void lateUnauthorizedOfAnEarlierSession()
    {
        int calls = 0;
        client->setOnUnauthorized([&] { ++calls; });
        client->setSessionToken(QStringLiteral("old"));
        server.route("GET", QStringLiteral("/api/brevant/boards"), [&](const RecordedRequest&) {
            // The request left with "old", but by the time its 401 arrives "new" is in force.
            // Checking merely that some token is set would not be enough: the late answer would
            // end a session it says nothing about.
            client->setSessionToken(QStringLiteral("new"));
            return ScriptedReply::json(R"({"error":"Unauthorized"})", 401);
        });
        QCOMPARE(errorOf(client->get<Thing>(QStringLiteral("/api/brevant/boards"))).kind(),
                 APIError::Kind::server);
        QCOMPARE(calls, 0);
    }

    void noContent()
    {
        server.route("GET", QStringLiteral("/api/n"), ScriptedReply::empty(204));
        server.route("DELETE", QStringLiteral("/api/n"), ScriptedReply::empty(204));
        server.route("POST", QStringLiteral("/api/n"), ScriptedReply::empty(204));
        // An empty 204 is a failure only where a value has to be decoded. The delete below
        // succeeds with it, and sendJSON yields an empty result.
        QCOMPARE(errorOf(client->get<Thing>(QStringLiteral("/api/n"))).kind(), APIError::Kind::decoding);
        awaitTask(client->deleteRequest(QStringLiteral("/api/n")));
        QVERIFY(awaitTask(client->sendJSON(QStringLiteral("/api/n"), "POST", {})).isEmpty());
    }

    void decodingErrorNamesThePath()
    {
        server.route("GET", QStringLiteral("/api/d"), ScriptedReply::json(R"({"id":12})"));
        const APIError e = errorOf(client->get<Thing>(QStringLiteral("/api/d")));
        QCOMPARE(e.kind(), APIError::Kind::decoding);
        // The description names the member that failed, then the expected and the found type, so a
        // mismatch can be traced to its place in the reply.
        QCOMPARE(e.description(), QStringLiteral("Unexpected response: id: expected a text, found a number"));
    }

    // Large replies are decoded on a worker thread: same results, same errors;
    // from a few megabytes on, they are read into large pages too.
    void largeReplies_data()
    {
        QTest::addColumn<qsizetype>("size");
        // The threshold is used as the size of the padding alone. The JSON around it puts the
        // whole body a little above the threshold.
        QTest::newRow("decoded on a worker") << qsizetype(APIClient::offThreadDecodeBytes);
        // This is 5 * 1048576 + 77 = 5242957 bytes of padding, which is not a multiple of 4096.
        QTest::newRow("read into large pages") << qsizetype(5 * 1024 * 1024 + 77);
    }
    void largeReplies()
    {
        QFETCH(qsizetype, size);
        const QByteArray padding(size, 'x');
        server.route("GET", QStringLiteral("/api/big"),
                     ScriptedReply::json(R"({"id":"big","pad":")" + padding + R"("})"));
        // Here the wrong id comes after the padding, so the error appears only if the reply is
        // read and parsed to its end.
        server.route("GET", QStringLiteral("/api/bigbad"),
                     ScriptedReply::json(R"({"pad":")" + padding + R"(","id":false})"));
        QCOMPARE(awaitTask(client->get<Thing>(QStringLiteral("/api/big"))).id, QStringLiteral("big"));
        const APIError e = errorOf(client->get<Thing>(QStringLiteral("/api/bigbad")));
        QCOMPARE(e.kind(), APIError::Kind::decoding);
        QCOMPARE(e.description(),
                 QStringLiteral("Unexpected response: id: expected a text, found a boolean"));
    }

    // A compressed reply unpacks as it is read, past what Qt says is there:
    // a large one is read whole, its last member too.
    void largeCompressedReply()
    {
        QByteArray padding;
        // The padding is a run of changing numbers, "0 7919 15838 " and so on, which packs far
        // less well than one repeated letter. It grows to at least four times the size at which
        // decoding moves to a worker.
        for (int i = 0; padding.size() < 4 * APIClient::offThreadDecodeBytes; ++i)
            padding += QByteArray::number(i * 7919) + ' ';
        // The id comes last, so a reply cut short anywhere loses it and cannot decode.
        const QByteArray body = "{\"pad\":\"" + padding + "\",\"id\":\"last\"}";
        // A zlib stream: qCompress's without the length it puts first.
        ScriptedReply reply = ScriptedReply::json(qCompress(body).mid(4));
        // In HTTP, "deflate" names the zlib format, so the stream cut out above matches this
        // header.
        reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "deflate"));
        server.route("GET", QStringLiteral("/api/packed"), reply);
        QCOMPARE(awaitTask(client->get<Thing>(QStringLiteral("/api/packed"))).id, QStringLiteral("last"));
    }

    // The test service drops a request whose length is negative instead of
    // hanging on it, and goes on serving the client.
    void testServiceSurvivesANegativeLength()
    {
        // A bare socket is used so that the malformed header can be written byte for byte.
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(raw.waitForConnected(5000));
        raw.write("POST /api/x HTTP/1.1\r\nHost: x\r\nContent-Length: -100000\r\n\r\n");
        QVERIFY(raw.waitForBytesWritten(5000));
        // The macro keeps the event loop turning while it waits for the server to close the
        // connection. Staying connected for 5 seconds counts as a failure.
        QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QAbstractSocket::UnconnectedState, 5000);
        server.route("GET", QStringLiteral("/api/x"), ScriptedReply::json(R"({"id":"after"})"));
        QCOMPARE(awaitTask(client->get<Thing>(QStringLiteral("/api/x"))).id, QStringLiteral("after"));
    }

    void transportFailure()
    {
        // This relies on nothing listening on port 1 of the loopback address, so the connection
        // fails without any HTTP reply.
        auto c = makeClient("http://127.0.0.1:1");
        const APIError e = errorOf(c->get<Thing>(QStringLiteral("/api/x")));
        QCOMPARE(e.kind(), APIError::Kind::network);
        // Only the prefix is pinned. The wording that follows it is left open.
        QVERIFY(e.description().startsWith(QStringLiteral("Network error: ")));
    }

    // The token goes to the service's own origin only: a redirect elsewhere
    // (here another port of the same host) fails before anything is sent
    // there, as the service's answer, in words that say so.
    void redirectToAnotherOriginFails()
    {
        // An origin is scheme, host and port together, so a second server on the same host counts
        // as another site.
        TestServer other;
        QVERIFY(other.listen());
        ScriptedReply redirect = ScriptedReply::empty(302);
        redirect.headers.append({"Location", other.baseUrl().toString().toUtf8() + "/api/thing"});
        server.route("GET", QStringLiteral("/api/moved"), redirect);
        client->setSessionToken(QStringLiteral("tok"));
        // The checks in the catch block would simply be skipped if the call succeeded. The flag
        // turns that case into a failure.
        bool failed = false;
        try {
            awaitTask(client->get<Thing>(QStringLiteral("/api/moved")));
        } catch (const APIError& e) {
            failed = true;
            QCOMPARE(e.kind(), APIError::Kind::server);
            QCOMPARE(e.status(), 302);
            QCOMPARE(e.description(),
                     QStringLiteral("The service redirected the request to another site (302); "
                                    "the app only follows redirects within the service."));
        }
        QVERIFY(failed);
        // Anything sent there would have been read by now: the other server
        // answers before a reply from it could end the call.
        QVERIFY(drainEventQueue());
        QVERIFY(other.requests().isEmpty());
        // The first server saw a single request, so the refused redirect was not retried there
        // either.
        QCOMPARE(server.requests().size(), 1);
    }

    // A silent service fails after the idle time-out; a slow one that keeps
    // sending for longer than that does not. Both run at once.
    void idleTimeout()
    {
        // A shorter idle time-out than the built-in 30 s, with the same rule:
        // silence fails, a slow trickle does not.
        constexpr int idleMs = 1'500;
        client->setRequestTimeout(idleMs);
        server.route("GET", QStringLiteral("/api/stall"), ScriptedReply::stall());
        server.route("GET", QStringLiteral("/api/trickle"), ScriptedReply::trickle(R"({"id":"slow"})", 300));
        QElapsedTimer clock;
        clock.start();
        std::optional<APIError> stallError;
        std::optional<Thing> trickled;
        // Coroutines take what they use as parameters: a lambda's captures
        // would die with the temporary lambda while its coroutine runs on.
        const auto stalled = [](APIClient* api, std::optional<APIError>* error) -> QCoro::Task<void> {
            // The error is stored, not passed on, so that awaiting this task later does not throw
            // and the caller can inspect what happened.
            try {
                co_await api->get<Thing>(QStringLiteral("/api/stall"));
            } catch (const APIError& e) {
                *error = e;
            }
        };
        const auto both = [](APIClient* api, QCoro::Task<void> stall,
                             std::optional<Thing>* slow) -> QCoro::Task<void> {
            *slow = co_await api->get<Thing>(QStringLiteral("/api/trickle"));
            // The stalled call is awaited after the trickled one, so neither is still running and
            // writing through its pointer when the test function returns.
            co_await std::move(stall);
        };
        // A QCoro task starts running when it is created. The stalled call is therefore already
        // under way as an argument when both starts the trickled one, and the two overlap. Both
        // write to locals of this function, which stay alive because awaitTask does not return
        // before they finish.
        awaitTask(both(client.get(), stalled(client.get(), &stallError), &trickled));
        QVERIFY(stallError.has_value());
        QCOMPARE(stallError->kind(), APIError::Kind::network);
        QVERIFY(stallError->description().startsWith(QStringLiteral("Network error: ")));
        // The least accepted time is 1500 - 100 = 1400 ms, which leaves room for a timer firing
        // slightly early. On failure the measured time is printed.
        QVERIFY2(clock.elapsed() >= idleMs - 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(trickled.has_value());
        QCOMPARE(trickled->id, QStringLiteral("slow"));
    }

    // sentName is the file name as it must appear in the part header, which differs from the given
    // one where a character would break that header.
    void multipart_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("sentName");
        QTest::newRow("plain") << "notes.txt" << QByteArray("hello") << QByteArray("notes.txt");
        // A raw quote would end the filename parameter and a line end would start a new header.
        // The quote therefore becomes an apostrophe and the line ends vanish: a"b, CR, LF, c.png
        // is sent as a'bc.png.
        QTest::newRow("quote and line ends")
            << "a\"b\r\nc.png" << QByteArray("\x89PNG", 4) << QByteArray("a'bc.png");
        // The name goes out as plain UTF-8 bytes without escapes, and a file without content still
        // gets a complete part with its headers and closing boundary.
        QTest::newRow("empty file, non-ASCII name")
            << QString::fromUtf8("résumé.pdf") << QByteArray() << QString::fromUtf8("résumé.pdf").toUtf8();
    }
    void multipart()
    {
        QFETCH(QString, filename);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, sentName);
        server.route("POST", QStringLiteral("/api/uploads"), ScriptedReply::json(R"({"id":"u1"})"));
        client->setSessionToken(QStringLiteral("tok"));
        QCOMPARE(awaitTask(client->upload<Thing>(QStringLiteral("/api/uploads"), QStringLiteral("file"),
                                                 filename, QStringLiteral("image/png"), data))
                     .id,
                 QStringLiteral("u1"));
        const RecordedRequest r = server.requests().last();
        const QByteArray contentType = r.header("Content-Type");
        QVERIFY(contentType.startsWith("multipart/form-data; boundary=Zelvane-"));
        // The 9 is the length of "boundary=", so this takes what follows it to the end of the
        // header.
        const QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
        // The first 8 characters are "Zelvane-". The other 36 must be in capitals, which the next
        // check shows by comparing them with their upper-case form.
        QCOMPARE(boundary.size(), 8 + 36);
        QCOMPARE(boundary.mid(8), boundary.mid(8).toUpper());
        // The expected body is built with the boundary read from the header, so the two have to
        // agree. An empty line ends the part's headers, and the line end before the closing
        // boundary belongs to the delimiter, not to the file.
        const QByteArray expected =
            "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"file\"; filename=\"" +
            sentName + "\"\r\nContent-Type: image/png\r\n\r\n" + data + "\r\n--" + boundary + "--\r\n";
        QCOMPARE(r.body, expected);
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
    }

    void uploadUnauthorized()
    {
        int calls = 0;
        client->setOnUnauthorized([&] { ++calls; });
        client->setSessionToken(QStringLiteral("tok"));
        // One reply serves both routes, so the different outcomes below can come only from the
        // path.
        const auto unauthorized = ScriptedReply::json(R"({"error":"Unauthorized"})", 401);
        server.route("POST", QStringLiteral("/api/uploads"), unauthorized);
        server.route("POST", QStringLiteral("/api/brevant/tasks/t1/attachments"), unauthorized);
        QCOMPARE(errorOf(client->upload<Thing>(QStringLiteral("/api/uploads"), QStringLiteral("file"),
                                               QStringLiteral("a"), QStringLiteral("text/plain"), "x"))
                     .kind(),
                 APIError::Kind::server);
        // Checked before the second upload, so that the single call counted at the end is known to
        // come from the attachments path.
        QCOMPARE(calls, 0);
        QCOMPARE(errorOf(client->upload<Thing>(QStringLiteral("/api/brevant/tasks/t1/attachments"),
                                               QStringLiteral("file"), QStringLiteral("a"),
                                               QStringLiteral("text/plain"), "x"))
                     .kind(),
                 APIError::Kind::unauthorized);
        QCOMPARE(calls, 1);
    }

    // Only http and https addresses and paths starting with a slash give a URL. Other schemes and
    // relative paths give none, which the rows write as an empty expected text.
    void mediaURL_data()
    {
        QTest::addColumn<QVariant>("reference");
        QTest::addColumn<QString>("expected");
        // An invalid QVariant stands for a missing reference, which keeps it apart from the empty
        // text in the next row.
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("empty") << QVariant(QString(QStringLiteral(""))) << QString();
        QTest::newRow("rooted path") << QVariant(QString(QStringLiteral("/uploads/a.png")))
                                     << QStringLiteral("BASE/uploads/a.png");
        QTest::newRow("https in capitals")
            << QVariant(QString(QStringLiteral("HTTPS://cdn.example/x.png")))
            << QStringLiteral("https://cdn.example/x.png"); // same address, scheme lower-cased
        QTest::newRow("http") << QVariant(QString(QStringLiteral("http://cdn.example/x.png")))
                              << QStringLiteral("http://cdn.example/x.png");
        QTest::newRow("data") << QVariant(QString(QStringLiteral("data:image/png;base64,AAAA"))) << QString();
        QTest::newRow("file") << QVariant(QString(QStringLiteral("file:///etc/passwd"))) << QString();
        QTest::newRow("relative") << QVariant(QString(QStringLiteral("uploads/a.png"))) << QString();
        QTest::newRow("javascript") << QVariant(QString(QStringLiteral("javascript:alert(1)"))) << QString();
    }
    void mediaURL()
    {
        QFETCH(QVariant, reference);
        QFETCH(QString, expected);
        const std::optional<QString> ref =
            reference.isValid() ? std::optional<QString>(reference.toString()) : std::nullopt;
        const auto result = client->mediaURL(ref);
        QString want = expected;
        // BASE in a row stands for the address of the running server, which is filled in here.
        want.replace(QStringLiteral("BASE"), server.baseUrl().toString());
        // A null and an empty QString compare equal, so a missing result matches a row that
        // expects empty text.
        QCOMPARE(result ? result->toString() : QString(), want);
    }

    // The outcome column holds either "token|email|name", with "-" for an absent part, or the
    // description of the error.
    void desktopExchange_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("outcome");
        const QString missing = QStringLiteral("Unexpected response: desktop exchange missing session token");
        QTest::newRow("full") << ScriptedReply::json(R"({"sessionToken":"s","email":"a@b.c","name":"Ann"})")
                              << "s|a@b.c|Ann";
        QTest::newRow("token only") << ScriptedReply::json(R"({"sessionToken":"s"})") << "s|-|-";
        // Email and name are optional, so one of the wrong type counts as absent and the sign-in
        // still succeeds.
        QTest::newRow("numeric email") << ScriptedReply::json(R"({"sessionToken":"s","email":5})") << "s|-|-";
        QTest::newRow("empty token") << ScriptedReply::json(R"({"sessionToken":""})") << missing;
        // The token has no such leniency: a number, an empty text and a reply that is not JSON all
        // end in the same error about a missing token.
        QTest::newRow("numeric token") << ScriptedReply::json(R"({"sessionToken":1})") << missing;
        QTest::newRow("not json") << ScriptedReply::text("ok", "text/plain", 200) << missing;
        QTest::newRow("401") << ScriptedReply::json(R"({"error":"Invalid code"})", 401) << "Invalid code";
    }
    void desktopExchange()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, outcome);
        int calls = 0;
        client->setOnUnauthorized([&] { ++calls; });
        // A token is already set, so the 401 row shows that a refused code does not end the
        // existing session: the callback count stays at 0.
        client->setSessionToken(QStringLiteral("old"));
        server.route("POST", QStringLiteral("/api/auth/desktop/exchange"), reply);
        QString got;
        try {
            const auto r = awaitTask(client->exchangeDesktopCode(QStringLiteral("c0de")));
            got = r.sessionToken + QStringLiteral("|") + r.email.value_or(QStringLiteral("-")) +
                  QStringLiteral("|") + r.name.value_or(QStringLiteral("-"));
        } catch (const APIError& e) {
            got = e.description();
        }
        QCOMPARE(got, outcome);
        QCOMPARE(calls, 0);
        QCOMPARE(server.requests().last().body, QByteArray(R"({"code":"c0de"})"));
    }

    void sessionExpiry()
    {
        int calls = 0;
        client->setOnUnauthorized([&] { ++calls; });
        client->setSessionToken(QStringLiteral("tok"));
        server.route("GET", QStringLiteral("/api/auth/session"),
                     ScriptedReply::json(R"({"error":"no"})", 401));
        // The session check follows the general 401 rule: with a current token it both throws the
        // unauthorized error and reports it to the callback, exactly once.
        QCOMPARE(errorOf(client->fetchSession()).kind(), APIError::Kind::unauthorized);
        QCOMPARE(calls, 1);
    }

    void remoteSignOut()
    {
        client->setSessionToken(QStringLiteral("tok"));
        server.route("GET", QStringLiteral("/api/auth/signout"), ScriptedReply::json("{}", 500));
        // awaitTask would pass on an error from the call, so returning normally here shows that a
        // 500 from the service does not make signing out fail.
        awaitTask(client->signOutRemote());
        QCOMPARE(server.requests().last().header("Authorization"), QByteArray("Bearer tok"));

        // Scripting the same method and path again puts a silent service in place of the 500
        // reply.
        server.route("GET", QStringLiteral("/api/auth/signout"), ScriptedReply::stall());
        QElapsedTimer clock;
        clock.start();
        awaitTask(client->signOutRemote());
        // Signing out has to give up on a silent service by itself, and without an error. The
        // lower bound shows that it does wait for an answer, and the upper one lies below the
        // client's built-in idle time-out of 30 s, so a shorter limit must apply.
        QVERIFY(clock.elapsed() >= 4'500 && clock.elapsed() < 20'000);
    }
};

} // namespace tst_APIClient

// The class uses Q_OBJECT inside a .cpp file, so moc's output for it has to be included here,
// after the class definition, or the program would not link.
ZELVANE_GUILESS_TEST_MAIN(tst_APIClient::TestAPIClient)
#include "tst_APIClient.moc"
