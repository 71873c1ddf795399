// Links of the "zelvane:" scheme, task opening and website addresses.

#include "AppStateFixture.h"
#include "TestMain.h"

#include "core/session/AppLinks.h"

#include <QJsonDocument>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_AppStateLinks {

// Drives the application state with links of the app's own scheme (board, task, auth and join) and
// with requests for website addresses. A fresh fixture holds the state under test, a fake service
// behind a scripted server, and the addresses that would have opened in a browser. Most link tests
// start from seedAndSignIn(), which forgets its own requests, so what the server records
// afterwards was caused by the link. The outcome is then read from the selected board, the
// navigator, the banner and those requests. Board and join links are checked as soon as they are
// handled, while task links need a wait for the service's answer.
class TestAppStateLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    // Ids handed out during seeding. Qt Test uses one test object for the whole run, so these
    // outlive the fixture they came from and hold good only after seedAndSignIn() has run in the
    // current test.
    QString boardA;
    QString boardB;
    QString taskOnB;
    QString foreignTask;

    // Signed in with two boards (A selected) and a task on B, plus a task on a
    // board the user is not a member of and one on no board.
    void seedAndSignIn()
    {
        // Must come before restoreSession() below: without a stored token the restore ends signed
        // out and asks the service nothing.
        f->storeSession();
        // The tests count on the restore selecting this board: a refused task link or a failed
        // join is recognised by the selection still being boardA.
        boardA = f->service.addBoard(QStringLiteral("Alpha"), f->userId);
        boardB = f->service.addBoard(QStringLiteral("Beta"), f->userId);
        const QString column = f->service.addColumn(boardB, QStringLiteral("To Do"));
        taskOnB = f->service.addTask(boardB, column, QStringLiteral("Write the parser"));
        // A service that shows tasks of boards the user is not on.
        foreignTask = QStringLiteral("foreign-task");
        // Scripted replies for two ids the fake service does not hold. The first names a board
        // that is not in the user's list, the second has no boardId at all.
        f->server.route(
            "GET", QStringLiteral("/api/brevant/tasks/foreign-task"),
            ScriptedReply::json(R"({"id":"foreign-task","title":"Theirs","boardId":"elsewhere"})"));
        f->server.route("GET", QStringLiteral("/api/brevant/tasks/boardless"),
                        ScriptedReply::json(R"({"id":"boardless","title":"Loose"})"));
        // The restore also loads the board list, which later decides whether a task's board is one
        // of the user's. Its requests are cleared so that tests can expect an empty or one-entry
        // list.
        awaitTask(f->state->restoreSession());
        f->server.clearRequests();
    }

private slots:
    // Runs once for the class, whereas init() and cleanup() run around each data row, so rows
    // share the settings but not the fixture.
    void initTestCase() { useTemporarySettings(); }
    void init() { f = std::make_unique<AppStateFixture>(); }
    void cleanup() { f.reset(); }

    void linkIdentifiers_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("selected"); // "" = ignored
        QTest::newRow("board") << "zelvane://board/b-1"
                               << "b-1";
        QTest::newRow("not listed: selected anyway") << "zelvane://board/unknown"
                                                     << "unknown";
        // Only the first path segment counts. The second segment, the query and the fragment are
        // dropped without making the link invalid.
        QTest::newRow("two segments: the first") << "zelvane://board/b-1/extra?x=1#frag"
                                                 << "b-1";
        QTest::newRow("percent-decoded") << "zelvane://board/b%20c"
                                         << "b c";
        QTest::newRow("no identifier") << "zelvane://board"
                                       << "";
        QTest::newRow("trailing slash only") << "zelvane://board/"
                                             << "";
        // This row and the next mark the limit: 128 characters are accepted, 129 make the whole
        // link ignored rather than cut short.
        QTest::newRow("128 characters")
            << QStringLiteral("zelvane://board/") + QString(128, QLatin1Char('x')) << QString(128, u'x');
        QTest::newRow("129 characters")
            << QStringLiteral("zelvane://board/") + QString(129, QLatin1Char('x')) << QStringLiteral("");
        // %0A decodes to a line feed, so the identifier has to be checked after decoding; the
        // encoded text holds only harmless-looking characters.
        QTest::newRow("control character") << "zelvane://board/a%0Ab"
                                           << "";
        // Decodes to "../../admin". A literal slash ends the identifier, as in the two-segment
        // row, but one that appears only through decoding gets the link refused.
        QTest::newRow("encoded slash") << "zelvane://board/..%2F..%2Fadmin"
                                       << "";
        // Decodes to "..". Dots are refused only when they make up the whole identifier, as here
        // and in the next row; "a..b" further down is accepted.
        QTest::newRow("dot segment") << "zelvane://board/%2E%2E"
                                     << "";
        QTest::newRow("single dot") << "zelvane://board/%2E"
                                    << "";
        QTest::newRow("dots inside") << "zelvane://board/a..b"
                                     << "a..b";
        QTest::newRow("encoded question mark") << "zelvane://board/a%3Fb"
                                               << "";
        QTest::newRow("encoded hash") << "zelvane://board/a%23b"
                                      << "";
        QTest::newRow("other scheme") << "https://board/b-1"
                                      << "";
        QTest::newRow("other host") << "zelvane://boards/b-1"
                                    << "";
        // Without the two slashes the address has no host: "board/b-1" is all path, so nothing
        // says which kind of link it is.
        QTest::newRow("no host") << "zelvane:board/b-1"
                                 << "";
    }
    void linkIdentifiers()
    {
        QFETCH(QString, link);
        QFETCH(QString, selected);
        seedAndSignIn();
        // A marker that no row uses as its identifier. It tells an ignored link, which leaves it
        // in place, from one that selected something.
        f->state->setSelectedBoardID(QStringLiteral("before"));
        // Not the pane a new state starts with, so a link that reset the pane to workspace would
        // be noticed.
        f->state->navigator().setBoardPane(BoardPane::labels);
        f->state->handleDeepLink(QUrl(link));
        // Compared without waiting: a board link takes effect before handleDeepLink() returns,
        // even for an id that is not in the list.
        QCOMPARE(f->state->selectedBoardID(), selected.isEmpty() ? QStringLiteral("before") : selected);
        QCOMPARE(f->state->navigator().boardPane(), BoardPane::labels); // a board link leaves the pane alone
        QVERIFY(f->server.requests().isEmpty());
    }

    void taskLinks_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("banner"); // "" = none
        QTest::newRow("on one of the user's boards") << "mine"
                                                     << "";
        QTest::newRow("on a board the user is not on") << "foreign"
                                                       << "You aren't a member of the board this task is on.";
        QTest::newRow("without a board") << "boardless"
                                         << "You aren't a member of the board this task is on.";
        QTest::newRow("no such task") << "missing"
                                      << "Task not found";
    }
    void taskLinks()
    {
        QFETCH(QString, which);
        QFETCH(QString, banner);
        seedAndSignIn();
        // Differs from both the starting pane and the one a successful link opens. Success
        // therefore shows as a change to workspace, refusal as profile left in place.
        f->state->navigator().setBoardPane(BoardPane::profile);
        // The rows carry words instead of ids because Qt Test runs the data function before the
        // test body, when the seeded tasks do not exist yet.
        const QString id = which == QLatin1String("mine")        ? taskOnB
                           : which == QLatin1String("foreign")   ? foreignTask
                           : which == QLatin1String("boardless") ? QStringLiteral("boardless")
                                                                 : QStringLiteral("no-such-task");
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://task/") + id));
        // The link returns before the service has answered. Waiting for the request first makes
        // sure settle() has something to settle.
        QTRY_COMPARE(f->server.requests().size(), 1);
        QVERIFY(f->settle());
        // One request is enough: membership is judged from the list loaded at sign-in, with no
        // second fetch of the boards.
        QCOMPARE(f->requestPaths(), QStringList{QStringLiteral("GET /api/brevant/tasks/") + id});
        if (banner.isEmpty()) {
            // The link names only the task. The board comes from the fetched task, so the
            // selection moves from boardA to boardB.
            QCOMPARE(f->state->selectedBoardID(), boardB);
            QCOMPARE(f->state->navigator().boardPane(), BoardPane::workspace);
            QCOMPARE(f->state->navigator().pendingTaskId(), taskOnB);
            QVERIFY(!f->state->globalBanner());
        } else {
            // Only the row's text has to occur in the banner. value_or() turns a missing banner
            // into an empty string, which fails the check with a readable message.
            QVERIFY2(f->state->globalBanner().value_or(QString()).contains(banner),
                     qPrintable(f->state->globalBanner().value_or(QString())));
            // A refused link leaves the user where they were: same board, same pane and no task
            // waiting to open.
            QCOMPARE(f->state->selectedBoardID(), boardA);
            QCOMPARE(f->state->navigator().boardPane(), BoardPane::profile);
            QVERIFY(!f->state->navigator().pendingTaskId());
        }
    }

    // A link that launched the app waits for the restored session and the
    // first board list, then runs in order; a task link no longer ends with
    // the not-a-member banner because the list was not there yet.
    void linksWaitForTheFirstBoardList()
    {
        // Does not use seedAndSignIn(), since that restores the session at once and the links here
        // have to arrive before it.
        f->storeSession();
        const QString board = f->service.addBoard(QStringLiteral("Alpha"), f->userId);
        const QString other = f->service.addBoard(QStringLiteral("Beta"), f->userId);
        const QString task =
            f->service.addTask(other, f->service.addColumn(other, QStringLiteral("C")), QStringLiteral("T"));
        // Slows the service's answers, so that a task link run too early would meet a board list
        // that has not arrived.
        f->service.replyDelayMs = 50;

        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://board/") + board));
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://task/") + task));
        // restoreSession() has not been called yet, so the state is still checking. Both links
        // have to be held, with no selection and no request.
        QCOMPARE(f->state->authState(), AppState::AuthState::checking);
        QVERIFY(!f->state->selectedBoardID());
        QVERIFY(f->server.requests().isEmpty());

        awaitTask(f->state->restoreSession());
        // Needs its own wait: the task link sends a request that can still be under way when the
        // restore has finished.
        QTRY_COMPARE(f->state->navigator().pendingTaskId(), task);
        QCOMPARE(f->state->selectedBoardID(), other); // the board link first, then the task's board
        QVERIFY(!f->state->globalBanner());
        const QStringList paths = f->requestPaths();
        // indexOf() gives -1 for a path that was not requested, so a missing task request fails
        // here as well as one sent too early.
        QVERIFY(paths.indexOf(QStringLiteral("GET /api/brevant/tasks/") + task) >
                paths.indexOf(QStringLiteral("GET /api/brevant/boards")));
    }

    void linksWhileSignedOutWaitForTheNextSignIn()
    {
        // Ends in signedOut, not checking. A link has to be kept in this phase too, although no
        // restore is running that would pick it up.
        awaitTask(f->state->restoreSession()); // no token
        QCOMPARE(f->state->authState(), AppState::AuthState::signedOut);
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://board/later")));
        QVERIFY(!f->state->selectedBoardID());

        const QString userId = f->service.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        awaitTask(
            f->state->completeSignIn(f->service.issueSession(userId), QStringLiteral("ada@example.org")));
        // The user has no boards, so only the kept link can have made this selection. It has run
        // by the time completeSignIn() finishes.
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("later"));
    }

    // Only the last eight links wait for a sign-in, and a sign-out drops the
    // links that waited for the signed-out user's board list.
    void waitingLinksAreFewAndEndWithTheSession()
    {
        awaitTask(f->state->restoreSession()); // no token
        // Twelve links, t-0 to t-11, for eight places: the oldest four fall out and t-4 to t-11
        // remain.
        for (int i = 0; i < 12; ++i)
            f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://task/t-%1").arg(i)));
        const QString userId = f->service.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        f->server.clearRequests();
        awaitTask(
            f->state->completeSignIn(f->service.issueSession(userId), QStringLiteral("ada@example.org")));
        // The task requests can outlast the sign-in that released them, so the list of paths is
        // read only once things are quiet.
        QVERIFY(f->settle());
        QStringList opened;
        for (const QString& path : f->requestPaths())
            if (path.startsWith(QLatin1String("GET /api/brevant/tasks/")))
                opened << path.section(QLatin1Char('/'), -1);
        // In any order: each opens on its own.
        opened.sort();
        // Sorted as text, which puts t-10 and t-11 before t-4. t-0 to t-3 must be absent.
        QCOMPARE(opened, (QStringList{QStringLiteral("t-10"), QStringLiteral("t-11"), QStringLiteral("t-4"),
                                      QStringLiteral("t-5"), QStringLiteral("t-6"), QStringLiteral("t-7"),
                                      QStringLiteral("t-8"), QStringLiteral("t-9")}));

        // Signed in, a link waits for a board list that is slow to come; the
        // user signs out meanwhile, and the next sign-in does not run it.
        const auto gate = std::make_shared<ReplyGate>();
        // The service works out its normal answer, but the reply is held until the gate opens.
        // That keeps the sign-in waiting for its board list for as long as the test needs.
        f->server.route("GET", QStringLiteral("/api/brevant/boards"), [&](const RecordedRequest& r) {
            ScriptedReply reply = f->service.handle(r);
            reply.gate = gate;
            return reply;
        });
        f->server.clearRequests();
        // Started but not awaited: its board list is held by the gate, so waiting here would not
        // come to an end.
        auto reload =
            f->state->completeSignIn(f->service.issueSession(userId), QStringLiteral("ada@example.org"));
        // Makes sure the sign-in has got as far as the board list, so the link below arrives while
        // signed in with the list still missing.
        QTRY_VERIFY(!f->server.requestsTo(QStringLiteral("/api/brevant/boards")).isEmpty());
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://board/stale")));
        awaitTask(f->state->signOut());
        // Opened only after the sign-out, so the list reaches a session that has ended. The old
        // sign-in is then run to its end before the next one starts, to keep the two apart.
        gate->open();
        awaitTask(std::move(reload));
        f->server.clearRoutes();
        awaitTask(
            f->state->completeSignIn(f->service.issueSession(userId), QStringLiteral("ada@example.org")));
        // No selection at all passes too; what counts is that the dropped link did not set it.
        QVERIFY(f->state->selectedBoardID() != std::optional<QString>(QStringLiteral("stale")));
    }

    void authLinksRunAtOnce()
    {
        // While the session is still being restored, a sign-in callback is
        // handled (and refused here, since no sign-in was started).
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://auth?code=c&state=s")));
        // restoreSession() is not called in this test, so the banner can only appear if the
        // callback did not wait as board and task links do.
        QTRY_COMPARE(f->state->globalBanner(),
                     QStringLiteral(
                         "Unexpected response: Sign-in callback did not match this app session. Try again."));
    }

    void joinLinksAskFirst_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("token"); // "" = ignored
        QTest::newRow("token") << "zelvane://join?token=invite-xyz"
                               << "invite-xyz";
        // A repeated token item does not make the link invalid; the first one is used.
        QTest::newRow("first token counts") << "zelvane://join?token=invite-xyz&token=other"
                                            << "invite-xyz";
        QTest::newRow("no token item") << "zelvane://join?x=1"
                                       << "";
        QTest::newRow("empty token") << "zelvane://join?token="
                                     << "";
        // The token is checked as strictly as a board identifier: a slash gets the whole link
        // ignored.
        QTest::newRow("token with a slash") << "zelvane://join?token=a/b"
                                            << "";
    }
    void joinLinksAskFirst()
    {
        QFETCH(QString, link);
        QFETCH(QString, token);
        seedAndSignIn();
        const QString ownerId =
            f->service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        // Owned by someone else, so the user becomes a member only if a join really happens. The
        // token matches the one in the accepted rows.
        FakeBoard shared;
        shared.name = QStringLiteral("Compiler");
        shared.ownerUserId = ownerId;
        shared.shareToken = QStringLiteral("invite-xyz");
        const QString sharedId = f->service.addBoard(shared);

        f->state->handleDeepLink(QUrl(link));
        // Settles first, so that a request sent with a delay would still be caught by the next
        // check.
        QVERIFY(f->settle());
        // Nothing is joined by the link itself.
        QVERIFY(f->server.requests().isEmpty());
        QVERIFY(!f->service.state.board(sharedId)->member(f->userId));
        if (token.isEmpty()) {
            QVERIFY(!f->state->navigator().joinLinkToken());
            return;
        }
        QCOMPARE(f->state->navigator().joinLinkToken(), token);

        // Confirming takes the token out of the navigator at once, before the join is answered, so
        // confirming again would find nothing to send.
        f->state->confirmJoinLink();
        QVERIFY(!f->state->navigator().joinLinkToken());
        QTRY_COMPARE(f->state->selectedBoardID(), sharedId);
        QVERIFY(f->service.state.board(sharedId)->member(f->userId));
        QVERIFY(!f->state->globalBanner());
    }

    void declinedOrFailedJoins()
    {
        seedAndSignIn();
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://join?token=nobody-has-this")));
        QCOMPARE(f->state->navigator().joinLinkToken(), QStringLiteral("nobody-has-this"));
        // Declining is no more than clearing the token. The confirmation that follows finds none
        // and must send nothing.
        f->state->navigator().setJoinLinkToken(std::nullopt); // declined
        f->state->confirmJoinLink();
        QVERIFY(f->settle());
        QVERIFY(f->server.requests().isEmpty());

        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://join?token=nobody-has-this")));
        f->state->confirmJoinLink();
        // No board carries this token, so the service refuses the join and the refusal is shown to
        // the user.
        QTRY_VERIFY(f->state->globalBanner().has_value());
        // Nothing was sent since seeding, so the first recorded request is the join itself.
        QCOMPARE(QJsonDocument::fromJson(f->server.requests().first().body)
                     .object()
                     .value(QStringLiteral("shareToken"))
                     .toString(),
                 QStringLiteral("nobody-has-this"));
        QCOMPARE(f->state->selectedBoardID(), boardA);
    }

    void signOutDropsAJoinWaitingForConfirmation()
    {
        seedAndSignIn();
        f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://join?token=invite-xyz")));
        // Ends the session without asking the service, so the empty request list at the end covers
        // this call as well as the confirmation.
        f->state->signOutLocally();
        QVERIFY(!f->state->navigator().joinLinkToken());
        f->state->confirmJoinLink();
        QVERIFY(f->settle());
        QVERIFY(f->server.requests().isEmpty());
    }

    void websiteAddresses_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // The slash that ends the base and the one that starts the path become a single slash.
        QTest::newRow("settings") << QByteArray("https://boards.example.org/") << "/settings"
                                  << "https://boards.example.org/settings";
        // The base's own path is kept in front: /app/ and /signup give /app/signup, not /signup.
        QTest::newRow("base with a path") << QByteArray("https://boards.example.org/app/") << "/signup"
                                          << "https://boards.example.org/app/signup";
        // A question mark in the path is encoded as %3F; left as it is, it would begin a query.
        QTest::newRow("question mark stays in the path")
            << QByteArray("https://boards.example.org") << "/tasks/a?b"
            << "https://boards.example.org/tasks/a%3Fb";
        QTest::newRow("provider start")
            << QByteArray("https://boards.example.org") << "/api/user/github/start"
            << "https://boards.example.org/api/user/github/start";
    }
    void websiteAddresses()
    {
        QFETCH(QByteArray, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // Points the fixture at the row's base address, so it has to come before f->state is used.
        f->connectTo(base);
        QCOMPARE(f->state->websiteURL(path).toString(QUrl::FullyEncoded), expected);
    }

    void openBoardOnWebsite()
    {
        f->connectTo("https://boards.example.org/");
        // An id full of characters with a meaning in a query: the space becomes %20, the plus %2B
        // and the ampersand %26. Unencoded, the ampersand would end the value after "b 1+2".
        f->state->openBoardOnWebsite(QStringLiteral("b 1+2&x"));
        QCOMPARE(f->opened.size(), 1);
        QCOMPARE(f->opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://boards.example.org/brevant?boardId=b%201%2B2%26x"));
    }

    // The fixed outside pages never follow ZELVANE_BASE_URL (set by the fixture
    // only while its client is made; set here for the whole check).
    void fixedOutsidePages()
    {
        ScopedBaseURL env("http://127.0.0.1:9");
        QCOMPARE(AppLinks::terms(), QUrl(APIClient::builtInBaseURL() + QStringLiteral("/terms")));
        QCOMPARE(AppLinks::privacy(), QUrl(APIClient::builtInBaseURL() + QStringLiteral("/privacy")));
        QCOMPARE(AppLinks::support().path(), QStringLiteral("/support"));
        QCOMPARE(AppLinks::support().query(), QStringLiteral("product=Zelvane"));
        QCOMPARE(AppLinks::support().fragment(), QStringLiteral("contact"));
        for (const QUrl& page : {AppLinks::support(), AppLinks::docs(), AppLinks::terms(),
                                 AppLinks::privacy(), AppLinks::appleEULA()})
            QVERIFY2(page.isValid() && page.scheme() == QLatin1String("https") &&
                         page.host() != QStringLiteral("127.0.0.1"),
                     qPrintable(page.toString()));
    }
};

} // namespace tst_AppStateLinks

// The moc output is included below because the Q_OBJECT class is declared in a .cpp file; without
// it the meta-object code would be missing.
ZELVANE_TEST_MAIN(tst_AppStateLinks::TestAppStateLinks)
#include "tst_AppStateLinks.moc"
