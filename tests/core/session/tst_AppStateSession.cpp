// Session restore, browser sign-in, sign-out, expiry and session epochs.

#include "AppStateFixture.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace zelvane;

namespace tst_AppStateSession {

using AuthState = AppState::AuthState;

// Follows a session from the creation of the state through restore, browser sign-in and board
// loading to sign-out or expiry. The tests script the service to answer, refuse, fail, stall or
// hold a reply, run one operation, and compare the sign-in phase, the stored token, the client's
// token, the banner and the exact order of requests. beginSignIn() and callback() make up the two
// halves of the browser round trip: the state value sent by the first has to come back in the
// second. Routes are set before the operation they affect, and recorded requests are cleared
// between phases so that the lists hold one phase only.
class TestAppStateSession : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;

    // Starts a browser sign-in and returns the state value it sent.
    QString beginSignIn()
    {
        // Emptied first, so that the size check below counts only this sign-in and the address
        // read is the one just opened.
        f->opened.clear();
        f->state->beginBrowserSignIn();
        // Returns an empty state value if the sign-in opened no address, or more than one.
        if (f->opened.size() != 1)
            return {};
        return QUrlQuery(f->opened.last()).queryItemValue(QStringLiteral("state"));
    }

    static QUrl callback(const QString& code, const QString& state)
    {
        // Both values are filled in with a single arg() call, so a percent sign and digit inside
        // the code would not be taken for a second placeholder.
        return QUrl(QStringLiteral("zelvane://auth?code=%1&state=%2").arg(code, state));
    }

private slots:
    void initTestCase() { useTemporarySettings(); }
    void init() { f = std::make_unique<AppStateFixture>(); }
    void cleanup() { f.reset(); }

    void creationTakesInitialValuesAndTheTourFlag_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("showTour");
        // An invalid QVariant stands for a key that is not in the settings, which is different
        // from a stored false.
        QTest::newRow("first start") << QVariant() << true;
        QTest::newRow("tour seen") << QVariant(true) << false;
        // Only a stored true hides the tour; false gives the same result as no value.
        QTest::newRow("stored false") << QVariant(false) << true;
    }
    void creationTakesInitialValuesAndTheTourFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, showTour);
        if (stored.isValid())
            QSettings().setValue(Settings::tourSeenKey, stored);
        else
            QSettings().remove(Settings::tourSeenKey);
        // The flag is read when the state is created, and init() created one before the setting
        // was written. Connecting again to the same server makes a new state that sees it.
        f->connectTo(f->server.baseUrl().toString().toUtf8());
        const AppState& s = *f->state;
        QCOMPARE(s.navigator().showTour(), showTour);
        // The settings are shared by all tests of the class, so the key must not be left behind.
        QSettings().remove(Settings::tourSeenKey);

        // Neither signed in nor signed out: the phase stays open until restoreSession() has run.
        QCOMPARE(s.authState(), AuthState::checking);
        QVERIFY(!s.userEmail() && !s.userName() && !s.userId());
        QVERIFY(s.boards().isEmpty() && !s.selectedBoardID() && !s.boardsError() && !s.isLoadingBoards());
        QCOMPARE(s.navigator().boardPane(), BoardPane::workspace);
        QVERIFY(!s.githubStatus() && s.repos().isEmpty() && !s.gitlabStatus() && s.gitlabRepos().isEmpty());
        QVERIFY(!s.globalBanner() && !s.waitingForBrowserSignIn() && !s.navigator().showNewBoardSheet());
        QVERIFY(!s.navigator().pendingTaskId() && !s.navigator().boardCommand() &&
                !s.navigator().fullTask() && !s.navigator().editTask());
        QVERIFY(!s.windowIsNarrow() && s.activeStore().isNull() && !s.navigator().showJoin() &&
                !s.navigator().shareBoard());
        QVERIFY(!s.navigator().pendingOpenPRTaskId());
        // Creation asks nothing of the service and gives the client no token.
        QVERIFY(f->server.requests().isEmpty());
        QVERIFY(!f->api->sessionToken());
    }

    // Finds the fields through Qt's meta-object instead of a written list, so a newly added
    // property is tested without being named here.
    void everyWriteNotifiesEqualValuesIncluded()
    {
        Navigator& nav = f->state->navigator();
        const QMetaEnum routes = QMetaEnum::fromType<Navigator::Route>();
        int published = 0;
        for (QObject* object : {static_cast<QObject*>(f->state.get()), static_cast<QObject*>(&nav)}) {
            const QMetaObject* meta = object->metaObject();
            // propertyOffset() skips inherited properties such as QObject's objectName and leaves
            // those the class declares itself.
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                QVERIFY2(property.hasNotifySignal() && property.isWritable(), property.name());
                QSignalSpy spy(object, property.notifySignal());
                QSignalSpy routed(&nav, &Navigator::routed);
                // Writes back the value just read, twice. A setter that ignored equal values would
                // give no signal at all, where two are expected.
                const QVariant value = property.read(object);
                QVERIFY2(property.write(object, value), property.name());
                QVERIFY2(property.write(object, value), property.name());
                QVERIFY2(spy.size() == 2, property.name());
                // Every navigation request also names itself in the one route
                // signal; the session's fields route nothing.
                if (object == &nav) {
                    QVERIFY2(routed.size() == 2, property.name());
                    const auto route = routed.first().first().value<Navigator::Route>();
                    // The route's enum key has to be spelled exactly like the property, so the two
                    // names must be changed together.
                    QCOMPARE(routes.valueToKey(int(route)), property.name());
                } else {
                    QVERIFY2(routed.isEmpty(), property.name());
                }
                ++published;
            }
        }
        // The 26 navigation and session fields plus the pending join link.
        QCOMPARE(published, 27);
    }

    void keychainAccountFollowsTheBaseAddress_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("account");
        // A null QByteArray means the variable is not set, which gives the plain account name. The
        // "set but empty" row below is a different case and gets a host suffix.
        QTest::newRow("unset") << QByteArray() << "session-token";
        // The account name carries the host only: port 9 here and the path /x in the next row are
        // left out.
        QTest::newRow("loopback") << QByteArray("http://127.0.0.1:9") << "session-token@127.0.0.1";
        QTest::newRow("https host") << QByteArray("https://boards.example.org/x")
                                    << "session-token@boards.example.org";
        QTest::newRow("set but empty") << QByteArray("") << "session-token@app.zelvane.com";
        QTest::newRow("not accepted") << QByteArray("http://example.org") << "session-token@app.zelvane.com";
    }
    void keychainAccountFollowsTheBaseAddress()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, account);
        // Optional, because the unset row must not touch the variable. It is declared out here so
        // that the address stays set while the client and the state below are made.
        std::optional<ScopedBaseURL> scope;
        if (!env.isNull())
            scope.emplace(env);
        APIClient client;
        MemoryTokenStore store;
        AppState state(client, store);
        QCOMPARE(state.keychainAccount(), account);
    }

    void restore_data()
    {
        QTest::addColumn<QString>("session"); // "" = the service's own answer
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expectedState");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("valid session") << QString() << 200 << int(AuthState::signedIn) << true;
        // What counts is that an e-mail is present, not what it holds: an empty one still signs
        // the user in.
        QTest::newRow("empty e-mail counts")
            << R"({"user":{"email":""},"userId":"u"})" << 200 << int(AuthState::signedIn) << true;
        // Status 200 is not enough. A reply without a user means the token is worth nothing, so it
        // is removed as after a 401.
        QTest::newRow("user null") << R"({"user":null})" << 200 << int(AuthState::signedOut) << false;
        QTest::newRow("no e-mail") << R"({"user":{"name":"X"}})" << 200 << int(AuthState::signedOut) << false;
        QTest::newRow("401") << R"({"error":"Unauthorized"})" << 401 << int(AuthState::signedOut) << false;
    }
    void restore()
    {
        QFETCH(QString, session);
        QFETCH(int, status);
        QFETCH(int, expectedState);
        QFETCH(bool, tokenKept);
        f->storeSession();
        // Each provider is connected and has one repository, so a full restore has to ask for both
        // repository lists as well.
        FakeUser* user = f->service.state.user(f->userId);
        user->github.connected = true;
        user->github.repos = {{QStringLiteral("ada/engine")}};
        user->gitlab.connected = true;
        user->gitlab.repos = {{QStringLiteral("ada/notes")}};
        const QString boardId = f->service.addBoard(QStringLiteral("Engine"), f->userId);
        // Replaces the service's answer for the session check only; boards and providers still
        // come from the fake service.
        if (!session.isEmpty())
            f->server.route("GET", QStringLiteral("/api/auth/session"),
                            ScriptedReply::json(session.toUtf8(), status));

        awaitTask(f->state->restoreSession());
        QVERIFY(f->settle());

        QCOMPARE(int(f->state->authState()), expectedState);
        QCOMPARE(f->tokens.values().contains(AppStateFixture::account()), tokenKept);
        QVERIFY(!f->state->globalBanner()); // no expiry banner outside the signed-in phase
        if (expectedState == int(AuthState::signedOut)) {
            // A refused session stops the restore at once: neither boards nor providers are asked
            // for.
            QCOMPARE(f->requestPaths(), QStringList{QStringLiteral("GET /api/auth/session")});
            QVERIFY(!f->api->sessionToken());
            return;
        }
        // The comparison fixes the order: session first, then boards, then GitHub before GitLab,
        // with each status ahead of its repositories.
        QCOMPARE(f->requestPaths(), (QStringList{QStringLiteral("GET /api/auth/session"),
                                                 QStringLiteral("GET /api/brevant/boards"),
                                                 QStringLiteral("GET /api/user/github/status"),
                                                 QStringLiteral("GET /api/user/github/repos"),
                                                 QStringLiteral("GET /api/user/gitlab/status"),
                                                 QStringLiteral("GET /api/user/gitlab/repos")}));
        // Nothing was selected before, so the restore picks the user's only board by itself.
        QCOMPARE(f->state->selectedBoardID(), boardId);
        QCOMPARE(f->state->repos().size(), 1);
        QCOMPARE(f->state->gitlabRepos().size(), 1);
        if (session.isEmpty()) {
            QCOMPARE(f->state->userEmail(), QStringLiteral("ada@example.org"));
            QCOMPARE(f->state->userName(), QStringLiteral("Ada Lovelace"));
            QCOMPARE(f->state->userId(), f->userId);
        } else {
            // Present but empty, which is not the same as having no e-mail. The scripted reply has
            // no name, so that one stays unset.
            QCOMPARE(f->state->userEmail(), QString(QStringLiteral("")));
            QVERIFY(!f->state->userName());
        }
    }

    void restoreWithoutTokenAsksNothing()
    {
        // No session was stored in this test, so there is nothing to check and the state goes
        // straight to signed out.
        awaitTask(f->state->restoreSession());
        QCOMPARE(f->state->authState(), AuthState::signedOut);
        QVERIFY(f->server.requests().isEmpty());
    }

    void restoreOfflineKeepsTheSessionAndNamesTheHostInUse_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("end");
        const QString offline = QStringLiteral("Offline: couldn't reach 127.0.0.1. ");
        // The wording of a network error depends on the system, so the end is left empty, which
        // endsWith() accepts for any text. A separate check below looks for the fixed part.
        QTest::newRow("no connection") << QStringLiteral("none") << offline << QStringLiteral("");
        QTest::newRow("server error")
            << QStringLiteral("503") << offline << QStringLiteral(". Down for maintenance");
        // The service answered, so the banner does not say it could not be
        // reached.
        QTest::newRow("redirect elsewhere")
            << QStringLiteral("redirect") << QStringLiteral("Couldn't check your session with 127.0.0.1. ")
            << QStringLiteral(
                   "The service redirected the request to another site (302); the app only follows redirects "
                   "within the service.");
    }
    void restoreOfflineKeepsTheSessionAndNamesTheHostInUse()
    {
        QFETCH(QString, failure);
        QFETCH(QString, lead);
        QFETCH(QString, end);
        f->storeSession();
        // Replaces client and state with a pair pointing at an address that does not answer. The
        // token stored above is still found, since the account name contains the host without its
        // port.
        if (failure == QStringLiteral("none"))
            f->connectTo(deadAddress());
        else if (failure == QStringLiteral("503"))
            f->server.route("GET", QStringLiteral("/api/auth/session"),
                            ScriptedReply::json(R"({"message":"Down for maintenance"})", 503));
        else
            f->server.setFault(
                *ServerFault::parse(QStringLiteral("redirect elsewhere reads /api/auth/session")));
        awaitTask(f->state->restoreSession());

        // Failing to check a session is not the same as being refused: the user stays signed in
        // and the token is kept for later requests.
        QCOMPARE(f->state->authState(), AuthState::signedIn);
        QCOMPARE(f->api->sessionToken(), f->token);
        QVERIFY(f->state->boards().isEmpty());
        const QString banner = f->state->globalBanner().value_or(QString());
        QVERIFY2(banner.startsWith(lead), qPrintable(banner));
        QVERIFY2(banner.endsWith(end), qPrintable(banner));
        // With no connection no request is recorded, so the banner is checked instead. In the
        // other two cases one request shows that the board list is not tried after a failed check.
        if (failure == QStringLiteral("none"))
            QVERIFY2(banner.contains(QStringLiteral(". Network error: ")), qPrintable(banner));
        else
            QCOMPARE(f->requestPaths(), QStringList{QStringLiteral("GET /api/auth/session")});
        // The sidebar offers its Retry, the way back once the service answers.
        QVERIFY(f->state->boardsError());
        // The sidebar's error is the tail of the banner, so both places give the same reason.
        QVERIFY(banner.endsWith(*f->state->boardsError()));
    }

    void boardLoadAfterOfflineStartChecksTheSessionFirst_data()
    {
        QTest::addColumn<QByteArray>("laterSession"); // empty: the service's own answer
        QTest::addColumn<int>("laterStatus");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("banner"); // "" = the offline banner stays, "-" = no banner
        // The service answers again: the offline notice goes, and what the
        // start left unloaded (the providers) follows the list.
        QTest::newRow("session back") << QByteArray() << 200 << true << QStringLiteral("-");
        // A 401 while signed in is an expired session, and says so.
        QTest::newRow("ended: 401") << QByteArray(R"({"error":"no"})") << 401 << false
                                    << QStringLiteral("Your session expired. Please sign in again.");
        // Signs out like the 401 above but raises no expiry message: the empty banner value means
        // that the offline notice is still showing.
        QTest::newRow("ended: no e-mail") << QByteArray(R"({"user":null})") << 200 << false << QString();
        // A check that still fails for another reason does not block the list.
        QTest::newRow("check still failing")
            << QByteArray(R"({"message":"Gateway"})") << 502 << true << QString();
    }
    void boardLoadAfterOfflineStartChecksTheSessionFirst()
    {
        QFETCH(QByteArray, laterSession);
        QFETCH(int, laterStatus);
        QFETCH(bool, signedIn);
        QFETCH(QString, banner);
        f->storeSession();
        // GitHub is connected and GitLab is not. In the "session back" row GitHub's repositories
        // are therefore requested and GitLab's are not.
        f->service.state.user(f->userId)->github.connected = true;
        f->service.state.user(f->userId)->github.username = QStringLiteral("ada");
        f->service.addBoard(QStringLiteral("Engine"), f->userId);
        // The 502 makes the restore end as an offline start: signed in, but with the session still
        // unchecked.
        f->server.route("GET", QStringLiteral("/api/auth/session"), ScriptedReply::json("{}", 502));
        awaitTask(f->state->restoreSession());
        QCOMPARE(f->state->authState(), AuthState::signedIn);
        // The e-mail comes with a successful session check, so its absence shows that the check is
        // still owed.
        QVERIFY(!f->state->userEmail());

        // Removing the route gives the session address back to the fake service, which accepts the
        // stored token. The rows with a reply of their own then script it again.
        f->server.clearRoutes();
        if (!laterSession.isEmpty())
            f->server.route("GET", QStringLiteral("/api/auth/session"),
                            ScriptedReply::json(laterSession, laterStatus));
        f->server.clearRequests();
        // One call does both jobs: it makes up for the missed session check first and then loads
        // the list, if the user is still signed in.
        awaitTask(f->state->loadBoards());
        QVERIFY(f->settle());

        QCOMPARE(f->state->authState(), signedIn ? AuthState::signedIn : AuthState::signedOut);
        QVERIFY(!f->state->isLoadingBoards());
        const QString shown = f->state->globalBanner().value_or(QString());
        if (banner.isEmpty())
            QVERIFY2(shown.startsWith(QStringLiteral("Offline: couldn't reach ")), qPrintable(shown));
        else if (banner == QLatin1String("-"))
            QCOMPARE(f->state->globalBanner(), std::nullopt);
        else
            QCOMPARE(shown, banner);
        // Picks out the 502 row: still signed in, although the second check failed as well.
        if (signedIn && laterStatus != 200) {
            // The list loads all the same, and the check runs again next time.
            QCOMPARE(f->requestPaths(), (QStringList{QStringLiteral("GET /api/auth/session"),
                                                     QStringLiteral("GET /api/brevant/boards")}));
            QCOMPARE(f->state->boards().size(), 1);
            QVERIFY(!f->state->boardsError());
            QVERIFY(!f->state->userEmail());
            // The second load sends the same two requests, which shows that a failed check does
            // not count as done.
            f->server.clearRequests();
            awaitTask(f->state->loadBoards());
            QCOMPARE(f->requestPaths(), (QStringList{QStringLiteral("GET /api/auth/session"),
                                                     QStringLiteral("GET /api/brevant/boards")}));
        } else if (signedIn) {
            // The check and the list are followed by the providers, which the offline start had
            // skipped.
            QCOMPARE(f->requestPaths(), (QStringList{QStringLiteral("GET /api/auth/session"),
                                                     QStringLiteral("GET /api/brevant/boards"),
                                                     QStringLiteral("GET /api/user/github/status"),
                                                     QStringLiteral("GET /api/user/github/repos"),
                                                     QStringLiteral("GET /api/user/gitlab/status")}));
            QVERIFY(f->state->githubStatus() && f->state->githubStatus()->connected);
            QCOMPARE(f->state->userEmail(), QStringLiteral("ada@example.org"));
            QCOMPARE(f->state->userId(), f->userId);
            QCOMPARE(f->state->boards().size(), 1);
            // Checked once: the next load goes straight to the list.
            f->server.clearRequests();
            awaitTask(f->state->loadBoards());
            QCOMPARE(f->requestPaths(), QStringList{QStringLiteral("GET /api/brevant/boards")});
        } else {
            // The session turned out to have ended, so the list is not requested and the stored
            // token is gone.
            QCOMPARE(f->requestPaths(), QStringList{QStringLiteral("GET /api/auth/session")});
            QVERIFY(f->tokens.values().isEmpty());
            QVERIFY(f->state->boards().isEmpty());
        }
    }

    // Only the offline notice goes when the service answers: a message that
    // replaced it meanwhile is the user's to close.
    void aLaterBannerOutlivesTheOfflineStart()
    {
        f->storeSession();
        // The failed check leaves an offline notice in the banner, which the test then replaces
        // with a message of its own.
        f->server.route("GET", QStringLiteral("/api/auth/session"), ScriptedReply::json("{}", 502));
        awaitTask(f->state->restoreSession());
        f->server.clearRoutes();
        f->state->setGlobalBanner(QStringLiteral("That link is not valid."));
        // This check succeeds and would take the offline notice away. It must notice that the
        // banner now holds another text and leave it.
        awaitTask(f->state->loadBoards());
        QCOMPARE(f->state->globalBanner(), QStringLiteral("That link is not valid."));
    }

    void browserSignInOpensTheHandoffAddress()
    {
        // Left over from before, to show that starting a sign-in clears the banner.
        f->state->setGlobalBanner(QStringLiteral("old news"));
        const QString state = beginSignIn();
        QCOMPARE(f->opened.size(), 1);
        const QUrl handoff = f->opened.first();
        QCOMPARE(handoff.path(), QStringLiteral("/api/auth/desktop/handoff"));
        QCOMPARE(handoff.host(), QStringLiteral("127.0.0.1"));
        // Exactly these two items, in this order.
        QCOMPARE(handoff.query(QUrl::FullyEncoded),
                 QStringLiteral("redirect=zelvane%3A%2F%2Fauth&state=") + state);
        // An upper-case UUID without braces. The case matters, because refusedCallbacks() expects
        // a lower-case copy of the value to be turned down.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(state)
                    .hasMatch());
        QVERIFY(f->state->waitingForBrowserSignIn());
        QVERIFY(!f->state->globalBanner());
        // The address is only handed over for opening; the app itself sends nothing until the
        // callback arrives.
        QVERIFY(f->server.requests().isEmpty());
        QVERIFY(beginSignIn() != state); // a fresh value every time
    }

    void goodCallbackSignsIn()
    {
        const QString userId =
            f->service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        // With both providers connected, both repository lists are requested, which brings the
        // expected total to seven.
        f->service.state.user(userId)->github.connected = true;
        f->service.state.user(userId)->gitlab.connected = true;
        f->service.state.user(userId)->gitlab.repos = {{QStringLiteral("grace/notes")}};
        const QString boardId = f->service.addBoard(QStringLiteral("Compiler"), userId);
        awaitTask(f->state->restoreSession()); // no token: signed out
        f->state->setGlobalBanner(QStringLiteral("Your session expired. Please sign in again."));

        beginSignIn();
        // Plays the browser's part: visits the opened address and returns the app link that the
        // service answers with.
        const QUrl back = f->followHandoff(f->opened.first());
        QCOMPARE(back.scheme(), QStringLiteral("zelvane"));
        QSignalSpy activation(f->state.get(), &AppState::activationRequested);
        // Cleared after the handoff, so that the requests counted below are those caused by the
        // callback.
        f->server.clearRequests();
        QSignalSpy waiting(f->state.get(), &AppState::waitingForBrowserSignInChanged);
        f->state->handleDeepLink(back);
        // Set on arrival, cleared once the checks pass, before the exchange is sent.
        QCOMPARE(waiting.size(), 2);
        QVERIFY(!f->state->waitingForBrowserSignIn());
        // The exchange has not gone out when handleDeepLink() returns, so the two checks above saw
        // the state before it.
        QVERIFY(f->server.requests().isEmpty());

        // One exchange, one session check, one board list and two requests for each of the two
        // providers make seven.
        QTRY_COMPARE(f->server.requests().size(), 7);
        QVERIFY(f->settle());
        QVERIFY(f->state->githubStatus().has_value());
        QVERIFY(f->state->gitlabStatus().has_value() && f->state->gitlabStatus()->connected);
        QCOMPARE(f->state->gitlabRepos().size(), 1);
        QCOMPARE(f->state->authState(), AuthState::signedIn);
        QVERIFY(!f->state->waitingForBrowserSignIn());
        QVERIFY(!f->state->globalBanner());
        QCOMPARE(activation.size(), 1);
        QCOMPARE(f->state->userEmail(), QStringLiteral("grace@example.org"));
        QCOMPARE(f->state->userName(), QStringLiteral("Grace"));
        QCOMPARE(f->state->userId(), userId);
        QCOMPARE(f->state->selectedBoardID(), boardId);
        // Takes the token from the store and checks it against the service and the client: all
        // three have to agree on the session that the exchange created.
        const QString token = f->tokens.values().value(AppStateFixture::account());
        QVERIFY(f->service.hasSession(token));
        QCOMPARE(f->api->sessionToken(), token);
        // The exchange, the session, the boards, then both providers as on restore.
        QCOMPARE(f->requestPaths(), (QStringList{QStringLiteral("POST /api/auth/desktop/exchange"),
                                                 QStringLiteral("GET /api/auth/session"),
                                                 QStringLiteral("GET /api/brevant/boards"),
                                                 QStringLiteral("GET /api/user/github/status"),
                                                 QStringLiteral("GET /api/user/github/repos"),
                                                 QStringLiteral("GET /api/user/gitlab/status"),
                                                 QStringLiteral("GET /api/user/gitlab/repos")}));
        // The one-time code went to the service as sent.
        QCOMPARE(QJsonDocument::fromJson(f->server.requests().first().body)
                     .object()
                     .value(QStringLiteral("code"))
                     .toString(),
                 QUrlQuery(back).queryItemValue(QStringLiteral("code")));
    }

    void refusedCallbacks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("laterGoodCallbackWorks");
        const QString mismatch =
            QStringLiteral("Sign-in callback did not match this app session. Try again.");
        const QString noCode = QStringLiteral("Sign-in callback was missing a session code");
        // The third column says whether the pending sign-in survives the refusal, so that the
        // correct callback sent afterwards can still finish it.
        QTest::newRow("wrong state") << "wrong" << mismatch << true;
        QTest::newRow("earlier state") << "earlier" << mismatch << true;
        QTest::newRow("no state") << "none" << mismatch << true;
        QTest::newRow("cancelled") << "cancelled" << mismatch << false;
        QTest::newRow("never started") << "unstarted" << mismatch << false;
        QTest::newRow("empty code") << "emptyCode" << noCode << true;
        QTest::newRow("no code") << "noCode" << noCode << true;
    }
    void refusedCallbacks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, laterGoodCallbackWorks);
        const QString userId =
            f->service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        // A code the service would accept. In the mismatch rows the refusal can therefore come
        // only from the state value.
        const QString code = f->service.issueHandoffCode(userId);
        awaitTask(f->state->restoreSession());

        QString pending;
        QUrl link;
        if (kind == QLatin1String("earlier")) {
            // Starting a second time replaces the pending value, so the first one no longer counts
            // although the app issued it.
            const QString first = beginSignIn();
            pending = beginSignIn();
            link = callback(code, first);
        } else if (kind == QLatin1String("unstarted")) {
            // Has the right form for a state value, but no sign-in was started that could have
            // sent it.
            link = callback(code, QStringLiteral("00000000-0000-0000-0000-000000000000"));
        } else {
            pending = beginSignIn();
            // Differs from the pending value only in case, so it shows that the comparison is
            // exact.
            if (kind == QLatin1String("wrong"))
                link = callback(code, pending.toLower());
            else if (kind == QLatin1String("none"))
                link = QUrl(QStringLiteral("zelvane://auth?code=") + code);
            else if (kind == QLatin1String("cancelled")) {
                f->state->cancelBrowserSignIn();
                QVERIFY(!f->state->waitingForBrowserSignIn());
                // Both code and state are right here; the cancellation alone has to make the
                // callback fail.
                link = callback(code, pending);
            } else if (kind == QLatin1String("emptyCode"))
                link = callback(QString(), pending);
            else
                link = QUrl(QStringLiteral("zelvane://auth?state=") + pending);
        }
        f->server.clearRequests();
        f->state->handleDeepLink(link);
        QTRY_COMPARE(f->state->globalBanner(), QStringLiteral("Unexpected response: ") + message);
        // The waiting display ends with any refusal, even in the rows where the sign-in itself
        // stays pending and can still be completed.
        QVERIFY(!f->state->waitingForBrowserSignIn());
        QCOMPARE(f->state->authState(), AuthState::signedOut);
        QVERIFY(f->server.requests().isEmpty()); // nothing was exchanged
        QVERIFY(f->tokens.values().isEmpty());

        // The pending sign-in survives a refused callback, not a cancellation.
        if (pending.isEmpty())
            pending = QStringLiteral("00000000-0000-0000-0000-000000000000");
        // The same code is used a second time. That works in the surviving rows because the
        // refused callback did not exchange it, so it is still unspent.
        f->state->handleDeepLink(callback(code, pending));
        if (laterGoodCallbackWorks) {
            QTRY_COMPARE(f->state->authState(), AuthState::signedIn);
        } else {
            // Here nothing should change, so there is no condition to wait for: let everything
            // finish, then check that the user is still signed out.
            QVERIFY(f->settle());
            QCOMPARE(f->state->authState(), AuthState::signedOut);
        }
    }

    void failedExchangeStoresNothing()
    {
        awaitTask(f->state->restoreSession());
        const QString pending = beginSignIn();
        // The state is right, so the callback passes the app's own checks and it is the service
        // that refuses the code.
        f->state->handleDeepLink(callback(QStringLiteral("no-such-code"), pending));
        // The service's message appears as it is, without the "Unexpected response: " lead that
        // the app's own refusals carry.
        QTRY_COMPARE(f->state->globalBanner(), QStringLiteral("Invalid or expired code"));
        QCOMPARE(f->state->authState(), AuthState::signedOut);
        QVERIFY(f->tokens.values().isEmpty());
        QVERIFY(!f->api->sessionToken());
    }

    void signOutWithStalledServiceClearsExactlyTheSessionFields()
    {
        f->signIn();
        AppState& s = *f->state;
        // Every request of the old session is set; the panels' store is
        // irrelevant here, the other requests must stay.
        s.navigator().setBoardPane(BoardPane::members);
        // The request holds a board store tied to the client. Sign-out has to let go of it with
        // the session it belongs to.
        s.navigator().setFullTask(FullTaskRequest{
            BoardStore::create(QStringLiteral("b1"), *f->api), Task{}, QStringLiteral("Engine"), {}});
        s.navigator().setEditTask(EditTaskRequest{{}, Task{}});
        s.navigator().setPendingTaskId(QStringLiteral("t1"));
        s.navigator().setPendingOpenPRTaskId(QStringLiteral("t2"));
        s.navigator().setShareBoard(ShareBoardRequest{QStringLiteral("b1")});
        s.navigator().setShowJoin(true);
        s.navigator().setShowNewBoardSheet(true);
        s.navigator().setBoardCommand(BoardCommand::exportPDF);
        s.navigator().setShowTour(true);
        s.setWindowIsNarrow(true);
        s.setBoardsError(QStringLiteral("old error"));
        s.setGlobalBanner(QStringLiteral("banner"));
        // Provider data, boards and selection are set by hand, which sends no requests. The
        // sign-out is then the only one in the list checked below.
        s.setGithubStatus(GitHubStatus{true, QStringLiteral("ada"), {}});
        s.setRepos({GitHubRepo{QStringLiteral("a/b"), {}, {}, {}}});
        s.setGitlabStatus(GitHubStatus{true, {}, {}});
        s.setGitlabRepos({GitHubRepo{QStringLiteral("c/d"), {}, {}, {}}});
        s.setBoards({Board{QStringLiteral("b1"), QStringLiteral("Engine")}});
        s.setSelectedBoardID(QStringLiteral("b1"));
        // The service accepts the request but gives no answer, so signOut() can finish only by
        // giving up the wait on its own.
        f->server.route("GET", QStringLiteral("/api/auth/signout"), ScriptedReply::stall());

        QElapsedTimer clock;
        clock.start();
        awaitTask(s.signOut());
        // An upper bound for the whole sign-out. A wait without a limit of its own would not
        // return in this time.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f->requestPaths(), QStringList{QStringLiteral("GET /api/auth/signout")});
        // The remote sign-out still carries the old token; without it the service could not tell
        // which session to end.
        QCOMPARE(f->server.requests().first().header("Authorization"), "Bearer " + f->token.toUtf8());

        // From here on come the fields that belong to the session: user, tokens, boards,
        // selection, open tasks and providers all go back to empty, and the pane to workspace.
        QCOMPARE(s.authState(), AuthState::signedOut);
        QVERIFY(f->tokens.values().isEmpty());
        QVERIFY(!f->api->sessionToken());
        QVERIFY(!s.userEmail() && !s.userName() && !s.userId());
        QVERIFY(s.boards().isEmpty() && !s.selectedBoardID());
        QCOMPARE(s.navigator().boardPane(), BoardPane::workspace);
        QVERIFY(!s.navigator().fullTask() && !s.navigator().editTask() && s.activeStore().isNull());
        QVERIFY(!s.githubStatus() && s.repos().isEmpty() && !s.gitlabStatus() && s.gitlabRepos().isEmpty());
        // Kept.
        QCOMPARE(s.navigator().pendingTaskId(), QStringLiteral("t1"));
        QCOMPARE(s.navigator().pendingOpenPRTaskId(), QStringLiteral("t2"));
        QCOMPARE(s.navigator().shareBoard(), ShareBoardRequest{QStringLiteral("b1")});
        QVERIFY(s.navigator().showJoin() && s.navigator().showNewBoardSheet() && s.navigator().showTour() &&
                s.windowIsNarrow());
        QCOMPARE(s.navigator().boardCommand(), BoardCommand::exportPDF);
        // Ending a session does not clear messages: the board error and the banner stay until
        // something else replaces them.
        QCOMPARE(s.boardsError(), QStringLiteral("old error"));
        QCOMPARE(s.globalBanner(), QStringLiteral("banner"));
    }

    // The stored token is forgotten before the remote sign-out is even
    // answered; a sign-in completed meanwhile keeps the last word.
    void signInDuringTheRemoteSignOutStands()
    {
        f->signIn();
        ScriptedReply hanging = ScriptedReply::json("{}");
        // Holds the sign-out's reply, so the test decides when the old session's sign-out may
        // finish.
        hanging.gate = std::make_shared<ReplyGate>();
        f->server.route("GET", QStringLiteral("/api/auth/signout"), hanging);
        // Not awaited: the coroutine runs up to its first wait before control returns here, and by
        // then the stored token must be gone.
        QCoro::Task<void> signingOut = f->state->signOut();
        QVERIFY(f->tokens.values().isEmpty());
        QCOMPARE(f->api->sessionToken(), f->token); // still sent with the sign-out

        // A second token for the same user, so the checks at the end can tell the new session from
        // the old one.
        const QString next = f->service.issueSession(f->userId);
        awaitTask(f->state->completeSignIn(next, QStringLiteral("ada@example.org")));
        // Opened only after the new sign-in is complete, so the old sign-out finishes last and
        // could clear a session that is not its own.
        hanging.gate->open();
        awaitTask(std::move(signingOut));
        QCOMPARE(f->state->authState(), AuthState::signedIn);
        // Both the store and the client must hold the new token; the clean-up of the old sign-out
        // may touch neither.
        QCOMPARE(f->tokens.values().value(f->state->keychainAccount()), next);
        QCOMPARE(f->api->sessionToken(), next);
    }

    void signOutEndsTheServiceSession()
    {
        f->signIn();
        awaitTask(f->state->signOut());
        // The stall test shows that the app signs out without an answer; this one shows that, when
        // the service does answer, its session ends as well.
        QVERIFY(!f->service.hasSession(f->token));
    }

    void expiryWhileSignedInShowsTheBanner()
    {
        f->signIn();
        // An open request of the session, set to show that an expiry clears such fields in the
        // same way as a sign-out.
        f->state->navigator().setEditTask(EditTaskRequest{{}, Task{}});
        f->service.endSession(f->token); // the service forgets the session
        // Any signed-in request could meet the expired session; here the board list does, and its
        // refusal has to end the session.
        awaitTask(f->state->loadBoards());
        QVERIFY(!f->state->boardsError()); // an expired session is no board error
        // Waits, because the sign-out that follows the refusal need not be complete when
        // loadBoards() returns.
        QTRY_COMPARE(f->state->authState(), AuthState::signedOut);
        QCOMPARE(f->state->globalBanner(), QStringLiteral("Your session expired. Please sign in again."));
        QVERIFY(f->tokens.values().isEmpty());
        QVERIFY(!f->state->navigator().editTask());
    }

    void providerRefusalDoesNotExpireTheSession()
    {
        f->signIn();
        // The same status as an expired session, but about the GitHub token. A 401 from this
        // address must not be taken as the end of the app's own session.
        f->server.route("GET", QStringLiteral("/api/user/github/status"),
                        ScriptedReply::json(R"({"error":"GitHub token revoked"})", 401));
        awaitTask(f->state->refreshGitHub());
        // Gives a sign-out started by the refusal time to happen before the test concludes that
        // there was none.
        QVERIFY(f->settle());
        QCOMPARE(f->state->authState(), AuthState::signedIn);
        QVERIFY(!f->state->globalBanner());
    }

    // Results of a session that ended while they were on their way are dropped.
    void lateResultsOfAnEndedSessionAreDropped_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("board list") << "boards";
        QTest::newRow("GitHub") << "github";
        QTest::newRow("GitLab") << "gitlab";
        QTest::newRow("task link") << "task";
    }
    void lateResultsOfAnEndedSessionAreDropped()
    {
        QFETCH(QString, operation);
        f->signIn();
        FakeUser* user = f->service.state.user(f->userId);
        // Both providers are connected so that a late reply would carry something to store; an
        // empty answer could be kept without being noticed.
        user->github.connected = true;
        user->gitlab.connected = true;
        const QString boardId = f->service.addBoard(QStringLiteral("Secret plans"), f->userId);
        const QString taskId = f->service.addTask(boardId, QString(), QStringLiteral("Hidden"));
        // Loads the new board into the list. The task link then passes the membership check, and
        // only the ended session can stop it.
        awaitTask(f->state->loadBoards());
        // Set only after the preparation. The delay leaves time to sign out while the reply is
        // still on its way.
        f->service.replyDelayMs = 300;

        // Without this the wait below would be satisfied by the requests of the preparation.
        f->server.clearRequests();
        // Empty for the task link, which runs by itself and gives the test nothing to await.
        std::optional<QCoro::Task<void>> running;
        if (operation == QLatin1String("task"))
            f->state->handleDeepLink(QUrl(QStringLiteral("zelvane://task/") + taskId));
        else if (operation == QLatin1String("boards"))
            running.emplace(f->state->loadBoards());
        else if (operation == QLatin1String("github"))
            running.emplace(f->state->refreshGitHub());
        else
            running.emplace(f->state->refreshGitLab());
        // The operation has to be under way: signing out before the request was sent would test a
        // different case.
        QVERIFY(f->server.waitForRequests(1));
        // Signs out without a request, so the service still answers the running one as if the
        // session were valid.
        f->state->signOutLocally();
        // The operation must run to its end, since the place where a late result could be stored
        // comes after its reply.
        if (running)
            awaitTask(std::move(*running));
        QVERIFY(f->settle());

        QCOMPARE(f->state->authState(), AuthState::signedOut);
        // Empty even though the list was loaded before: the sign-out cleared it and the late reply
        // must not fill it again.
        QVERIFY(f->state->boards().isEmpty() && !f->state->selectedBoardID());
        QVERIFY(!f->state->githubStatus() && !f->state->gitlabStatus());
        QVERIFY(!f->state->navigator().pendingTaskId());
        // The dropped load still has to end its loading state, or the next session would start
        // with the list shown as loading.
        QVERIFY(!f->state->isLoadingBoards());
    }
};

} // namespace tst_AppStateSession

// As the test class with Q_OBJECT is declared in this .cpp file, its moc output has to be included
// here to be compiled with it.
ZELVANE_TEST_MAIN(tst_AppStateSession::TestAppStateSession)
#include "tst_AppStateSession.moc"
