// The in-memory service, driven over real HTTP on loopback, its replies read
// back through the app's own strict record decoders.

#include "FakeService.h"
#include "MultipartBody.h"
#include "TestMain.h"
#include "TestServer.h"

#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/BootstrapResponse.h"
#include "core/model/GitHubRepo.h"
#include "core/model/GitHubStatus.h"
#include "core/model/ProfileResponse.h"
#include "core/model/SessionResponse.h"
#include "core/model/TaskAttachment.h"
#include "core/model/TaskComment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <functional>

using namespace zelvane;

namespace tst_FakeService {

namespace {

// A copy of everything the tests read from a QNetworkReply, so it stays usable after the reply
// object is gone. The status stays 0 when no HTTP status line came back, for instance after a
// timeout, so a comparison with an expected status then fails.
struct HttpReply {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QList<QNetworkReply::RawHeaderPair> headers;

    // A body that is not a JSON object gives an empty object, and every lookup in it an empty
    // value. Tests therefore check a field for content before they use it.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Header names are compared without regard to case and the first match wins. A header that was
    // not sent gives a null array, which the refused hand-offs rely on when they check that
    // Location is empty.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// A decode that fails the test with the decoder's own description.
template <typename T> T decoded(const QByteArray& body)
{
    try {
        return decodeJson<T>(body);
    } catch (const DecodingError& e) {
        // The body is cut to its first 400 bytes to keep the log readable. The exception goes on
        // to the caller afterwards, since there is no T to return, so this message is what ties
        // the failure to the reply that caused it.
        qWarning().noquote() << "decoding failed:" << e.description() << "\nbody:" << body.left(400);
        throw;
    }
}

} // namespace

// Each test gets its own server, service and network manager. Tests reach the service in two ways:
// over HTTP through send(), as the app would, and directly through m_fake and its state, to set
// things up or to check what a request left behind. Client and server objects are created in the
// same thread, so a request gets on only while an event loop runs, as it does inside a wait.
class TestFakeService : public QObject {
    Q_OBJECT

private:
    TestServer* m_server = nullptr;
    // Created without a parent, unlike the two objects beside it, so the delete in cleanup() is
    // what releases it.
    FakeService* m_fake = nullptr;
    QNetworkAccessManager* m_nam = nullptr;

    // Sends one request and blocks, running the event loop, until the reply has finished or 5
    // seconds have passed. It does not fail the test itself: callers compare the status, which
    // also shows up a timeout. An empty token sends the request without a session.
    HttpReply send(const QByteArray& method, const QString& pathAndQuery, const QString& token = {},
                   const QByteArray& body = {}, const QByteArray& contentType = "application/json")
    {
        // Resolving against the base address accepts both forms a caller may hold: a path such as
        // "/api/uploads" lands on this server, while a complete address, should a reply's file
        // address be one, is used as it stands.
        QNetworkRequest request(m_server->baseUrl().resolved(QUrl(pathAndQuery)));
        // Redirects are left unfollowed because the hand-off test needs to see the 302 and its
        // Location. Following it would lead to a zelvane: address, which the network manager
        // cannot fetch.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setRawHeader("Accept", "application/json");
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // The type goes out only with a body, so a plain GET carries no Content-Type.
        if (!body.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        QNetworkReply* reply = m_nam->sendCustomRequest(request, method, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The wait is skipped for a reply that is already finished: its signal went out before the
        // spy existed, and waiting for it would take the full 5 seconds.
        if (!reply->isFinished())
            finished.wait(5000);
        HttpReply out;
        // Everything is copied before the reply is given up for deletion. A 4xx answer sets an
        // error on the reply, yet its status and body can still be read, which is why tests of
        // refusals compare the status and not the error.
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        out.error = reply->error();
        out.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        return out;
    }

    HttpReply sendJson(const QByteArray& method, const QString& path, const QString& token,
                       const QJsonObject& body)
    {
        return send(method, path, token, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so no users,
    // boards or recorded requests carry over from one row to the next.
    void init()
    {
        m_server = new TestServer(this);
        m_fake = new FakeService;
        m_fake->install(*m_server);
        // Port 0, the default, takes any free port, so runs side by side do not collide. The port
        // is known only from here on, so baseUrl() must not be used earlier.
        QVERIFY(m_server->listen());
        m_nam = new QNetworkAccessManager(this);
    }

    void cleanup()
    {
        // The order matters. The client goes first, ending its connections, and the server goes
        // before the service, because routes on the server may call into m_fake, as the gated
        // route further down does.
        delete m_nam;
        delete m_server;
        delete m_fake;
    }

    void refusesRequestsWithoutAValidSession_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("credential"); // 0 none, 1 unknown bearer, 2 unknown cookie

        // Each of these endpoints is tried with each of the three credentials, which makes 18 rows
        // with names such as "GET /api/uploads no token" in form: method, path, credential.
        const QList<std::pair<QByteArray, QString>> endpoints{
            {"GET", QStringLiteral("/api/auth/session")},
            {"GET", QStringLiteral("/api/brevant/boards")},
            {"GET", QStringLiteral("/api/brevant/boards/board-1/bootstrap")},
            {"PATCH", QStringLiteral("/api/brevant/tasks")},
            {"POST", QStringLiteral("/api/uploads")},
            {"GET", QStringLiteral("/api/user/github/status")},
        };
        for (const auto& [method, path] : endpoints) {
            for (int credential : {0, 1, 2}) {
                QTest::addRow("%s %s %s", method.constData(), qPrintable(path),
                              credential == 0   ? "no token"
                              : credential == 1 ? "unknown bearer"
                                                : "unknown cookie")
                    << method << path << credential;
            }
        }
    }

    // Every service endpoint refuses a request without a live session with 401
    // before looking at anything else; the valid session is accepted both as a
    // bearer token and as either session cookie.
    void refusesRequestsWithoutAValidSession()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, credential);
        // The sample is seeded so that a live session exists. The refusal then has to come from
        // the credential not matching it, and not from a service that has no sessions at all.
        const FakeService::Sample sample = m_fake->seedSample();
        Q_UNUSED(sample);

        // Built by hand because send() can carry a session only as a bearer token, and one of the
        // cases needs a Cookie header.
        QNetworkRequest request(m_server->baseUrl().resolved(QUrl(path)));
        if (credential == 1)
            request.setRawHeader("Authorization", "Bearer not-a-session");
        if (credential == 2)
            request.setRawHeader("Cookie", "next-auth.session-token=not-a-session");
        request.setRawHeader("Content-Type", "application/json");
        // For PATCH and POST the body is an empty object, which names no task and is no multipart
        // form. Getting 401 and not a complaint about the body shows that the session is checked
        // first.
        QNetworkReply* reply =
            m_nam->sendCustomRequest(request, method, method == "GET" ? QByteArray() : "{}");
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("error")).toString(),
                 QStringLiteral("Unauthorized"));
        reply->deleteLater();
    }

    void acceptsTheSessionAsBearerOrEitherCookie()
    {
        const FakeService::Sample sample = m_fake->seedSample();
        for (const QByteArray& cookie :
             {QByteArray("next-auth.session-token="), QByteArray("__Secure-next-auth.session-token=")}) {
            QNetworkRequest request(
                m_server->baseUrl().resolved(QUrl(QStringLiteral("/api/brevant/boards"))));
            // Another cookie stands in front of the session's, so the service has to pick the
            // right one out of a list; comparing the whole header or its start would not do.
            request.setRawHeader("Cookie", "other=1; " + cookie + sample.token.toUtf8());
            QNetworkReply* reply = m_nam->get(request);
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(5000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            reply->deleteLater();
        }
        QCOMPARE(send("GET", QStringLiteral("/api/brevant/boards"), sample.token).status, 200);
    }

    // The browser hand-off sends the browser back to the app's scheme with the
    // given state and a one-time code; the code becomes a session whose record
    // names the user; sign-out ends it.
    void handOffExchangeSessionAndSignOut()
    {
        // This adds the user without signing them in. The session has to come out of the hand-off
        // and the exchange below.
        const QString userId =
            m_fake->addUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.test"));
        const QString state = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

        QUrlQuery query;
        // QUrlQuery expects delimiters in its values to be encoded already, so the address goes in
        // as "zelvane%3A%2F%2Fauth".
        query.addQueryItem(QStringLiteral("redirect"),
                           QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("zelvane://auth"))));
        query.addQueryItem(QStringLiteral("state"), state);
        const HttpReply handoff =
            send("GET", QStringLiteral("/api/auth/desktop/handoff?") + query.query(QUrl::FullyEncoded));
        QCOMPARE(handoff.status, 302);
        const QUrl location(QString::fromLatin1(handoff.header("Location")));
        QCOMPARE(location.scheme(), QStringLiteral("zelvane"));
        QCOMPARE(location.host(), QStringLiteral("auth"));
        const QUrlQuery back(location);
        QCOMPARE(back.queryItemValue(QStringLiteral("state")), state);
        const QString code = back.queryItemValue(QStringLiteral("code"));
        QVERIFY(!code.isEmpty());
        // The page sent with the redirect holds the app's address as well, with the code as the
        // first item of its query.
        QVERIFY(handoff.body.contains("zelvane://auth?code="));

        // The token is left empty on purpose: at this point the app has no session, and the code
        // alone has to be enough to get one.
        const HttpReply exchanged = sendJson("POST", QStringLiteral("/api/auth/desktop/exchange"), {},
                                             {{QStringLiteral("code"), code}});
        QCOMPARE(exchanged.status, 200);
        const QString token = exchanged.json().value(QStringLiteral("sessionToken")).toString();
        QVERIFY(!token.isEmpty());
        QCOMPARE(exchanged.json().value(QStringLiteral("email")).toString(),
                 QStringLiteral("ada@example.test"));
        QCOMPARE(exchanged.json().value(QStringLiteral("name")).toString(), QStringLiteral("Ada Lovelace"));
        // The code works once.
        QCOMPARE(sendJson("POST", QStringLiteral("/api/auth/desktop/exchange"), {},
                          {{QStringLiteral("code"), code}})
                     .status,
                 400);

        const HttpReply session = send("GET", QStringLiteral("/api/auth/session"), token);
        QCOMPARE(session.status, 200);
        const auto record = decoded<SessionResponse>(session.body);
        QVERIFY(record.user);
        // The record's fields are optional, so they are compared with a filled optional. A field
        // that is absent from the reply then fails the test and cannot pass for an empty string.
        QCOMPARE(record.user->email, std::optional<QString>(QStringLiteral("ada@example.test")));
        QCOMPARE(record.user->name, std::optional<QString>(QStringLiteral("Ada Lovelace")));
        QCOMPARE(record.userId, std::optional<QString>(userId));

        QCOMPARE(send("GET", QStringLiteral("/api/auth/signout"), token).status, 200);
        // The token itself is unchanged here; only the service's view of it is. The 401 shows that
        // signing out ended the session on the service and did not merely answer 200.
        QCOMPARE(send("GET", QStringLiteral("/api/auth/session"), token).status, 401);
    }

    // The hand-off only ever sends a code to the app's own scheme.
    void handOffRefusesOtherRedirects_data()
    {
        QTest::addColumn<QString>("query");
        // Each row has one thing wrong and the rest right, so the 400 can be put down to that one
        // thing. The values are percent-encoded already because the test appends them to the path
        // as they are.
        QTest::newRow("web address") << "redirect=https%3A%2F%2Fevil.example%2F&state=S";
        QTest::newRow("no redirect") << "state=S";
        QTest::newRow("no state") << "redirect=zelvane%3A%2F%2Fauth";
    }

    void handOffRefusesOtherRedirects()
    {
        QFETCH(QString, query);
        // A user is there to sign in, so the refusal cannot come from having nobody to hand a
        // session to.
        m_fake->addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.test"));
        const HttpReply reply = send("GET", QStringLiteral("/api/auth/desktop/handoff?") + query);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.header("Location").isEmpty());
    }

    // A task created through the service appears in the next bootstrap, with
    // its label, checklist and creator, after the column's existing tasks; a
    // move by column and order shows in the bootstrap after it. Every reply
    // decodes through the app's strict records.
    void createdTaskAppearsInTheBootstrap()
    {
        // The binding follows the order of the returned struct's fields: the user's id first, then
        // the session token.
        const auto [owner, token] =
            m_fake->addSignedInUser(QStringLiteral("Owner"), QStringLiteral("owner@example.test"));
        const QString board = m_fake->addBoard(QStringLiteral("Roadmap"), owner);
        const QString todo = m_fake->addColumn(board, QStringLiteral("To Do"));
        const QString done = m_fake->addColumn(board, QStringLiteral("Done"), QStringLiteral("pr_merged"));
        const QString bug = m_fake->addLabel(board, QStringLiteral("Bug"), QStringLiteral("#EF4444"));
        // This task fills the first place in To Do, at order 0, so the task created over HTTP is
        // expected behind it with order 1.
        m_fake->addTask(board, todo, QStringLiteral("Existing"));

        const HttpReply created =
            sendJson("POST", QStringLiteral("/api/brevant/tasks"), token,
                     {{QStringLiteral("title"), QStringLiteral("Write the release notes")},
                      {QStringLiteral("boardId"), board},
                      {QStringLiteral("columnId"), todo},
                      {QStringLiteral("isLocked"), false},
                      {QStringLiteral("labels"), QJsonArray{bug}},
                      {QStringLiteral("endDate"), QStringLiteral("")},
                      {QStringLiteral("checklist"),
                       QJsonArray{QJsonObject{{QStringLiteral("content"), QStringLiteral("Draft")},
                                              {QStringLiteral("completed"), false}}}}});
        QCOMPARE(created.status, 201);
        const QString id = created.json().value(QStringLiteral("id")).toString();
        QVERIFY(!id.isEmpty());

        HttpReply boot =
            send("GET", QStringLiteral("/api/brevant/boards/") + board + QStringLiteral("/bootstrap"), token);
        QCOMPARE(boot.status, 200);
        BootstrapResponse content = decoded<BootstrapResponse>(boot.body);
        QCOMPARE(content.columns.size(), 2);
        QCOMPARE(content.labels.size(), 1);
        QCOMPARE(content.tasks.size(), 2);
        // This reference points into content, which is assigned anew after the move below. Use it
        // only up to that point; the later checks read content.tasks again for the same reason.
        const Task& task = content.tasks.last();
        QCOMPARE(task.id, id);
        QCOMPARE(task.columnId, std::optional<QString>(todo));
        QCOMPARE(task.order, std::optional<double>(1));
        QCOMPARE(task.labels, std::optional<QStringList>(QStringList{bug}));
        // The task carries its labels twice: labels holds the ids, labelObjects the records they
        // stand for. value(0) gives a default record if the list is empty, so that case ends in a
        // failed comparison and not in a read past the end.
        QCOMPARE(task.labelObjects->value(0).name, std::optional<QString>(QStringLiteral("Bug")));
        QCOMPARE(task.checklist->size(), 1);
        // The request sent the checklist item without an id, so the one found here was given by
        // the service.
        QVERIFY(!task.checklist->first().id.value_or(QString()).isEmpty());
        QCOMPARE(task.checklist->first().content, std::optional<QString>(QStringLiteral("Draft")));
        // The request body names no creator. The service has to take it from the session the
        // request carried.
        QCOMPARE(task.createdBy->id, std::optional<QString>(owner));
        QCOMPARE(task.isLocked, std::optional<bool>(false));
        QVERIFY(!task.endDate); // an empty date is no date

        const HttpReply moved = sendJson(
            "PATCH", QStringLiteral("/api/brevant/tasks"), token,
            {{QStringLiteral("id"), id}, {QStringLiteral("columnId"), done}, {QStringLiteral("order"), 0}});
        QCOMPARE(moved.status, 200);
        // The result is dropped because only the decoding matters here: it throws if the reply to
        // a move is not a valid task record.
        decoded<Task>(moved.body);
        content = decoded<BootstrapResponse>(
            send("GET", QStringLiteral("/api/brevant/boards/") + board + QStringLiteral("/bootstrap"), token)
                .body);
        // The other task stayed in To Do, so a last task in Done can only be the moved one.
        QCOMPARE(content.tasks.last().columnId, std::optional<QString>(done));
        QCOMPARE(content.tasks.last().order, std::optional<double>(0));
        QCOMPARE(m_fake->state.tasksIn(done).size(), 1);

        // A body member of the wrong type is refused and changes nothing.
        const HttpReply bad = sendJson("PATCH", QStringLiteral("/api/brevant/tasks"), token,
                                       {{QStringLiteral("id"), id}, {QStringLiteral("isLocked"), 1}});
        QCOMPARE(bad.status, 400);
        // The request put the number 1 where a boolean belongs. Reading the service's own state
        // shows that the value was not converted to true and stored before the 400 went out.
        QVERIFY(!m_fake->state.task(id)->isLocked);
    }

    // The bootstrap reply is the board's state written compact, whatever
    // changed since the last reply: the service keeps what it wrote, and a
    // test (or a teammate) changes the lists directly, not only through
    // writes.
    void bootstrapFollowsEveryChange()
    {
        const FakeService::Sample sample = m_fake->seedSample();
        const QString large = m_fake->seedLargeBoard(sample.userId, 60, 4);
        FakeServiceState& state = m_fake->state;
        const auto fetched = [&](const QString& board) {
            return send("GET", QStringLiteral("/api/brevant/boards/") + board + QStringLiteral("/bootstrap"),
                        sample.token)
                .body;
        };
        // Writes the expected reply straight from the current state. It is compared with the
        // fetched one byte for byte, so a difference in the order of members or in number format
        // counts as well.
        const auto written = [&](const QString& board) {
            return QJsonDocument(state.bootstrapJson(board)).toJson(QJsonDocument::Compact);
        };
        for (const QString& board : sample.boardIds + QStringList{large}) {
            QCOMPARE(fetched(board), written(board));
            // The second fetch, with no change in between, covers a reply the service has kept
            // from the first one; it must read the same as a new one.
            QCOMPARE(fetched(board), written(board));
        }

        const QList<FakeTask> tasks = state.tasksOf(large);
        // This is a copy, so its id, labels and author stay what they were while the steps below
        // edit and finally remove the task. The search result is used without a check for the end,
        // so the large board must hold at least one task with two labels or more.
        const FakeTask first = *std::find_if(tasks.cbegin(), tasks.cend(),
                                             [](const FakeTask& t) { return t.labels.size() > 1; });
        const QString lastColumn = state.columnsOf(large).last().id;
        // The steps run in this order and build on each other. Those that edit the chosen task
        // look it up by id and so must come before the step that removes it; likewise the last
        // column is renamed and given a task before it is removed. Each step must really change
        // the reply: the move, for example, needs a task that is not yet in the last column.
        const QList<std::pair<const char*, std::function<void()>>> changes{
            {"a title", [&] { state.task(first.id)->title += QStringLiteral(" (edited)"); }},
            {"a move", [&] { state.task(first.id)->columnId = lastColumn; }},
            {"an order", [&] { state.task(first.id)->order = 42.5; }},
            {"a checklist item ticked",
             [&] {
                 // Adding the item and ticking it count as one step; the reply is compared only
                 // after both.
                 FakeTask& t = *state.task(first.id);
                 t.checklist.append({QStringLiteral("item-new"), QStringLiteral("New step"), false, {}, {}});
                 t.checklist.last().completed = true;
             }},
            {"a label renamed", [&] { state.label(first.labels.first())->name += u'!'; }},
            {"a label taken off", [&] { state.task(first.id)->labels.clear(); }},
            {"the author renamed", [&] { state.user(first.createdBy)->name = QStringLiteral("Renamed"); }},
            {"a column renamed", [&] { state.column(lastColumn)->name = QStringLiteral("Renamed"); }},
            {"a task added", [&] { m_fake->addTask(large, lastColumn, QStringLiteral("Added")); }},
            {"a task removed",
             [&] { state.tasks.removeIf([&](const FakeTask& t) { return t.id == first.id; }); }},
            {"a column removed",
             [&] { state.columns.removeIf([&](const FakeColumn& c) { return c.id == lastColumn; }); }},
        };
        for (const auto& [what, change] : changes) {
            // Fetching just before the change gives the service a current reply to keep, so an
            // outdated one sent after the change would be caught.
            const QByteArray before = fetched(large);
            change();
            const QByteArray after = fetched(large);
            QVERIFY2(after == written(large), what);
            // Without this check a step that changed nothing would pass, since the reply would
            // still match the state. The step's name is printed to tell which of them failed.
            QVERIFY2(after != before, what);
        }
        // Lists reached for writing but left as they were answer as before.
        const QByteArray before = fetched(large);
        // The loop goes through the list by non-const reference and gives each task a title equal
        // to the one it had. The list is touched, but its content is the same.
        for (FakeTask& t : state.tasks)
            t.title = QString(t.title);
        QCOMPARE(fetched(large), before);
        QCOMPARE(before, written(large));
    }

    // A scripted route can pass a request on to the service and hold its
    // reply back until the test lets it go.
    void heldReplyGoesOutWhenItsGateOpens()
    {
        const auto account =
            m_fake->addSignedInUser(QStringLiteral("Owner"), QStringLiteral("owner@example.test"));
        m_fake->addBoard(QStringLiteral("Roadmap"), account.userId);
        // Shared by the test, the route's handler and the reply that carries it, so it lives as
        // long as the last of them needs it.
        auto gate = std::make_shared<ReplyGate>();
        m_server->route("GET", QStringLiteral("/api/brevant/boards"),
                        [this, gate](const RecordedRequest& request) {
                            // The service handles the request as soon as it arrives and the body
                            // is fixed then; the gate holds back only the sending. That is why the
                            // board added later does not show in this reply.
                            ScriptedReply reply = m_fake->handle(request);
                            reply.gate = gate;
                            return reply;
                        });
        // Sent without send(), which would block until the reply finished or its 5 seconds ran
        // out, while the gate can be opened only by the code that follows.
        QNetworkRequest request(m_server->baseUrl().resolved(QUrl(QStringLiteral("/api/brevant/boards"))));
        request.setRawHeader("Authorization", "Bearer " + account.token.toUtf8());
        QNetworkReply* reply = m_nam->get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // Makes sure the request has been recorded before the test goes on, so that the later
        // request really is the later one.
        QVERIFY(m_server->waitForRequests(1));
        // A later request is answered while this one is held (a reply not
        // held would have gone out before the later request even arrived).
        QCOMPARE(send("GET", QStringLiteral("/api/auth/session"), account.token).status, 200);
        QCOMPARE(finished.count(), 0);
        m_fake->addBoard(QStringLiteral("Added while held"), account.userId);
        gate->open();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The reply is the state of when the request arrived.
        QCOMPARE(decoded<BoardsResponse>(reply->readAll()).boards.size(), 1);
        reply->deleteLater();
        // Once open, the gate holds nothing back.
        QCOMPARE(
            decoded<BoardsResponse>(send("GET", QStringLiteral("/api/brevant/boards"), account.token).body)
                .boards.size(),
            2);
    }

    // The sample data, every board of it, decodes through the app's records,
    // as do the member, provider, profile and comment replies.
    void sampleDataDecodes()
    {
        const FakeService::Sample sample = m_fake->seedSample();
        const auto boards =
            decoded<BoardsResponse>(send("GET", QStringLiteral("/api/brevant/boards"), sample.token).body);
        QCOMPARE(boards.boards.size(), sample.boardIds.size());
        // These two need to hold only somewhere in the sample, not on every board or task, so they
        // are gathered across the loops and checked at the end. A linked repository is recognised
        // by the slash in its name.
        bool linkedRepo = false;
        bool linkedPullRequest = false;
        for (const Board& board : boards.boards) {
            linkedRepo = linkedRepo || board.githubRepo.value_or(QString()).contains(u'/');
            const auto content = decoded<BootstrapResponse>(
                send("GET", QStringLiteral("/api/brevant/boards/") + board.id + QStringLiteral("/bootstrap"),
                     sample.token)
                    .body);
            QVERIFY(!content.columns.isEmpty());
            QVERIFY(!content.tasks.isEmpty());
            for (const Task& task : content.tasks) {
                linkedPullRequest = linkedPullRequest || task.prNumber().has_value();
                // A task without attachments gives an empty list here and the loop is skipped.
                for (const TaskAttachment& a : task.attachments.value_or(QList<TaskAttachment>()))
                    QCOMPARE(send("GET", a.fileUrl).status, 200); // media load without the session
                decoded<CommentsResponse>(
                    send("GET", QStringLiteral("/api/brevant/tasks/comments?taskId=") + task.id, sample.token)
                        .body);
            }
            const auto members = decoded<MembersResponse>(
                send("GET", QStringLiteral("/api/brevant/boards/") + board.id + QStringLiteral("/members"),
                     sample.token)
                    .body);
            QVERIFY(!members.members.isEmpty());
        }
        QVERIFY(linkedRepo);
        QVERIFY(linkedPullRequest);
        // Both providers are read with the same record types, so the GitLab replies must have the
        // same shape as the GitHub ones.
        for (const QString& provider : {QStringLiteral("github"), QStringLiteral("gitlab")}) {
            const auto status = decoded<GitHubStatus>(
                send("GET", QStringLiteral("/api/user/") + provider + QStringLiteral("/status"), sample.token)
                    .body);
            QVERIFY(status.connected);
            const auto repos = decoded<ReposResponse>(
                send("GET", QStringLiteral("/api/user/") + provider + QStringLiteral("/repos"), sample.token)
                    .body);
            QVERIFY(!repos.all().isEmpty());
        }
        decoded<ProfileResponse>(send("GET", QStringLiteral("/api/user/profile"), sample.token).body);
    }

    // An attachment upload is parsed as the multipart form it is: the stored
    // file has the part's name, type and exact bytes, the reply decodes as the
    // attachment record, and the file can be fetched back without the session.
    void multipartUploadIsStored()
    {
        const QString owner = m_fake->addUser(QStringLiteral("Owner"), QStringLiteral("owner@example.test"));
        const QString token = m_fake->issueSession(owner);
        const QString board = m_fake->addBoard(QStringLiteral("Roadmap"), owner);
        const QString task = m_fake->addTask(board, m_fake->addColumn(board, QStringLiteral("To Do")),
                                             QStringLiteral("With a file"));

        // The content is chosen to trip a careless form parser: it opens with the PNG signature,
        // which has line breaks in it, and goes on with "--Zelvane-", the same characters the
        // boundary line starts with.
        QByteArray bytes("\x89PNG\r\n\x1a\n--Zelvane-not-the-end\r\n", 28);
        // A zero byte in the data shows that the file is handled by its length and not as a C
        // string that ends there.
        bytes.append('\0');
        const QByteArray boundary = "Zelvane-0B1C2D3E-0000-4000-8000-123456789ABC";
        // The line break between the bytes and the closing boundary belongs to the boundary, not
        // to the file. If the parser counted it in, the stored data would be two bytes longer than
        // what was sent and the comparisons below would fail.
        const QByteArray body =
            "--" + boundary + "\r\n" +
            "Content-Disposition: form-data; name=\"file\"; filename=\"it's a pic.png\"\r\n" +
            "Content-Type: image/png\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
        const QByteArray contentType = "multipart/form-data; boundary=" + boundary;

        const HttpReply reply =
            send("POST", QStringLiteral("/api/brevant/tasks/") + task + QStringLiteral("/attachments"), token,
                 body, contentType);
        QCOMPARE(reply.status, 201);
        const auto attachment = decoded<AttachmentResponse>(reply.body).attachment;
        QCOMPARE(attachment.originalFilename, QStringLiteral("it's a pic.png"));
        QCOMPARE(attachment.fileSize, std::optional<qint64>(bytes.size()));
        QCOMPARE(attachment.mimeType, std::optional<QString>(QStringLiteral("image/png")));

        // This points into the service's state, so the task is looked up again after the
        // attachment has been removed.
        const FakeTask* stored = m_fake->state.task(task);
        QCOMPARE(stored->attachments.size(), 1);
        QCOMPARE(stored->attachments.first().data, bytes);
        const HttpReply file = send("GET", attachment.fileUrl);
        QCOMPARE(file.status, 200);
        QCOMPARE(file.body, bytes);

        // The same form to the editor's upload endpoint gives an address and a kind.
        const HttpReply uploaded = send("POST", QStringLiteral("/api/uploads"), token, body, contentType);
        QCOMPARE(uploaded.status, 201);
        QCOMPARE(uploaded.json().value(QStringLiteral("kind")).toString(), QStringLiteral("image"));
        QCOMPARE(send("GET", uploaded.json().value(QStringLiteral("url")).toString()).body, bytes);
        // The editor's upload is kept in a list of its own. One entry means the task's attachment,
        // sent before it, did not land there too.
        QCOMPARE(m_fake->state.uploads.size(), 1);

        // The recorded request still carries the bytes as sent.
        const auto recorded = m_server->requestsTo(QStringLiteral("/api/brevant/tasks/") + task +
                                                   QStringLiteral("/attachments"));
        QCOMPARE(recorded.size(), 1);
        const auto parsed =
            MultipartBody::parse(recorded.first().header("Content-Type"), recorded.first().body);
        // The parser returns nothing for a form it cannot read, so this has to hold before the
        // parts are looked at.
        QVERIFY(parsed);
        QCOMPARE(parsed->parts.size(), 1);
        QCOMPARE(parsed->parts.first().data, bytes);

        // Removing it takes it off the task.
        QCOMPARE(send("DELETE",
                      QStringLiteral("/api/brevant/tasks/") + task +
                          QStringLiteral("/attachments?attachmentId=") + attachment.id,
                      token)
                     .status,
                 200);
        QVERIFY(m_fake->state.task(task)->attachments.isEmpty());

        // A body that is not a well-formed form is refused.
        const HttpReply broken =
            send("POST", QStringLiteral("/api/brevant/tasks/") + task + QStringLiteral("/attachments"), token,
                 body.left(body.size() - 6), contentType);
        // Six bytes are cut from the end: the final line break, the two closing dashes and the
        // last two characters of the boundary. What is left ends in "...123456789A", so the form
        // is never closed.
        QCOMPARE(broken.status, 400);
    }
};

} // namespace tst_FakeService

ZELVANE_GUILESS_TEST_MAIN(tst_FakeService::TestFakeService)
#include "tst_FakeService.moc"
