// What the program logs: loops that keep failing log once per streak, and no
// log line ever holds the session token, a one-time code or a request body.

#include "AppStateFixture.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/logging/FailureStreak.h"
#include "core/logging/Log.h"

#include <QLoggingCategory>
#include <QTest>
#include <QUrlQuery>

using namespace zelvane;

namespace tst_Logging {

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    captured.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') +
                    message);
}

} // namespace

class TestLogging : public QObject {
    Q_OBJECT

    QtMessageHandler m_previous = nullptr;

private slots:
    void initTestCase()
    {
        useTemporarySettings();
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*=true"));
    }
    void init()
    {
        captured.clear();
        m_previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }

    void streakLogsItsStartAndItsEndOnly()
    {
        FailureStreak streak(lcBoard(), QStringLiteral("Board reload"));
        streak.succeeded();
        QVERIFY(captured.isEmpty());
        for (int pass = 0; pass < 5; ++pass)
            streak.failed(QStringLiteral("Network error: offline"));
        QCOMPARE(captured.size(), 1);
        QVERIFY(captured[0].startsWith(QLatin1String("zelvane.board ")));
        QVERIFY(captured[0].contains(QLatin1String("Network error: offline")));
        streak.succeeded();
        streak.succeeded();
        QCOMPARE(captured.size(), 2);
        QVERIFY(captured[1].contains(QLatin1String("works again after 5 failed passes")));
        streak.failed(QStringLiteral("again"));
        QCOMPARE(captured.size(), 3);
    }

    void failedSignInLogsNoSecret()
    {
        AppStateFixture f;
        f.service.addUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));

        // A sign-in whose one-time code the service refuses: shown, not logged.
        f.state->beginBrowserSignIn();
        QCOMPARE(f.opened.size(), 1);
        const QString refusedState = QUrlQuery(f.opened.last()).queryItemValue(QStringLiteral("state"));
        const QString refusedCode = QStringLiteral("one-time-code-4f9a1c");
        f.state->handleDeepLink(
            QUrl(QStringLiteral("zelvane://auth?code=%1&state=%2").arg(refusedCode, refusedState)));
        QTRY_VERIFY(f.state->globalBanner());
        QVERIFY(!f.api->sessionToken()); // refused

        // A sign-in whose code is taken but whose session check then fails:
        // the sign-in stands, and the failure is logged.
        f.state->beginBrowserSignIn();
        const QUrl back = f.followHandoff(f.opened.last());
        const QString code = QUrlQuery(back).queryItemValue(QStringLiteral("code"));
        const QString state = QUrlQuery(back).queryItemValue(QStringLiteral("state"));
        QVERIFY(!code.isEmpty());
        const QString replyDetail = QStringLiteral("reply-detail-71c3");
        f.server.route(
            "GET", QStringLiteral("/api/auth/session"),
            ScriptedReply::json(
                QStringLiteral(R"({"message":"Session store down","detail":"%1"})").arg(replyDetail).toUtf8(),
                503));
        f.state->handleDeepLink(back);
        QTRY_VERIFY(f.api->sessionToken());
        const QString token = *f.api->sessionToken();
        QCOMPARE(f.state->authState(), AppState::AuthState::signedIn);
        // The session check runs after the token is in place: wait for its
        // line, then for the board list it goes on to load.
        QTRY_VERIFY(!captured.filter(QLatin1String("Session store down")).isEmpty());
        QTRY_VERIFY(!f.state->isLoadingBoards());

        const QStringList lines = captured.filter(QLatin1String("Session store down"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QLatin1String("zelvane.session ")), qPrintable(lines[0]));
        verifyNoSecret({token, code, state, refusedCode, refusedState, replyDetail});
    }

    void failedWriteLogsNoSecret()
    {
        AppStateFixture f;

        // A signed-in user whose task update the service refuses, while the
        // board's reload fails too.
        f.signIn();
        const QString boardId = f.service.addBoard(QStringLiteral("Roadmap"), f.userId);
        const QString columnId = f.service.addColumn(boardId, QStringLiteral("To Do"));
        const QString taskId = f.service.addTask(boardId, columnId, QStringLiteral("Plan"));
        BoardStore store(boardId, *f.api);
        awaitTask(store.refresh());
        const QString secretTitle = QStringLiteral("private-title-9d2e");
        f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                       ScriptedReply::json(R"({"message":"Refused"})", 500));
        f.server.route("GET", QStringLiteral("/api/brevant/boards/") + boardId + QStringLiteral("/bootstrap"),
                       ScriptedReply::json(R"({"message":"Down"})", 503));
        bool failed = false;
        try {
            awaitTask(store.updateTask(taskId, QJsonObject{{QStringLiteral("title"), secretTitle}}));
        } catch (const APIError&) {
            failed = true;
        }
        QVERIFY(failed);
        awaitTask(store.refresh());
        QVERIFY(store.error());

        // Something was logged, so the capture itself works.
        QVERIFY2(captured.join(QLatin1Char('\n')).contains(QLatin1String("zelvane.board")),
                 qPrintable(captured.join(QLatin1Char('\n'))));
        QVERIFY(!f.token.isEmpty());
        verifyNoSecret({f.token, secretTitle});
    }

    // The members of a board's reload join the reload's failure streak: a
    // member list that keeps failing is logged once, not on every pass.
    void boardMembersFailureLogsOncePerStreak()
    {
        AppStateFixture f;
        f.signIn();
        const QString boardId = f.service.addBoard(QStringLiteral("Roadmap"), f.userId);
        const QString membersPath =
            QStringLiteral("/api/brevant/boards/") + boardId + QStringLiteral("/members");
        BoardStore store(boardId, *f.api);
        awaitTask(store.refresh());
        f.server.route("GET", membersPath, ScriptedReply::json(R"({"message":"Members offline"})", 503));
        for (int pass = 0; pass < 3; ++pass)
            awaitTask(store.refresh());
        QVERIFY(!store.error()); // silent on screen
        QCOMPARE(captured.filter(QLatin1String("started failing")).size(), 1);
        QCOMPARE(captured.filter(QLatin1String("Members offline")).size(), 1);

        f.server.route("GET", membersPath, ScriptedReply::json(R"({"members":[]})"));
        awaitTask(store.refresh());
        awaitTask(store.refresh());
        QCOMPARE(captured.filter(QLatin1String("works again after 3 failed passes")).size(), 1);
    }

private:
    static void verifyNoSecret(const QStringList& secrets)
    {
        const QString all = captured.join(QLatin1Char('\n'));
        for (const QString& secret : secrets) {
            QVERIFY(!secret.isEmpty());
            QVERIFY2(!all.contains(secret), qPrintable(secret + QLatin1String(" in:\n") + all));
        }
        QVERIFY2(!all.contains(QLatin1String("Authorization"), Qt::CaseInsensitive), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("Cookie"), Qt::CaseInsensitive), qPrintable(all));
    }
};

} // namespace tst_Logging

ZELVANE_GUILESS_TEST_MAIN(tst_Logging::TestLogging)
#include "tst_Logging.moc"
