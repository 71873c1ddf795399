// The open-request page's state holds its board's store: the board screen
// going away (another board opened) leaves the page its task list, and the
// request it creates is linked through the board's store, which goes once
// nothing holds it.

#include "EventQueue.h"
#include "PullRequestFixture.h"
#include "TestMain.h"
#include "core/pullrequests/OpenPullRequestState.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"

#include <QTest>

using namespace zelvane;

namespace tst_OpenPullRequestState {

class TestOpenPullRequestState : public QObject {
    Q_OBJECT
private slots:
    void theBoardScreenGoingLeavesThePageItsStore_data()
    {
        QTest::addColumn<bool>("pageClosed");
        QTest::newRow("page open") << false;
        QTest::newRow("page closed before the reply") << true;
    }
    void theBoardScreenGoingLeavesThePageItsStore()
    {
        QFETCH(bool, pageClosed);
        PullRequestFixture f;
        MemoryTokenStore tokens;
        AppState app(*f.client, tokens);
        std::optional<BoardStoreRef> screen(BoardStore::create(f.boardId, *f.client));
        const QPointer<BoardStore> store = screen->get();
        awaitTask(store->refresh());
        Board board;
        board.id = f.boardId;
        board.githubRepo = f.githubRepo;
        auto state = std::make_unique<OpenPullRequestState>(app, *store, board);
        state->prepare();
        QTRY_VERIFY(!state->branches().isEmpty());

        screen.reset();
        QVERIFY(drainEventQueue());
        QVERIFY(store);
        QCOMPARE(state->candidates().size(), 1);
        state->setTaskId(f.taskId);
        QCOMPARE(state->title(), QStringLiteral("Banner"));
        // Request #2 is open for "other": closed, the branch may have a new one.
        f.fake.state.git.repo(false, f.githubRepo)->pulls[1].state = QStringLiteral("closed");
        state->setHead(QStringLiteral("other"));
        QTRY_VERIFY(state->canCreate());

        const QString createPath = QStringLiteral("/api/github/pr/create");
        const auto gate = f.hold("POST", createPath);
        f.server.clearRequests();
        state->create();
        QTRY_COMPARE(f.sent("POST", createPath).size(), 1);
        if (pageClosed)
            state.reset();
        gate->open();

        QTRY_COMPARE(f.fake.state.task(f.taskId)->prUrl, f.githubPull(3));
        // Linked as one of the store's writes, followed by its reload that
        // checks merged requests.
        QTRY_VERIFY(!f.sent("POST", QStringLiteral("/api/brevant/tasks/check-merged")).isEmpty());
        if (!pageClosed) {
            QTRY_VERIFY(!state->working());
            QCOMPARE(state->linkFailed(), std::nullopt);
            QTRY_COMPARE(store->tasks().first().prUrl, f.githubPull(3));
            state.reset();
        }
        QTRY_VERIFY(!store);
    }
};

} // namespace tst_OpenPullRequestState

ZELVANE_GUILESS_TEST_MAIN(tst_OpenPullRequestState::TestOpenPullRequestState)
#include "tst_OpenPullRequestState.moc"
