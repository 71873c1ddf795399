// Work belongs to the session that started it: whatever of one user's work
// is still waiting or half done when the session ends (a sign-out, another
// user's sign-in) never goes out with the next session's token. Checked at
// the in-memory service's request log, which holds the token each request
// carried.

#include "AppStateFixture.h"
#include "BoardFixture.h"
#include "EventQueue.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "core/files/AttachmentUploadQueue.h"
#include "core/notifications/BoardNotificationStore.h"
#include "ui/markdown/MarkdownUploads.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using namespace zelvane;

namespace tst_SessionWork {

namespace {

QByteArray bearer(const QString& token)
{
    return "Bearer " + token.toUtf8();
}

// The requests that carried `token`, as "METHOD path".
QStringList carrying(const TestServer& server, const QString& token)
{
    QStringList out;
    for (const RecordedRequest& r : server.requests())
        if (r.header("Authorization") == bearer(token))
            out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
    return out;
}

QList<PendingUpload> someFiles(int count)
{
    QList<PendingUpload> out;
    for (int i = 1; i <= count; ++i)
        out << PendingUpload::make(QStringLiteral("file-%1.txt").arg(i), QStringLiteral("text/plain"),
                                   "content");
    return out;
}

} // namespace

class TestSessionWork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // Each kind of work that outlives the moment it began, caught half done
    // by the end of its session and the next user's sign-in: its remaining
    // requests are refused unsent, never sent with the new token.
    void remainingRequestsNeverCarryTheNextToken_data()
    {
        QTest::addColumn<QString>("work");
        for (const char* work : {"attachment queue", "markdown uploads", "task creation's files",
                                 "column deletion", "board poll", "activity poll"})
            QTest::newRow(work) << QString::fromLatin1(work);
    }
    void remainingRequestsNeverCarryTheNextToken()
    {
        QFETCH(QString, work);
        BoardFixture f;
        const QString ada = *f.client->sessionToken();
        const QString bob =
            f.fake.addSignedInUser(QStringLiteral("Bob"), QStringLiteral("bob@example.org")).token;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        const QString task = f.fake.addTask(f.boardId, todo, QStringLiteral("Plan"));
        f.fake.addTask(f.boardId, todo, QStringLiteral("Book"));
        f.load();
        f.server.clearRequests();

        // The writes sent before the session ends wait for the gate, so that
        // the rest of the work waits behind them.
        const auto gate = std::make_shared<ReplyGate>();
        bool switched = false;
        const bool holdWrites = !work.endsWith(QStringLiteral(" poll"));
        f.server.setFallback([&](const RecordedRequest& r) {
            ScriptedReply reply = f.fake.handle(r);
            if (holdWrites && !switched && r.method != "GET")
                reply.gate = gate;
            return reply;
        });
        QObject owner;
        AttachmentUploadQueue queue(*f.client);
        auto* markdown = new MarkdownUploads(*f.client, &owner);
        QSignalSpy markdownFailed(markdown, &MarkdownUploads::failed);
        BoardNotificationStore feed(*f.client);
        std::optional<QCoro::Task<QString>> creating;
        std::optional<QCoro::Task<bool>> deleting;
        int queueFailures = 0;
        const auto switchSession = [&] {
            switched = true;
            f.client->setSessionToken(bob);
        };

        if (work == u"attachment queue") {
            queue.add(f.boardId, f.store.get(), task, someFiles(4), &owner,
                      [&](const PendingUpload&, const std::optional<QString>& failure) {
                          queueFailures += failure ? 1 : 0;
                      });
            QVERIFY(f.server.waitForRequests(3));
            switchSession();
            gate->open();
            QTRY_COMPARE(queue.pending(), 0);
            QCOMPARE(queueFailures, 1);
        } else if (work == u"markdown uploads") {
            markdown->start(someFiles(2));
            QVERIFY(f.server.waitForRequests(1));
            switchSession();
            gate->open();
            QTRY_VERIFY(!markdown->isRunning());
            QCOMPARE(markdownFailed.size(), 1);
            QCOMPARE(markdownFailed.first().first().toString(),
                     QStringLiteral("file-2.txt: Your session has expired. Please sign in again."));
        } else if (work == u"task creation's files") {
            creating.emplace(f.store->createTask(
                {.title = QStringLiteral("New"), .columnId = todo, .files = someFiles(2)}));
            QVERIFY(f.server.waitForRequests(1));
            switchSession();
            gate->open();
            const APIError error = errorOf(std::move(*creating));
            QCOMPARE(error.kind(), APIError::Kind::unauthorized);
        } else if (work == u"column deletion") {
            deleting.emplace(f.store->deleteColumn(todo, done));
            QVERIFY(f.server.waitForRequests(1));
            switchSession();
            gate->open();
            QCOMPARE(errorOf(std::move(*deleting)).kind(), APIError::Kind::unauthorized);
        } else if (work == u"board poll") {
            f.store->setIntervals({30ms, 10s});
            f.store->start();
            QTRY_VERIFY(f.bootstraps() >= 1);
            switchSession();
            QVERIFY(pauseGoesBy(30ms));
            QVERIFY(f.settle());
            // Not the board's error: the session's end is the sign-out's business.
            QCOMPARE(f.store->error(), std::nullopt);
            f.store->stop();
        } else {
            feed.setPollInterval(30ms);
            feed.start();
            QTRY_VERIFY(feed.loaded());
            switchSession();
            QVERIFY(pauseGoesBy(30ms));
            QVERIFY(f.settle());
            feed.stop();
        }
        QVERIFY(f.settle());
        QVERIFY2(!carrying(f.server, ada).isEmpty(), "the work began in the first session");
        QVERIFY2(carrying(f.server, bob).isEmpty(),
                 qPrintable(carrying(f.server, bob).join(QStringLiteral(", "))));
    }

    // Files upload (three sending, the rest waiting) when the session ends,
    // by the user's sign-out or as it expires, and another member signs in:
    // the waiting ones are cancelled and said so, the three sending end with
    // their own session's token, and nothing goes out in the new user's name.
    void sessionEndCancelsWaitingUploads_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("banner");
        QTest::newRow("sign-out") << false << 5
                                  << QStringLiteral("2 uploads that had not started were cancelled.");
        QTest::newRow("expiry") << true << 4
                                << QStringLiteral(
                                       "Your session expired. Please sign in again. 1 upload that had not "
                                       "started was cancelled.");
    }
    void sessionEndCancelsWaitingUploads()
    {
        QFETCH(bool, expired);
        QFETCH(int, files);
        QFETCH(QString, banner);
        AppStateFixture f;
        f.signIn();
        const QString ada = f.token;
        const QString board = f.service.addBoard(QStringLiteral("Launch"), f.userId);
        const QString task = f.service.addTask(board, f.service.addColumn(board, QStringLiteral("To Do")),
                                               QStringLiteral("Plan"));
        const auto gate = std::make_shared<ReplyGate>();
        f.server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"), [&](const RecordedRequest& r) {
            ScriptedReply reply = f.service.handle(r);
            reply.gate = gate;
            return reply;
        });
        AttachmentUploadQueue& queue = f.state->attachmentUploads();
        queue.add(board, nullptr, task, someFiles(files));
        QVERIFY(f.server.waitForRequests(3));
        QCOMPARE(queue.waiting(), files - 3);

        if (expired)
            f.state->handleSessionExpired();
        else
            awaitTask(f.state->signOut());
        QCOMPARE(f.state->authState(), AppState::AuthState::signedOut);
        QCOMPARE(f.state->globalBanner(), std::optional(banner));
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(queue.pending(), 3);

        const FakeService::Account bob =
            f.service.addSignedInUser(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        awaitTask(f.state->completeSignIn(bob.token, QStringLiteral("bob@example.org")));
        gate->open();
        QTRY_COMPARE(queue.pending(), 0);
        QVERIFY(f.settle());

        const auto attachments = [&](const QString& token) {
            return carrying(f.server, token).filter(QStringLiteral("/attachments"));
        };
        QCOMPARE(attachments(ada).size(), 3);
        QVERIFY2(attachments(bob.token).isEmpty(),
                 qPrintable(attachments(bob.token).join(QStringLiteral(", "))));
        QCOMPARE(f.service.state.task(task)->attachments.size(), 3);
    }
};

} // namespace tst_SessionWork

ZELVANE_TEST_MAIN(tst_SessionWork::TestSessionWork)
#include "tst_SessionWork.moc"
