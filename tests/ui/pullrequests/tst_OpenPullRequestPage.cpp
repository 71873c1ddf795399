/*
 * Drives an OpenPullRequestPage against a scripted server and compares its widgets with its
 * OpenPullRequestState and with the requests the server recorded. A test first changes the
 * fixture's data, then calls open() and usually settle(), and after that acts through the widgets
 * by object name. Where the moment between request and reply matters, hold() keeps a reply back
 * until its gate is opened, so the hold has to be in place before the action that sends the
 * request. QTRY_ checks wait for replies; plain checks right after an action assert what must
 * change at once.
 */
#include "PullRequestScreens.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "core/pullrequests/OpenPullRequestState.h"
#include "ui/pullrequests/OpenPullRequestPage.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_OpenPullRequestPage {

namespace {

// The page is made in open() and not with the fixture, so a test can still change the linked
// repository, the fake user or the pending task before anything is loaded.
struct PageTest : PullRequestScreens {
    // Null until open(), and again once a test has deleted the page. s(), combo() and the helpers
    // built on them dereference it unchecked.
    OpenPullRequestPage* page = nullptr;
    // Counts calls of the callback handed to the page, so a test can tell one close from two.
    int backs = 0;

    void open()
    {
        load();
        page = new OpenPullRequestPage(
            app, store.get(), board(), [this] { ++backs; }, window.centralWidget());
        page->resize(900, 700);
        page->show();
    }
    OpenPullRequestState& s() const { return page->state(); }
    // Waits until both providers and (with a repository) the branches are in.
    void settle() const
    {
        // GitLab's status stands for both providers: lockedGitLabBoard pins the order GitHub
        // status, GitHub repos, GitLab status, so the GitHub pair has been asked for by then. A
        // failed wait returns from settle() only; the test is marked failed but its caller carries
        // on.
        QTRY_VERIFY(app.gitlabStatus().has_value());
        // With no repository chosen no branches are loaded, and waiting for them would run into
        // the timeout.
        if (!s().repoName().isEmpty())
            QTRY_VERIFY(!s().branches().isEmpty());
    }
    QComboBox* combo(const char* name) const { return child<QComboBox>(page, name); }
    void pick(const char* name, const QString& value) const
    {
        QComboBox* box = combo(name);
        // Looks for the item's data and not its label, so a task is picked by its id although the
        // box shows its title. A missing value gives -1, and the check below then names it.
        const int index = box->findData(value);
        QVERIFY2(index >= 0, qPrintable(value));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand once the index has changed.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The visible labels from top to bottom, with the placeholder row such as "No task" included
    // at index 0.
    QStringList items(const char* name) const
    {
        QStringList out;
        for (int i = 0; i < combo(name)->count(); ++i)
            out << combo(name)->itemText(i);
        return out;
    }
    QList<QJsonObject> creations(const QString& path) const { return bodies("POST", path); }
};

} // namespace

class TestOpenPullRequestPage : public QObject {
    Q_OBJECT
private slots:
    void lockedGitLabBoard()
    {
        PageTest t;
        // The "gitlab:" prefix is what makes this board a GitLab one; the title then speaks of a
        // merge request, and the subtitle shows the name without the prefix.
        t.linkRepository(QStringLiteral("gitlab:") + t.gitlabRepo);
        t.open();
        t.settle();
        QCOMPARE(t.text(t.page, "pageHeaderTitle"), QStringLiteral("Open Merge Request"));
        QCOMPARE(t.text(t.page, "pageHeaderSubtitle"), QStringLiteral("Locked to group/sub/app."));
        QVERIFY(!t.shown(t.page, "providerGitHub") && !t.shown(t.page, "repository") &&
                !t.shown(t.page, "repoSearch"));
        // Both providers refreshed, in order, then the branches of the locked project.
        QStringList order;
        // Keeps only the provider requests, so the board's own calls do not disturb the order. The
        // second prefix is there to catch a branch load sent to GitHub by mistake.
        for (const RecordedRequest& r : t.server.requests())
            if (r.path.startsWith(u"/api/user/") || r.path.startsWith(u"/api/github/"))
                order << r.path;
        // The whole list is compared, so a request made twice fails here as well as one out of
        // order.
        QCOMPARE(
            order,
            (QStringList{QStringLiteral("/api/user/github/status"), QStringLiteral("/api/user/github/repos"),
                         QStringLiteral("/api/user/gitlab/status"), QStringLiteral("/api/user/gitlab/repos"),
                         QStringLiteral("/api/user/gitlab/branches")}));
        // The order check above has shown that this request was sent, so first() has an entry to
        // return.
        QCOMPARE(t.sent("GET", QStringLiteral("/api/user/gitlab/branches"))
                     .first()
                     .queryValue(QStringLiteral("repo")),
                 t.gitlabRepo);
        QCOMPARE(t.s().base(), QStringLiteral("main")); // the default branch
        // A base alone is not enough to create a request: no head has been picked yet.
        QCOMPARE(t.child<QAbstractButton>(t.page, "create")->isEnabled(), false);
    }

    // The comparison's reply moves nothing below it, and a commit line too
    // long for the page ends in "…" while a reader hears it whole.
    void comparisonHoldsItsPlaceAndCutsLongCommits()
    {
        PageTest t;
        // 18 + 40 + 40 = 98 characters, far too wide for the 420 pixel page set below. The run of
        // 40 x has no space in it to break at.
        const QString longLine = QStringLiteral("Rework the banner ") + QString(40, u'x') +
                                 QStringLiteral(" so that it fits every screen we know of");
        // The message has a second line to show that just the first one reaches the label and its
        // accessible name.
        t.fake.addGitBranch(false, t.githubRepo, QStringLiteral("long"), QStringLiteral("main"),
                            {{{},
                              longLine + QStringLiteral("\nsecond line"),
                              QStringLiteral("sam"),
                              {{QStringLiteral("src/Banner.cpp"), QStringLiteral("modified"), 1, 1}}}});
        t.open();
        t.page->resize(420, 700);
        t.settle();
        QWidget* task = t.combo("task");
        // Held before the head is picked; otherwise the reply could move the layout before the
        // first position is measured.
        auto gate = t.hold("GET", QStringLiteral("/api/github/pr/compare"));
        t.pick("head", QStringLiteral("long"));
        QTRY_VERIFY(!t.sent("GET", QStringLiteral("/api/github/pr/compare")).isEmpty());
        // Lets the layout work caused by the pick finish, so the position is that of a page with
        // its comparison still under way.
        QCoreApplication::processEvents();
        const QPoint before = task->mapTo(t.page, QPoint(0, 0));
        gate->open();
        QTRY_VERIFY(t.s().compare());
        // Without this the positions could match merely because the new layout had not run yet.
        QCoreApplication::processEvents();
        QCOMPARE(task->mapTo(t.page, QPoint(0, 0)), before);

        QLabel* line = t.page->findChildren<QLabel*>(QStringLiteral("commit")).first();
        QVERIFY(line->text().endsWith(QChar(0x2026)));
        QVERIFY(line->text().size() < longLine.size());
        // Measured in the label's own font, so the cut has to follow the room there is and not a
        // fixed number of characters.
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name),
                 QStringLiteral("\u2022 ") + longLine);
        // A wider page shows it whole.
        t.page->resize(1400, 700);
        // The same label pointer is read after the resize: the page has to cut the text anew in
        // the existing label, not replace the label. The wait covers the layout that follows the
        // resize.
        QTRY_COMPARE(line->text(), QStringLiteral("\u2022 ") + longLine);
    }

    void createAndLinkOnGitHub()
    {
        PageTest t;
        // Set before open(), since the page takes the pending task over while opening and fills
        // title and body from it.
        t.app.navigator().setPendingOpenPRTaskId(t.taskId);
        t.fake.state.task(t.taskId)->description = QStringLiteral("Banner details");
        t.open();
        t.settle();
        // The pending id is used up by the opening, so a later page does not start with the same
        // task again.
        QVERIFY(!t.app.navigator().pendingOpenPRTaskId());
        QCOMPARE(t.s().taskId(), t.taskId);
        QCOMPARE(t.child<QLineEdit>(t.page, "title")->text(), QStringLiteral("Banner"));
        QCOMPARE(t.s().bodyText(), QStringLiteral("Banner details"));

        // This branch has nothing the base lacks, so creating stays off although title, base and
        // head are all set.
        t.pick("head", QStringLiteral("same"));
        QTRY_VERIFY(t.s().compare());
        QCOMPARE(t.text(t.page, "comparisonSummary"), QStringLiteral("No commits between these branches."));
        QVERIFY(!t.child<QAbstractButton>(t.page, "create")->isEnabled());

        // The fixture's first pull is open for "feature", and the service refuses a second one for
        // the same head. Closing it lets the creation below go through.
        t.fake.state.git.repo(false, t.githubRepo)->pulls.first().state = QStringLiteral("closed");
        t.pick("head", QStringLiteral("feature"));
        QTRY_COMPARE(t.text(t.page, "comparisonSummary"),
                     QStringLiteral("2 commit(s) ahead, 0 behind, 2 file(s) changed"));
        QCOMPARE(t.page->findChildren<QLabel*>(QStringLiteral("commit")).first()->text(),
                 QStringLiteral("\u2022 Add the banner"));
        t.child<QLineEdit>(t.page, "title")->setText(QStringLiteral(" Banner "));
        // setText() does not emit textEdited(), which Qt sends for typing, so the state would not
        // learn of the new title without this.
        emit t.child<QLineEdit>(t.page, "title")->textEdited(QStringLiteral(" Banner "));
        t.child<QCheckBox>(t.page, "draft")->setChecked(true);
        QVERIFY(t.child<QAbstractButton>(t.page, "create")->isEnabled());

        // Holding the link request stops the page between its two steps: the pull request exists,
        // but the task does not carry its address yet.
        auto gate = t.hold("PATCH", QStringLiteral("/api/brevant/tasks"));
        t.click(t.page, "create");
        // Checked without waiting: the page has to be busy as soon as the click returns, which
        // keeps a second click from creating another request.
        QVERIFY(t.s().working());
        QTRY_VERIFY(t.s().created());
        // Busy while the link runs.
        QVERIFY(t.s().working());
        // One body in the list means one creation. The title goes out with its spaces, exactly as
        // it was typed.
        QCOMPARE(t.creations(QStringLiteral("/api/github/pr/create")),
                 (QList<QJsonObject>{{{QStringLiteral("repo"), t.githubRepo},
                                      {QStringLiteral("base"), QStringLiteral("main")},
                                      {QStringLiteral("head"), QStringLiteral("feature")},
                                      {QStringLiteral("title"), QStringLiteral(" Banner ")},
                                      {QStringLiteral("body"), QStringLiteral("Banner details")},
                                      {QStringLiteral("draft"), true}}}));
        gate->open();
        QTRY_VERIFY(!t.s().working());
        // The repository started with two pulls, so the new one is #3.
        QCOMPARE(t.fake.state.task(t.taskId)->prUrl, t.githubPull(3));
        // Linking ends with the board's reload, which is seen here by its check-merged request.
        QVERIFY(!t.sent("POST", QStringLiteral("/api/brevant/tasks/check-merged")).isEmpty());
        QCOMPARE(t.text(t.page, "createdText"), QStringLiteral("Pull Request #3 created as a draft"));
        QVERIFY(!t.shown(t.page, "linkFailed"));
        t.click(t.page, "openCreated");
        QCOMPARE(t.opened, QList<QUrl>{QUrl(t.githubPull(3))});

        t.click(t.page, "createAnother");
        QVERIFY(t.shown(t.page, "form"));
        // Starting over clears what belonged to the finished request, while repository and base
        // stay for the next one.
        QVERIFY(t.s().title().isEmpty() && t.s().head().isEmpty() && t.s().taskId().isEmpty() &&
                !t.s().draft());
        QCOMPARE(t.s().base(), QStringLiteral("main"));
        QCOMPARE(t.s().repoName(), t.githubRepo);
    }

    void linkFailureAndRetry()
    {
        PageTest t;
        t.open();
        t.settle();
        t.pick("task", t.taskId);
        t.pick("head", QStringLiteral("other"));
        // The second pull is the one in the way of "other"; closed, it no longer blocks the
        // creation, so only the link can fail.
        t.fake.state.git.repo(false, t.githubRepo)->pulls[1].state = QStringLiteral("closed");
        // The scripted route answers in place of the fake service until clearRoutes(). Its message
        // is what the page appends to its own sentence.
        t.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                       ScriptedReply::json(R"({"message":"Task is locked"})", 403));
        t.click(t.page, "create");
        QTRY_COMPARE(t.text(t.page, "linkFailed"),
                     QStringLiteral("It was created, but linking it to the task failed: Task is locked"));
        QVERIFY(!t.s().working());
        t.server.clearRoutes();
        t.click(t.page, "retryLinking");
        QTRY_VERIFY(!t.shown(t.page, "linkFailed") && !t.s().working());
        // The retry has to send the same link as the refused attempt: two PATCH requests with
        // equal bodies.
        const QList<QJsonObject> patches = t.bodies("PATCH", QStringLiteral("/api/brevant/tasks"));
        QCOMPARE(patches.size(), 2);
        QCOMPARE(patches[0], patches[1]);
    }

    // The page closed, or the board's screen went away (its store stopped,
    // the page still holding it), while the request was being created: the
    // new request is still linked to the task through the board's store
    // (with the board's reload while the store runs), and a link the service
    // refused is never shown as made.
    void linkOutlivesThePageAndTheStore_data()
    {
        // The refused row keeps the page open, because the refusal is read from the page's state.
        QTest::addColumn<bool>("pageClosed");
        QTest::addColumn<bool>("boardClosed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("page closed") << true << false << false;
        QTest::newRow("board closed") << false << true << false;
        QTest::newRow("page closed, board closed") << true << true << false;
        QTest::newRow("board closed, link refused") << false << true << true;
    }
    void linkOutlivesThePageAndTheStore()
    {
        QFETCH(bool, pageClosed);
        QFETCH(bool, boardClosed);
        QFETCH(bool, refused);
        PageTest t;
        t.open();
        t.settle();
        t.pick("task", t.taskId);
        t.fake.state.git.repo(false, t.githubRepo)->pulls[1].state = QStringLiteral("closed");
        t.pick("head", QStringLiteral("other"));
        // Waits for the comparison and the other conditions of creating, so that the click below
        // is not lost on a disabled button.
        QTRY_VERIFY(t.s().canCreate());
        const QString createPath = QStringLiteral("/api/github/pr/create");
        auto gate = t.hold("POST", createPath);
        if (refused)
            t.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                           ScriptedReply::json(R"({"message":"Task is locked"})", 403));
        t.click(t.page, "create");
        // The creation has to be at the server before anything is closed; closing earlier would
        // test a request that was never sent.
        QTRY_COMPARE(t.sent("POST", createPath).size(), 1);
        if (pageClosed) {
            // Deleted at once and not with deleteLater(), so the page is certainly gone when the
            // reply is let through.
            delete t.page;
            t.page = nullptr;
        }
        if (boardClosed)
            t.store->stop();
        gate->open();
        if (refused) {
            QTRY_COMPARE(t.s().linkFailed(), QStringLiteral("Task is locked"));
            QVERIFY(!t.s().working());
            // A refused link must leave the service's own task as it was.
            QCOMPARE(t.fake.state.task(t.taskId)->prUrl, std::nullopt);
            return;
        }
        // Read from the fake service, since in some rows neither the page nor a running store is
        // left to ask.
        QTRY_COMPARE(t.fake.state.task(t.taskId)->prUrl, t.githubPull(3));
        // A stopped store does not reload, so the reload and the address it brings are expected
        // only while the board is open.
        if (!boardClosed) {
            QTRY_VERIFY(!t.sent("POST", QStringLiteral("/api/brevant/tasks/check-merged")).isEmpty());
            QTRY_COMPARE(t.store->tasks().first().prUrl, t.githubPull(3));
        }
        if (!pageClosed) {
            QTRY_VERIFY(!t.s().working());
            QCOMPARE(t.s().linkFailed(), std::nullopt);
        }
        // The fixture's store is its own, not shared: the link's reload must
        // end before it goes.
        QVERIFY(t.network.settle(t.server));
    }

    // The open pull is left in place here, so the service refuses the creation. The form has to
    // survive that with its title, and no link may be tried.
    void creationRefusedKeepsTheForm()
    {
        PageTest t;
        t.open();
        t.settle();
        t.pick("head", QStringLiteral("feature")); // #1 is open for it already
        t.child<QLineEdit>(t.page, "title")->setText(QStringLiteral("Again"));
        emit t.child<QLineEdit>(t.page, "title")->textEdited(QStringLiteral("Again"));
        t.click(t.page, "create");
        QTRY_COMPARE(t.text(t.page, "error"), QStringLiteral("A request already exists for feature"));
        QVERIFY(!t.s().created() && !t.s().working());
        QCOMPARE(t.s().title(), QStringLiteral("Again"));
        QVERIFY(t.sent("PATCH", QStringLiteral("/api/brevant/tasks")).isEmpty());
    }

    void staleRepliesAreDropped()
    {
        PageTest t;
        t.linkRepository(std::nullopt);
        t.open();
        t.settle();
        QVERIFY(t.shown(t.page, "providerGitHub"));
        // An unlinked board offers the user's repositories below a placeholder row, and none is
        // chosen for the user.
        QCOMPARE(t.items("repository"),
                 (QStringList{QStringLiteral("Choose a repository"), QStringLiteral("octo/planner")}));

        // A comparison for an earlier pair arrives after the newer one.
        t.pick("repository", t.githubRepo);
        QTRY_COMPARE(t.s().base(), QStringLiteral("main"));
        const QString comparePath = QStringLiteral("/api/github/pr/compare");
        // Counted relative to this point, so comparisons sent earlier do not matter.
        const qsizetype compares = t.sent("GET", comparePath).size();
        auto earlier = t.hold("GET", comparePath);
        t.pick("head", QStringLiteral("feature"));
        // Makes sure the comparison for "feature" is the one caught by the hold, before the hold
        // is lifted for later requests.
        QTRY_COMPARE(t.sent("GET", comparePath).size(), compares + 1);
        // Later requests are answered normally again while the earlier one stays held, which turns
        // the order of the replies round.
        t.server.clearRoutes();
        t.pick("head", QStringLiteral("other"));
        // The empty optional covers the time without a comparison. "other" is 1 ahead and
        // "feature" 2, so a stale reply that got through would show as 2.
        QTRY_COMPARE(t.s().compare() ? t.s().compare()->aheadBy : std::nullopt, 1);
        earlier->open();
        // A further request through the same client gives the late reply time to arrive; without
        // it the next check could pass too early.
        sendMarker(*t.client);
        QCOMPARE(t.s().compare()->aheadBy, 1);

        // A branch list for a provider no longer chosen changes nothing.
        const QString branchesPath = QStringLiteral("/api/github/branches");
        const qsizetype branchLoads = t.sent("GET", branchesPath).size();
        auto branches = t.hold("GET", branchesPath);
        // Goes through the state because the box does not offer this name. The provider is changed
        // right after, so the branch load is outdated before its reply comes.
        t.s().chooseRepository(QStringLiteral("zelvane-demo/none"));
        t.s().chooseProvider(QStringLiteral("gitlab"));
        QVERIFY(t.s().repoName().isEmpty() && t.s().branches().isEmpty() && !t.s().compare());
        QTRY_COMPARE(t.sent("GET", branchesPath).size(), branchLoads + 1);
        branches->open();
        sendMarker(*t.client);
        QVERIFY(t.s().branches().isEmpty());
        // The late reply must not leave an error behind either.
        QVERIFY(!t.s().errorText());
        QCOMPARE(t.text(t.page, "pageHeaderTitle"), QStringLiteral("Open Merge Request"));
    }

    void repositoryChangeRedoesTheComparison()
    {
        PageTest t;
        t.linkRepository(std::nullopt);
        t.open();
        t.settle();
        t.pick("repository", t.githubRepo);
        QTRY_VERIFY(!t.s().branches().isEmpty());
        t.pick("head", QStringLiteral("feature"));
        QTRY_COMPARE(t.s().compare() ? t.s().compare()->aheadBy : std::nullopt, 2);
        // Three things make the fork usable: the user's list names it, the service knows it, and
        // it has a "feature" branch. That branch has no commits of its own, so its comparison is 0
        // ahead against 2 before.
        t.fake.state.user(t.userId)->github.repos.append({QStringLiteral("octo/fork"), false});
        FakeGitRepo& fork = t.fake.addGitRepo(false, QStringLiteral("octo/fork"));
        Q_UNUSED(fork);
        t.fake.addGitBranch(false, QStringLiteral("octo/fork"), QStringLiteral("feature"),
                            QStringLiteral("main"), {});
        // The page read the repository list before the fork existed; without a refresh pick()
        // would not find it.
        awaitTask(t.app.refreshGitHub());
        t.pick("repository", QStringLiteral("octo/fork"));
        QVERIFY(!t.s().compare()); // cleared at once
        QTRY_VERIFY(t.s().compare());
        QCOMPARE(t.s().compare()->aheadBy, 0);
        // The head is kept by name across the change, which is why the comparison runs again
        // without another pick.
        QCOMPARE(t.s().head(), QStringLiteral("feature"));
    }

    void notConnected()
    {
        PageTest t;
        t.linkRepository(std::nullopt);
        // A provider that is not connected still reports a status, so settle() does not time out
        // here.
        t.fake.state.user(t.userId)->gitlab.connected = false;
        t.open();
        t.settle();
        t.click(t.page, "providerGitLab");
        QVERIFY(t.shown(t.page, "notConnected"));
        QVERIFY(!t.shown(t.page, "connectedForm"));
        QSignalSpy pane(&t.app.navigator(), &Navigator::boardPaneChanged);
        t.click(t.page, "goToGitConnect");
        QCOMPARE(pane.size(), 1);
    }

    void missingValuesStayVisible()
    {
        PageTest t;
        // A task that already has a pull request is left out of the candidates, yet the pending id
        // below still chooses it.
        t.fake.state.task(t.taskId)->prUrl = t.githubPull(1); // not a candidate any more
        t.app.navigator().setPendingOpenPRTaskId(t.taskId);
        t.open();
        t.settle();
        QCOMPARE(t.items("task"),
                 (QStringList{QStringLiteral("No task"), QStringLiteral("Banner (not in the list)")}));
        // The added row is the selected one; falling back to index 0 would silently drop the task.
        QCOMPARE(t.combo("task")->currentIndex(), 1);
    }

    void escapeCloses()
    {
        PageTest t;
        t.open();
        // Sent without settle(), as leaving does not depend on what has been loaded. The callback
        // here only counts, so the page is still there for the close button.
        QTest::keyClick(t.page, Qt::Key_Escape);
        QCOMPARE(t.backs, 1);
        t.click(t.page, "close");
        QCOMPARE(t.backs, 2);
    }
};

} // namespace tst_OpenPullRequestPage

ZELVANE_TEST_MAIN(tst_OpenPullRequestPage::TestOpenPullRequestPage)
#include "tst_OpenPullRequestPage.moc"
