// What the program logs: loops that keep failing log once per streak, and no
// log line ever holds the session token, a one-time code or a request body.

#include "AppStateFixture.h"
#include "core/board/BoardStore.h"
#include "core/logging/FailureStreak.h"
#include "core/logging/Log.h"

#include <QLoggingCategory>
#include <QTest>
#include <QUrlQuery>

using namespace zelvane;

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

    void failedSignInAndFailedWriteLogNoSecret()
    {
        AppStateFixture f;

        // A sign-in whose one-time code the service refuses.
        f.opened.clear();
        f.state->beginBrowserSignIn();
        QCOMPARE(f.opened.size(), 1);
        const QString state = QUrlQuery(f.opened.last()).queryItemValue(QStringLiteral("state"));
        const QString code = QStringLiteral("one-time-code-4f9a1c");
        f.state->handleDeepLink(QUrl(QStringLiteral("zelvane://auth?code=%1&state=%2").arg(code, state)));
        QTRY_VERIFY(!f.state->waitingForBrowserSignIn());
        QVERIFY(!f.api->sessionToken()); // refused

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
            awaitTask(store.updateTask(taskId, QJsonObject{{"title", secretTitle}}));
        } catch (const APIError&) {
            failed = true;
        }
        QVERIFY(failed);
        awaitTask(store.refresh());
        QVERIFY(store.error());

        const QString all = captured.join(QLatin1Char('\n'));
        // Something was logged, so the capture itself works.
        QVERIFY2(all.contains(QLatin1String("zelvane.board")), qPrintable(all));
        QVERIFY(!f.token.isEmpty());
        QVERIFY2(!all.contains(f.token), qPrintable(all));
        QVERIFY2(!all.contains(code), qPrintable(all));
        QVERIFY2(!all.contains(state), qPrintable(all));
        QVERIFY2(!all.contains(secretTitle), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("Authorization"), Qt::CaseInsensitive), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("Cookie"), Qt::CaseInsensitive), qPrintable(all));
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_Logging.moc"
