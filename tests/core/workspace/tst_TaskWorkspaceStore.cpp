// The full task view's store against the in-memory service on loopback: the
// first load, the refresh loop, posting, and replies that come late or out of
// order.

#include "BoardFixture.h"
#include "FaultScript.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "core/workspace/TaskWorkspaceStore.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_TaskWorkspaceStore {
using namespace std::chrono_literals;

namespace {

// Loading and posting comments share this path, so tests that count or fake requests name the
// method as well.
const QString commentsPath = QStringLiteral("/api/brevant/tasks/comments");
// The two links differ in host and shape, and the store picks the details endpoint from them: this
// one leads to /api/github/pr, the next to /api/gitlab/mr.
const QString githubUrl = QStringLiteral("https://github.com/acme/app/pull/7");
const QString gitlabUrl = QStringLiteral("https://gitlab.com/acme/app/-/merge_requests/9");

// Builds the body of a details reply. The login sits inside a nested author object, and the title
// is what tests compare to tell one reply from another.
QByteArray details(int number, const QString& title, const QString& author = QStringLiteral("octo"))
{
    return QJsonDocument(
               QJsonObject{{QStringLiteral("number"), number},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("author"), QJsonObject{{QStringLiteral("login"), author}}}})
        .toJson(QJsonDocument::Compact);
}

// Runs a post to its end without anybody waiting for it.
QCoro::Task<void> finish(QCoro::Task<std::optional<PostedComment>> post, bool* done)
{
    // The flag is set after the await returns, so a post that throws leaves it false and a test
    // polling it runs into its timeout. The pointer has to stay valid until the post ends.
    co_await std::move(post);
    *done = true;
}

} // namespace

// Runs the store against a fresh fixture in each test. Helpers read or change the fake service
// directly, while the store is driven through its public calls and judged by three things: the
// requests the server recorded, the state the store shows and the signals it sends. Most tests
// await a single refresh or post; those about the loop call start() and rely on cleanup() or
// stop() to end it.
class TestTaskWorkspaceStore : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;
    // Declared after the fixture, so that even implicit destruction takes the store down before
    // the client it was built on.
    std::unique_ptr<TaskWorkspaceStore> ws;
    // The id the fake service handed out in init(); the path and comment helpers below depend on
    // it.
    QString taskId;

    // Builds the argument the store expects from the fake's current link. Tests get a copy, so
    // changing its prUrl or boardId leaves the service's own task as it was. The id must name a
    // task the fake knows, since the result is dereferenced unchecked.
    Task task() const
    {
        Task t;
        t.id = taskId;
        t.boardId = f->boardId;
        t.prUrl = f->fake.state.task(taskId)->prUrl;
        return t;
    }
    // The rest needs its own leading slash: "/can-comment" gives
    // /api/brevant/tasks/<id>/can-comment.
    QString taskPath(const char* rest) const
    {
        return QStringLiteral("/api/brevant/tasks/") + taskId + QLatin1String(rest);
    }
    // Lists the recorded requests in order, as in "GET /api/github/pr". The link asked for travels
    // in the query, which the path leaves out, so expected lists need no encoded address.
    QStringList paths() const
    {
        QStringList out;
        for (const RecordedRequest& r : f->server.requests())
            out.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
        return out;
    }
    // Writes straight into the fake's data, without a request, so the comment stays out of the
    // recorded paths and the store learns of it by loading.
    void addComment(const QString& author, const QString& content)
    {
        FakeComment c;
        c.taskId = taskId;
        c.author = author;
        c.content = content;
        f->fake.addComment(c);
    }
    // Keeps the store's order, and turns a comment without content into an empty string so that it
    // still counts in a comparison.
    QStringList shownComments() const
    {
        QStringList out;
        for (const TaskComment& c : ws->comments())
            out.append(c.content.value_or(QString()));
        return out;
    }
    // Sets a fixed reply for the endpoint. Routing the same method and path again replaces it,
    // which several tests use to change the answer halfway.
    void routeDetails(const QString& path, const QByteArray& body)
    {
        f->server.route("GET", path, ScriptedReply::json(body));
    }

private slots:
    // Runs before each test function and each data row. The order follows the dependencies: the
    // column needs a board, the task needs the column, and the store needs the client. The loop is
    // not started here, so a test that skips start() sees just the requests it causes itself.
    void init()
    {
        f = std::make_unique<BoardFixture>();
        const QString column = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        FakeTask t;
        t.boardId = f->boardId;
        t.columnId = column;
        t.title = QStringLiteral("Ship it");
        t.prUrl = githubUrl;
        t.createdBy = f->userId;
        taskId = f->fake.addTask(t);
        routeDetails(QStringLiteral("/api/github/pr"), details(7, QStringLiteral("Add login")));
        ws = std::make_unique<TaskWorkspaceStore>(*f->client);
        // A short pause keeps the loop tests quick. A test that has to measure the pause sets a
        // longer one before start().
        ws->setIntervals({60ms});
    }

    void cleanup()
    {
        // The store goes first, while the client it was built on still exists.
        ws.reset();
        f.reset();
    }

    // The five requests go out together; the flag stays up until the last
    // reply, then the loop asks for the comments and the verdict, in turn.
    void firstLoadThenLoop()
    {
        addComment(QStringLiteral("Ada"), QStringLiteral("First"));
        // With 250 ms between passes there is time to clear the recorded requests after the load
        // and before the first pass goes out, and the pause is long enough to measure.
        ws->setIntervals({250ms});
        // Holding back one of the five replies keeps the load unfinished although the other four
        // come in.
        auto stats = f->hold("GET", taskPath("/contributor-stats"));
        QElapsedTimer clock;
        clock.start();
        qint64 loaded = -1;
        QList<qint64> arrivals;
        // The watchers end with this test: later requests (the loop keeps
        // running until cleanup) must not reach its locals.
        QObject watchers;
        connect(ws.get(), &TaskWorkspaceStore::commentsLoadingChanged, &watchers, [&] {
            // The signal comes for both directions of the flag; the moment it drops is the end of
            // the load.
            if (!ws->commentsLoading())
                loaded = clock.elapsed();
        });
        // Arrivals are taken from the same clock as the end of the load, so the two can be
        // subtracted.
        connect(&f->server, &TestServer::requestReceived, &watchers,
                [&] { arrivals.append(clock.elapsed()); });
        ws->start(task());
        // Checked without returning to the event loop: start() has to raise the flag before it
        // returns.
        QVERIFY(ws->commentsLoading());
        QVERIFY(f->server.waitForRequests(5));
        QCOMPARE(paths(),
                 (QStringList{QStringLiteral("GET ") + commentsPath, QStringLiteral("GET /api/github/pr"),
                              QStringLiteral("GET ") + taskPath("/can-comment"),
                              QStringLiteral("GET ") + f->membersPath(),
                              QStringLiteral("GET ") + taskPath("/contributor-stats")}));
        // Comments, details and members show up as their own replies arrive, without waiting for
        // the held statistics.
        QTRY_COMPARE(shownComments(), QStringList{QStringLiteral("First")});
        QTRY_VERIFY(ws->pr().has_value());
        QTRY_COMPARE(ws->members().size(), 1);
        QVERIFY(ws->commentsLoading());
        QVERIFY(f->settle());
        // Asked again after settling, so that a flag dropped a little late by the four finished
        // replies would be noticed.
        QVERIFY(ws->commentsLoading());
        stats->open();
        QTRY_VERIFY(!ws->commentsLoading());
        QVERIFY(ws->contributor().has_value());
        // Requests and arrivals are cleared together, so that arrivals.first() below belongs to
        // the loop's first pass and not to the load.
        f->server.clearRequests();
        arrivals.clear();

        // The pause counts from the end of the load.
        QVERIFY(f->server.waitForRequests(2, 3000));
        // Leaves 5 ms of slack for timer rounding: if the load ended at 40 ms, the first request
        // of the loop may not arrive before 285 ms.
        QVERIFY2(arrivals.first() - loaded >= 245, qPrintable(QString::number(arrivals.first() - loaded)));
        QCOMPARE(paths(), (QStringList{QStringLiteral("GET ") + commentsPath,
                                       QStringLiteral("GET ") + taskPath("/can-comment")}));

        // A pass whose verdict has not come back yet holds the next one off.
        auto verdict = f->hold("GET", taskPath("/can-comment"));
        f->server.clearRequests();
        QVERIFY(f->server.waitForRequests(2, 3000));
        // Longer than a pause from this pass's start, when a next pass not
        // held off would have gone out.
        QVERIFY(pauseGoesBy(250ms));
        QVERIFY(f->settle());
        // The two are this pass's comments and its held check; a third would mean that the next
        // pass had started without waiting.
        QCOMPARE(f->server.requests().size(), 2);
        verdict->open();
        QVERIFY(f->server.waitForRequests(3, 3000));
        // Index 2 is the first request after the held pass, and a pass begins with the comments.
        QCOMPARE(f->server.requests().at(2).path, commentsPath);
    }

    // Work of a stopped loop changes nothing, failures included.
    void stopDropsWhatIsInFlight()
    {
        // With a comment on the service, an empty list at the end shows that the reply was
        // dropped, not that there was nothing to load.
        addComment(QStringLiteral("Ada"), QStringLiteral("First"));
        auto comments = f->hold("GET", commentsPath);
        f->server.route("GET", QStringLiteral("/api/github/pr"), [&](const RecordedRequest&) {
            ScriptedReply reply = FakeService::errorReply(500, QStringLiteral("boom"));
            // The delay lets the failure arrive after stop(), so the error path is tested along
            // with the held successful reply.
            reply.delayMs = 100;
            return reply;
        });
        ws->start(task());
        QVERIFY(f->server.waitForRequests(5));
        ws->stop();
        QVERIFY(!ws->isRunning());
        comments->open();
        QVERIFY(f->settle());
        QVERIFY(ws->comments().isEmpty());
        QCOMPARE(ws->prError(), std::nullopt);
        QCOMPARE(ws->postError(), std::nullopt);
        // The loading flag has to come down even though the reply it stood for is ignored.
        QVERIFY(!ws->prLoading());
        // Nor does the loop go on.
        f->server.clearRequests();
        // Waits for a full pause as set in init(), after which a loop still alive would have sent
        // its next pass.
        QVERIFY(pauseGoesBy(60ms));
        QVERIFY(f->settle());
        QVERIFY(f->server.requests().isEmpty());
    }

    // Destroys the store while its requests are out and then releases a reply. There is no state
    // left to compare: the test passes if whatever continues after the reply does not touch the
    // destroyed store.
    void storeGoneMidRequest()
    {
        auto comments = f->hold("GET", commentsPath);
        ws->start(task());
        QVERIFY(f->server.waitForRequests(5));
        ws.reset();
        comments->open();
        QVERIFY(f->settle());
    }

    void postBody_data()
    {
        // The action is the raw value ReviewAction parses; flagOn is the key expected to be true
        // in the posted body. The two mostly differ, as in "approve" and "approvePR". An empty
        // pair stands for a plain comment.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("flagOn");
        QTest::newRow("comment only") << QString() << QString();
        QTest::newRow("approve") << "approve"
                                 << "approvePR";
        QTest::newRow("request changes") << "requestChanges"
                                         << "requestChanges";
        QTest::newRow("close") << "close"
                               << "closePR";
        QTest::newRow("merge") << "merge"
                               << "mergePR";
    }

    void postBody()
    {
        QFETCH(QString, action);
        QFETCH(QString, flagOn);
        // The empty string of the first row yields no action, which the outcome check below takes
        // as a plain comment.
        const std::optional<ReviewAction> chosen = ReviewAction::fromRawValue(action);
        // The surrounding spaces, the line break and the asterisks show that the text is sent as
        // typed, neither trimmed nor converted.
        const std::optional<PostedComment> posted = awaitTask(
            ws->postComment(task(), QStringLiteral("Ada L."), QStringLiteral("  Looks *good*\n"), chosen));
        const QList<QJsonObject> bodies = f->bodies("POST", commentsPath);
        QCOMPARE(bodies.size(), 1);
        // All four flags are part of the body even when false, and comparing whole objects also
        // catches a key too many. For "approve", the insert below replaces the false of approvePR
        // and the other three stay false.
        QJsonObject expected{{QStringLiteral("taskId"), taskId},
                             {QStringLiteral("author"), QStringLiteral("Ada L.")},
                             {QStringLiteral("content"), QStringLiteral("  Looks *good*\n")},
                             {QStringLiteral("approvePR"), false},
                             {QStringLiteral("requestChanges"), false},
                             {QStringLiteral("closePR"), false},
                             {QStringLiteral("mergePR"), false}};
        if (!flagOn.isEmpty())
            expected.insert(flagOn, true);
        QCOMPARE(bodies.first(), expected);
        // The service reports the outcome of what was asked for.
        QVERIFY(posted.has_value());
        // Picks the field of the reply that belongs to the chosen action: none reads githubSync,
        // close reads githubClosePR, and merge is what remains at the end of the chain.
        const std::optional<ProviderAction> outcome =
            !chosen                                   ? posted->githubSync
            : *chosen == ReviewAction::approve        ? posted->githubApproval
            : *chosen == ReviewAction::requestChanges ? posted->githubRequestChanges
            : *chosen == ReviewAction::close          ? posted->githubClosePR
                                                      : posted->githubMergePR;
        QVERIFY(outcome.has_value());
        // Then comments, details and statistics, one after another.
        const QStringList after = paths().mid(paths().indexOf(QStringLiteral("POST ") + commentsPath) + 1);
        // Compared right after the await, without polling, so postComment() must have sent its
        // reloads before it ends. No loop runs here that could mix in requests of its own.
        QCOMPARE(after,
                 (QStringList{QStringLiteral("GET ") + commentsPath, QStringLiteral("GET /api/github/pr"),
                              QStringLiteral("GET ") + taskPath("/contributor-stats")}));
        QCOMPARE(shownComments(), QStringList{QStringLiteral("  Looks *good*\n")});
        QVERIFY(!ws->posting());
    }

    void failedPostReloadsNothing()
    {
        // A leftover error from earlier. The new attempt has to clear it, and the new failure must
        // not take its place.
        ws->setPostError(QStringLiteral("old"));
        failNext(f->server, f->fake, "POST", commentsPath, 502, QStringLiteral("Bad gateway"));
        QSignalSpy posting(ws.get(), &TaskWorkspaceStore::postingChanged);
        try {
            // The failure reaches the caller as an exception; the checks below show that postError
            // stays empty, so showing the text is left to whoever called.
            awaitTask(ws->postComment(task(), QStringLiteral("Ada"), QStringLiteral("Hi"), std::nullopt));
            QFAIL("the post should fail");
        } catch (const APIError& error) {
            QCOMPARE(error.description(), QStringLiteral("Bad gateway"));
        }
        QCOMPARE(ws->postError(), std::nullopt);
        QVERIFY(!ws->posting());
        // Two changes, up and down: the flag also falls when the post throws.
        QCOMPARE(posting.size(), 2);
        // The POST stands alone, so a failed post is followed by no reload.
        QCOMPARE(paths(), QStringList{QStringLiteral("POST ") + commentsPath});
    }

    // The connection closes after the service saved the comment: sent once,
    // the discussion shows it once, and since it is there the post counts
    // as done (the provider's outcomes unknown), with a line saying so.
    void aLostPostReplyReloadsTheComments()
    {
        // An older comment makes sure that the expected list is a real reload and that the new
        // comment is added to what was there.
        addComment(QStringLiteral("Bo"), QStringLiteral("Earlier"));
        f->server.setFault(*ServerFault::parse(QStringLiteral("close writes")));
        const std::optional<PostedComment> posted =
            awaitTask(ws->postComment(task(), QStringLiteral("Ada"), QStringLiteral("Hi"), std::nullopt));
        // No exception, yet no value either: the outcomes are unknown, and the text in prResult
        // tells what happened instead.
        QVERIFY(!posted);
        QCOMPARE(ws->prResult(),
                 QStringLiteral("The connection was lost after sending, but the comment was saved."));
        QCOMPARE(shownComments(), (QStringList{QStringLiteral("Earlier"), QStringLiteral("Hi")}));
        // Sending again after the lost reply would save the comment twice.
        QCOMPARE(f->sent("POST", commentsPath).size(), 1);
        QVERIFY(!ws->posting());
    }

    void unreadablePostReplyStillReloads()
    {
        // The fake handles the request first, so the comment is saved; its own reply is then
        // thrown away for one that does not decode, with a string as the value of "success".
        f->server.route("POST", commentsPath, [&](const RecordedRequest& r) {
            f->fake.handle(r);
            return ScriptedReply::json(R"({"githubSync":{"success":"yes"}})", 201);
        });
        const auto posted =
            awaitTask(ws->postComment(task(), QStringLiteral("Ada"), QStringLiteral("Hi"), std::nullopt));
        // An unreadable body with a success status counts as posted: the call returns without a
        // value rather than throwing, and the reloads of comments and details still run.
        QCOMPARE(posted.has_value(), false);
        QCOMPARE(shownComments(), QStringList{QStringLiteral("Hi")});
        QVERIFY(ws->pr().has_value());
    }

    // A poll sent before a post must not hide the posted comment when its
    // reply comes last.
    void olderCommentsReplyIsDropped()
    {
        addComment(QStringLiteral("Ada"), QStringLiteral("First"));
        // Gives each load its own gate, in order of arrival: gates[0] belongs to the poll,
        // gates[1] to the reload after the post. That way the replies can be released in reverse.
        auto held = holdEach(f->server, f->fake, "GET", commentsPath);
        auto poll = ws->refreshComments(taskId);
        QTRY_COMPARE(held->gates.size(), 1);
        bool postDone = false;
        auto post =
            finish(ws->postComment(task(), QStringLiteral("Ada"), QStringLiteral("Second"), std::nullopt),
                   &postDone);
        // A second gate shows that the POST is through and its reload has been sent, so the newer
        // request is certain to be waiting before its gate opens.
        QTRY_COMPARE(held->gates.size(), 2);
        held->gates[1]->open();
        QTRY_VERIFY(postDone);
        QCOMPARE(shownComments(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        held->gates[0]->open();
        // Waits until the poll has dealt with its late reply; comparing earlier could pass before
        // the old reply had any chance to do harm.
        awaitTask(std::move(poll));
        QCOMPARE(shownComments(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    }

    // Details asked for an address the task no longer links are dropped;
    // an emptied link leaves no details behind.
    void detailsFollowTheLink()
    {
        // Shared with the route's handler, which may be called after this scope has moved on, so
        // neither side has to outlive the other.
        auto github = std::make_shared<ReplyGate>();
        f->server.route("GET", QStringLiteral("/api/github/pr"), [&, github](const RecordedRequest&) {
            ScriptedReply reply = ScriptedReply::json(details(7, QStringLiteral("Old")));
            reply.gate = github;
            return reply;
        });
        routeDetails(QStringLiteral("/api/gitlab/mr"), details(9, QStringLiteral("New")));
        Task t = task();
        // Started but not awaited. The flag is up at once, and the gate keeps this request out
        // while the link changes.
        auto old = ws->refreshPR(t);
        QVERIFY(ws->prLoading());
        // The store learns of the new link from the task passed to the next call, which makes the
        // earlier request outdated.
        t.prUrl = gitlabUrl;
        awaitTask(ws->refreshPR(t));
        QCOMPARE(ws->pr()->title, QStringLiteral("New"));
        QVERIFY(ws->prLoading()); // the old request is still out
        github->open();
        awaitTask(std::move(old));
        QCOMPARE(ws->pr()->title, QStringLiteral("New"));
        // The flag covers all details requests still out, not the latest alone: two out, then one
        // after the GitLab reply, and down once the old one has ended, although its content was
        // dropped.
        QVERIFY(!ws->prLoading());

        // Unlinked while a load runs.
        auto again = std::make_shared<ReplyGate>();
        f->server.route("GET", QStringLiteral("/api/gitlab/mr"), [&, again](const RecordedRequest&) {
            ScriptedReply reply = ScriptedReply::json(details(9, QStringLiteral("Late")));
            reply.gate = again;
            return reply;
        });
        auto late = ws->refreshPR(t);
        // The link is now present but empty. Such a call sends nothing and clears the details at
        // once, and the late reply must neither bring them back nor leave an error.
        t.prUrl = QString();
        awaitTask(ws->refreshPR(t));
        QCOMPARE(ws->pr(), std::nullopt);
        again->open();
        awaitTask(std::move(late));
        QCOMPARE(ws->pr(), std::nullopt);
        QCOMPARE(ws->prError(), std::nullopt);
    }

    void detailsEndpoint_data()
    {
        // An empty path in a row means that no request is expected.
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("github") << std::optional<QString>(githubUrl) << "/api/github/pr";
        QTest::newRow("gitlab") << std::optional<QString>(gitlabUrl) << "/api/gitlab/mr";
        // Spaces are not trimmed away: they count as a link and go to the GitHub endpoint, unlike
        // the empty and absent links below.
        QTest::newRow("spaces only") << std::optional<QString>(QStringLiteral("  ")) << "/api/github/pr";
        QTest::newRow("empty") << std::optional<QString>(QStringLiteral("")) << QString();
        QTest::newRow("absent") << std::optional<QString>() << QString();
    }

    void detailsEndpoint()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(QString, path);
        // init() has already routed the GitHub endpoint; with this one, both have a reply that can
        // be read.
        routeDetails(QStringLiteral("/api/gitlab/mr"), details(9, QStringLiteral("MR")));
        Task t = task();
        t.prUrl = url;
        QSignalSpy loading(ws.get(), &TaskWorkspaceStore::prLoadingChanged);
        awaitTask(ws->refreshPR(t));
        if (path.isEmpty()) {
            QVERIFY(f->server.requests().isEmpty());
            // Without a link the loading flag must not even flicker, whereas a real load changes
            // it twice, up and down.
            QCOMPARE(loading.size(), 0);
            QCOMPARE(ws->pr(), std::nullopt);
            return;
        }
        QCOMPARE(f->server.requests().size(), 1);
        QCOMPARE(f->server.requests().first().path, path);
        // The link reaches the service unchanged, including the two spaces of the "spaces only"
        // row.
        QCOMPARE(f->server.requests().first().queryValue(QStringLiteral("url")), *url);
        QCOMPARE(loading.size(), 2);
    }

    void detailsFailureAndRecovery()
    {
        // Covers what each kind of reply does to the result line and the details. A good load
        // clears the line, while a failed one keeps it but removes the details and sets the error.
        ws->setPrResult(QStringLiteral("Comment saved, but …"));
        awaitTask(ws->refreshPR(task()));
        QVERIFY(ws->pr());
        QCOMPARE(ws->prResult(), std::nullopt);
        ws->setPrResult(QStringLiteral("kept"));
        failNext(f->server, f->fake, "GET", QStringLiteral("/api/github/pr"), 404,
                 QStringLiteral("Not found"));
        awaitTask(ws->refreshPR(task()));
        QCOMPARE(ws->pr(), std::nullopt);
        QCOMPARE(ws->prError(), QStringLiteral("Not found"));
        QCOMPARE(ws->prResult(), QStringLiteral("kept"));
        // A null body is a valid answer meaning no details: it clears the error of the failed load
        // before it and sets none of its own.
        f->server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json("null"));
        awaitTask(ws->refreshPR(task()));
        QCOMPARE(ws->pr(), std::nullopt);
        QCOMPARE(ws->prError(), std::nullopt);
    }

    // A failed comment load shows only while nothing is shown, and the next
    // good load clears it; a failed post's text stays.
    void commentLoadErrors()
    {
        // The failure applies to the next matching request alone, so the load after it succeeds
        // without further setup.
        failNext(f->server, f->fake, "GET", commentsPath, 500, QStringLiteral("Down"));
        awaitTask(ws->refreshComments(taskId));
        QCOMPARE(ws->postError(), QStringLiteral("Down"));
        addComment(QStringLiteral("Ada"), QStringLiteral("First"));
        awaitTask(ws->refreshComments(taskId));
        QCOMPARE(ws->postError(), std::nullopt);
        QCOMPARE(shownComments(), QStringList{QStringLiteral("First")});

        // The same failure, but now a comment is on show: the list stays and no error appears.
        failNext(f->server, f->fake, "GET", commentsPath, 500, QStringLiteral("Down"));
        awaitTask(ws->refreshComments(taskId));
        QCOMPARE(ws->postError(), std::nullopt);
        QCOMPARE(shownComments(), QStringList{QStringLiteral("First")});

        // The store has to tell this text from one set by a failed load. Both are read from
        // postError(), yet a good load removes only the latter.
        ws->setPostError(QStringLiteral("Post failed"));
        awaitTask(ws->refreshComments(taskId));
        QCOMPARE(ws->postError(), QStringLiteral("Post failed"));
    }

    void verdict_data()
    {
        // Each row gives the second reply and the state expected after it, starting from a closed
        // verdict with the reason "gone". An empty reply stands for a failed request.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("canComment");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::newRow("closed") << QByteArray(R"({"canComment":false,"reason":"read_only"})") << false
                                << std::optional<QString>(QStringLiteral("read_only"));
        // An object without the field counts as permission and clears the old reason, unlike a
        // null body, which leaves both as they were.
        QTest::newRow("no verdict") << QByteArray(R"({})") << true << std::optional<QString>();
        QTest::newRow("null keeps") << QByteArray("null") << false
                                    << std::optional<QString>(QStringLiteral("gone"));
        QTest::newRow("failure keeps")
            << QByteArray() << false << std::optional<QString>(QStringLiteral("gone"));
    }

    void verdict()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, canComment);
        QFETCH(std::optional<QString>, reason);
        // Starts from a closed verdict, because the rows that keep the old state could not be told
        // from a reset to permission otherwise.
        f->server.route("GET", taskPath("/can-comment"),
                        ScriptedReply::json(R"({"canComment":false,"reason":"gone"})"));
        awaitTask(ws->refreshCanComment(taskId));
        f->server.route("GET", taskPath("/can-comment"),
                        reply.isEmpty() ? FakeService::errorReply(500, QStringLiteral("x"))
                                        : ScriptedReply::json(reply));
        awaitTask(ws->refreshCanComment(taskId));
        QCOMPARE(ws->canComment(), canComment);
        QCOMPARE(ws->closedReason(), reason);
    }

    void membersAndStats()
    {
        LogCapture log;
        Task t = task();
        // Without a board there is nothing to ask for, so the call must end without a request.
        t.boardId = std::nullopt;
        awaitTask(ws->refreshMembers(t.boardId));
        QVERIFY(f->server.requests().isEmpty());
        awaitTask(ws->refreshMembers(f->boardId));
        QCOMPARE(ws->members().size(), 1);
        failNext(f->server, f->fake, "GET", f->membersPath(), 500, QStringLiteral("x"));
        // A failed load keeps the members already shown, so the count stays at 1.
        awaitTask(ws->refreshMembers(f->boardId));
        QCOMPARE(ws->members().size(), 1);
        // Not shown, so logged.
        QCOMPARE(log.containing(QStringLiteral("zelvane.board Members load failed: x")).size(), 1);

        awaitTask(ws->refreshStats(taskId));
        QCOMPARE(ws->contributor()->contributor->name, QStringLiteral("Ada"));
        failNext(f->server, f->fake, "GET", taskPath("/contributor-stats"), 500, QStringLiteral("x"));
        awaitTask(ws->refreshStats(taskId));
        // Statistics behave the other way round from members: a failed load takes the old ones
        // away.
        QVERIFY(!ws->contributor().has_value());
    }

    // A loop whose may-comment check keeps failing logs when its passes start
    // failing and when they work again, not on every pass.
    void failingPassesLogOncePerStreak()
    {
        // Three failures in a row, after which the check is answered normally again.
        failNext(f->server, f->fake, "GET", taskPath("/can-comment"), 503,
                 QStringLiteral("Service unavailable"), 3);
        LogCapture log;
        ws->start(task());
        // The first load and two polls fail; the fifth request comes after
        // the fourth pass, which worked, has ended.
        QTRY_VERIFY_WITH_TIMEOUT(f->server.requestsTo(taskPath("/can-comment")).size() >= 5, 3000);
        ws->stop();
        const QStringList failing = log.containing(QStringLiteral("Task workspace refresh started failing"));
        // One line for three failing passes; the next check makes sure it names the step that
        // failed and the service's text.
        QCOMPARE(failing.size(), 1);
        QVERIFY2(failing.first().startsWith(QStringLiteral("zelvane.board ")) &&
                     failing.first().contains(QStringLiteral("may-comment check: Service unavailable")),
                 qPrintable(failing.first()));
        const QStringList recovered = log.containing(QStringLiteral("Task workspace refresh works again"));
        QCOMPARE(recovered.size(), 1);
        // The count includes the first load, not just the polls: one load and two polls make 3.
        QVERIFY2(recovered.first().contains(QStringLiteral("after 3 failed passes")),
                 qPrintable(recovered.first()));
    }

    void restartRunsAFreshLoad()
    {
        ws->start(task());
        // Lets the first load finish, so that the flag is down and a second rise can be seen.
        QTRY_VERIFY(!ws->commentsLoading());
        QSignalSpy loading(ws.get(), &TaskWorkspaceStore::commentsLoadingChanged);
        // Called while the loop still runs, without stop() in between. One signal right after the
        // call shows that the flag went up a single time, and the last line that the new load
        // comes to its own end.
        ws->start(task());
        QCOMPARE(loading.size(), 1);
        QVERIFY(ws->commentsLoading());
        QTRY_VERIFY(!ws->commentsLoading());
    }
};

} // namespace tst_TaskWorkspaceStore

// The test class is defined in this .cpp, so the moc output included below has to be compiled
// along with it; without it the Q_OBJECT class lacks its meta-object code.
ZELVANE_GUILESS_TEST_MAIN(tst_TaskWorkspaceStore::TestTaskWorkspaceStore)
#include "tst_TaskWorkspaceStore.moc"
