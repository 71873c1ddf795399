/*
 * Runs the pull request service against a scripted server and checks both the decoded results and
 * the requests that were sent. Each test builds its own PullRequestFixture, changes the fake's
 * state or routes where needed, makes a call, and waits with awaitTask for a value or errorOf for
 * an error. Only then does it read the recorded requests, since their order and number are part of
 * what is checked. Changes to the fake must come before the call that should see them.
 */
#include "PullRequestFixture.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QTest>

using namespace zelvane;

namespace tst_PullRequestService {

// Covers reading, listing, comparing and creating requests as well as the merge code exchange.
// Where a call takes a leading bool, true selects GitLab and false GitHub.
class TestPullRequestService : public QObject {
    Q_OBJECT
private slots:
    void detailsByProvider()
    {
        PullRequestFixture f;
        FakeGitPull* pull = f.fake.state.git.repo(false, f.githubRepo)->pull(1);
        // Bob's comment is newer than his approval. The fake sends both, and latestReviews() drops
        // the comment, which is why one review is expected below.
        pull->reviews = {{QStringLiteral("APPROVED"), QStringLiteral("bob"), QStringLiteral("2")},
                         {QStringLiteral("COMMENTED"), QStringLiteral("bob"), QStringLiteral("3")}};
        pull->ci =
            QJsonObject{{QStringLiteral("check_runs"),
                         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("build")},
                                                {QStringLiteral("conclusion"), QStringLiteral("success")}}}}};

        const PullRequestDetails github = awaitTask(f.pulls.details(f.githubPull(1)));
        QCOMPARE(github.number, 1);
        QCOMPARE(github.branch->head, QStringLiteral("feature"));
        QCOMPARE(github.stats->commits, 2);
        QCOMPARE(github.stats->changed_files, 2);
        QCOMPARE(github.stats->additions, 46);
        QCOMPARE(github.latestReviews().size(), 1);
        QCOMPARE(github.ci->check_runs->first().conclusion, QStringLiteral("success"));

        const PullRequestDetails gitlab = awaitTask(f.pulls.details(f.gitlabPull(5)));
        QCOMPARE(gitlab.title, QStringLiteral("Mobile tweak"));
        QVERIFY(!gitlab.ci);

        const QList<RecordedRequest> sent = f.server.requests();
        // Two requests for two calls: details() makes a single request per address, and the
        // address alone decides between the GitHub and GitLab path.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, QStringLiteral("/api/github/pr"));
        QCOMPARE(sent[0].queryValue(QStringLiteral("url")), f.githubPull(1));
        QCOMPARE(sent[1].path, QStringLiteral("/api/gitlab/mr"));
        QCOMPARE(sent[1].queryValue(QStringLiteral("url")), f.gitlabPull(5));
    }

    void detailsFailures()
    {
        PullRequestFixture f;
        // The server's own message reaches the caller unchanged, without the prefix that a reply
        // of the wrong shape gets below.
        QCOMPARE(errorOf(f.pulls.details(f.githubPull(99))).description(),
                 QStringLiteral("Pull request not found"));
        // From here on the scripted reply answers this path in place of the fake. It arrives as
        // valid JSON, so the failure comes from decoding the additions text and not from the
        // transport.
        f.server.route("GET", QStringLiteral("/api/github/pr"),
                       ScriptedReply::json(R"({"number":1,"files":[{"additions":"3"}]})"));
        QCOMPARE(
            errorOf(f.pulls.details(f.githubPull(1))).description(),
            QStringLiteral("Unexpected response: files[0].additions: expected an integer, found a text"));
    }

    void openPulls()
    {
        PullRequestFixture f;
        // The task's link is upper-cased, so a case-sensitive comparison would leave the second
        // pull marked as unused.
        f.fake.state.task(f.taskId)->prUrl = f.githubPull(2).toUpper();
        const PullsResponse reply = awaitTask(f.pulls.openPulls(f.boardId));
        QCOMPARE(reply.pulls.size(), 2);
        QCOMPARE(reply.pulls[0].url, f.githubPull(1));
        QCOMPARE(reply.pulls[0].user->login, QStringLiteral("sam"));
        QCOMPARE(reply.pulls[0].isUsed, false);
        QCOMPARE(reply.pulls[1].isUsed, true); // linked, letter case aside
        QCOMPARE(reply.pulls[1].draft, true);
        QCOMPARE(f.server.requests().first().path, f.path("/pulls"));

        // The same call with the same board id now lists merge requests: the caller names no
        // provider, and the repository linked to the board decides it.
        f.linkRepository(QStringLiteral("gitlab:") + f.gitlabRepo);
        QCOMPARE(awaitTask(f.pulls.openPulls(f.boardId)).pulls.first().url, f.gitlabPull(5));
    }

    void branchesAndCompare()
    {
        PullRequestFixture f;
        const BranchesResponse branches = awaitTask(f.pulls.branches(false, f.githubRepo));
        QCOMPARE(branches.defaultBranch, QStringLiteral("main"));
        QCOMPARE(branches.branches.size(), 4);
        QCOMPARE(f.server.requests().last().path, QStringLiteral("/api/github/branches"));
        QCOMPARE(f.server.requests().last().queryValue(QStringLiteral("repo")), f.githubRepo);

        const auto compare = awaitTask(
            f.pulls.compare(false, f.githubRepo, QStringLiteral("main"), QStringLiteral("feature")));
        // A comparison comes back as an optional, because the reply may be null; the counts inside
        // it are optional as well.
        QCOMPARE(compare->aheadBy, 2);
        QCOMPARE(compare->behindBy, 0);
        QCOMPARE(compare->commits->first().message, QStringLiteral("Add the banner"));
        QCOMPARE(compare->files->size(), 2);
        const RecordedRequest& sent = f.server.requests().last();
        QCOMPARE(sent.path, QStringLiteral("/api/github/pr/compare"));
        QCOMPARE(sent.queryValue(QStringLiteral("base")), QStringLiteral("main"));
        QCOMPARE(sent.queryValue(QStringLiteral("head")), QStringLiteral("feature"));

        QCOMPARE(awaitTask(f.pulls.branches(true, f.gitlabRepo)).branches.size(), 2);
        // Branches and comparisons for GitLab live under /api/user/gitlab, unlike the details of a
        // merge request, which come from /api/gitlab/mr.
        QCOMPARE(f.server.requests().last().path, QStringLiteral("/api/user/gitlab/branches"));
        QCOMPARE(
            awaitTask(f.pulls.compare(true, f.gitlabRepo, QStringLiteral("main"), QStringLiteral("feature")))
                ->aheadBy,
            1);
        QCOMPARE(f.server.requests().last().path, QStringLiteral("/api/user/gitlab/mr/compare"));

        // The service may answer a comparison with null.
        f.server.route("GET", QStringLiteral("/api/github/pr/compare"), ScriptedReply::json("null"));
        // A null reply gives an empty optional and is not reported as an error, so callers must
        // test the result before they read it.
        QVERIFY(!awaitTask(
            f.pulls.compare(false, f.githubRepo, QStringLiteral("main"), QStringLiteral("feature"))));
    }

    void createSendsTheFieldsAsTheyStand_data()
    {
        QTest::addColumn<bool>("gitLab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        // The expected numbers depend on the requests the fixture already holds: 1 and 2 on
        // GitHub, 5 on GitLab. Adding one to the fixture changes these addresses.
        QTest::newRow("github") << false << "/api/github/pr/create"
                                << "https://github.com/octo/planner/pull/3";
        QTest::newRow("gitlab") << true << "/api/user/gitlab/mr/create"
                                << "https://gitlab.com/group/sub/app/-/merge_requests/6";
    }
    void createSendsTheFieldsAsTheyStand()
    {
        QFETCH(bool, gitLab);
        QFETCH(QString, path);
        QFETCH(QString, address);
        PullRequestFixture f;
        // Another request from the same branch must not be open already.
        f.fake.state.git.repo(gitLab, gitLab ? f.gitlabRepo : f.githubRepo)->pulls.first().state =
            QStringLiteral("closed");
        // The fields go by position: repository, base, head, title, body and draft. The title is
        // padded and the body is a null QString to show how each of them is sent.
        const CreatedPull created = awaitTask(f.pulls.create(
            gitLab, {gitLab ? f.gitlabRepo : f.githubRepo, QStringLiteral("main"), QStringLiteral("feature"),
                     QStringLiteral("  Spaced title "), QString(), true}));
        QCOMPARE(created.url, address);
        QCOMPARE(created.draft, true);
        const RecordedRequest& sent = f.server.requests().last();
        QCOMPARE(sent.path, path);
        // Parsed objects are compared, so member order does not matter but an extra or missing
        // member does. The title keeps its spaces, and the null body goes out as an empty text
        // instead of being left out.
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(),
                 (QJsonObject{{QStringLiteral("repo"), gitLab ? f.gitlabRepo : f.githubRepo},
                              {QStringLiteral("base"), QStringLiteral("main")},
                              {QStringLiteral("head"), QStringLiteral("feature")},
                              {QStringLiteral("title"), QStringLiteral("  Spaced title ")},
                              {QStringLiteral("body"), QStringLiteral("")},
                              {QStringLiteral("draft"), true}}));
    }

    void createRefusals()
    {
        PullRequestFixture f;
        // Only the head branch differs between attempts; a refusal comes back as the description
        // of the error.
        auto attempt = [&](const QString& head) {
            return errorOf(f.pulls.create(
                               false,
                               {f.githubRepo, QStringLiteral("main"), head, QStringLiteral("T"), {}, false}))
                .description();
        };
        QCOMPARE(attempt(QStringLiteral("same")), QStringLiteral("No commits between main and same"));
        QCOMPARE(attempt(QStringLiteral("feature")), QStringLiteral("A request already exists for feature"));
        // The account is disconnected only after the first two attempts, so that those are
        // answered about their branches.
        f.fake.state.user(f.userId)->github.connected = false;
        QCOMPARE(attempt(QStringLiteral("other")), QStringLiteral("GitHub is not connected"));
    }

    void faultsAreScripted()
    {
        PullRequestFixture f;
        // The trailing 1 limits this fault to one reply: the first call fails and the second
        // reaches the fake's normal answer. The fault after it has no count and keeps failing, and
        // its star stands for the board id in the path.
        f.fake.state.git.faults.insert(QStringLiteral("/api/github/branches"),
                                       {502, QStringLiteral("GitHub is down"), 1});
        f.fake.state.git.faults.insert(QStringLiteral("/api/brevant/boards/*/pulls"),
                                       {500, QStringLiteral("Boom")});
        QCOMPARE(errorOf(f.pulls.branches(false, f.githubRepo)).description(),
                 QStringLiteral("GitHub is down"));
        QCOMPARE(awaitTask(f.pulls.branches(false, f.githubRepo)).branches.size(), 4); // only once
        QCOMPARE(errorOf(f.pulls.openPulls(f.boardId)).description(), QStringLiteral("Boom"));
        QCOMPARE(errorOf(f.pulls.openPulls(f.boardId)).description(), QStringLiteral("Boom"));
    }

    void mergeVerification()
    {
        PullRequestFixture f;
        // Fixing the code beforehand lets the test enter it without reading a message.
        f.fake.fixedMergeCode = QStringLiteral("ABCD-1234");
        awaitTask(f.pulls.sendMergeCode(f.taskId, QStringLiteral("Banner")));
        // A wrong code is refused but leaves the pending verification in place, so the right one
        // still works on the next call.
        QCOMPARE(errorOf(f.pulls.verifyMergeCode(f.taskId, QStringLiteral("WRONG"))).description(),
                 QStringLiteral("Invalid or expired code"));
        // The service does not trim the code: the PUT body checked below still has both spaces,
        // and it is the fake that accepts them.
        awaitTask(f.pulls.verifyMergeCode(f.taskId, QStringLiteral(" ABCD-1234 ")));
        QVERIFY(f.fake.state.git.mergeCodes.value(f.taskId).verified);
        awaitTask(f.pulls.cancelMergeVerification(f.taskId));
        QVERIFY(!f.fake.state.git.mergeCodes.contains(f.taskId));

        const QList<QJsonObject> posts = f.bodies("POST", QStringLiteral("/api/brevant/tasks/merge-verify"));
        // The whole list is compared, so this also proves that the code was requested once.
        QCOMPARE(posts,
                 (QList<QJsonObject>{QJsonObject{{QStringLiteral("taskId"), f.taskId},
                                                 {QStringLiteral("taskTitle"), QStringLiteral("Banner")}}}));
        // The refused attempt was a PUT as well, so the last one is the accepted code.
        QCOMPARE(f.bodies("PUT", QStringLiteral("/api/brevant/tasks/merge-verify")).last(),
                 (QJsonObject{{QStringLiteral("code"), QStringLiteral(" ABCD-1234 ")},
                              {QStringLiteral("taskId"), f.taskId}}));
        const QList<RecordedRequest> deletes =
            f.sent("DELETE", QStringLiteral("/api/brevant/tasks/merge-verify"));
        QCOMPARE(deletes.size(), 1);
        // The task id travels in the query of the DELETE, and the body stays empty.
        QCOMPARE(deletes.first().queryValue(QStringLiteral("taskId")), f.taskId);
        QVERIFY(deletes.first().body.isEmpty());
    }
};

} // namespace tst_PullRequestService

ZELVANE_GUILESS_TEST_MAIN(tst_PullRequestService::TestPullRequestService)
#include "tst_PullRequestService.moc"
