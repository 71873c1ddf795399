// The full task view walked with the keyboard alone: a task with a linked
// request, changed files and comments, in the window as the main window shows
// it. Every stop is reached once, from the top bar down the cards to the
// composer, each with a name a screen reader reads.

#include "AppStateFixture.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/OverlayHost.h"
#include "ui/pullrequests/PullRequestMakers.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_WalkFullTask {

namespace {

const QByteArray walkRequestDetails =
    "{\"number\":42,\"title\":\"Add passkey sign-in\",\"state\":\"open\","
    "\"html_url\":\"https://github.com/acme/app/pull/42\",\"body\":\"Adds passkeys.\","
    "\"author\":{\"login\":\"octo\"},\"branch\":{\"head\":\"feature/passkeys\",\"base\":\"main\"},"
    "\"stats\":{\"commits\":3,\"additions\":120,\"deletions\":8,\"changed_files\":1},"
    "\"files\":[{\"filename\":\"src/auth/Passkeys.cpp\",\"status\":\"added\",\"additions\":110,"
    "\"blob_url\":\"https://github.com/acme/app/blob/x/src/auth/Passkeys.cpp\"}]}";

// Tabs through the view from `first` until focus comes back to it (the
// comment box keeps Tab for the text and is left with Ctrl+Tab).
QList<TabStop> walkView(QWidget& window, QWidget* first)
{
    first->setFocus(Qt::TabFocusReason);
    return walkTabStops(&window);
}

} // namespace

class TestWalkFullTask : public QObject {
    Q_OBJECT

private slots:
    void walksInReadingOrder()
    {
        useTemporarySettings();
        ScreenMakers makers = standInMakers();
        installPullRequestMakers(makers);
        AppStateFixture f;
        f.signIn();
        f.state->setGithubStatus(GitHubStatus{true});
        const QString board = f.service.addBoard(QStringLiteral("Roadmap"), f.userId);
        FakeTask t;
        t.boardId = board;
        t.columnId = f.service.addColumn(board, QStringLiteral("In Review"));
        t.title = QStringLiteral("Passkey sign-in");
        t.createdBy = f.userId;
        t.checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("Register a key"), true, {}, {}}};
        t.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        const QString taskId = f.service.addTask(t);
        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Grace Hopper");
        c.content = QStringLiteral("Looks good.");
        f.service.addComment(c);
        f.server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(walkRequestDetails));
        BoardStore store(board, *f.api);
        awaitTask(f.state->loadBoards());
        awaitTask(store.refresh());

        {
            QWidget window;
            // Tall enough to show every card at once, so each stop is checked
            // to lie in the window wherever the walk left the scrolling.
            window.resize(1300, 2600);
            auto* box = new QVBoxLayout(&window);
            box->setContentsMargins(0, 0, 0, 0);
            FullTaskRequest request{
                BoardStoreRef(store), store.tasks().first(), QStringLiteral("Roadmap"), {}};
            auto* view = new FullTaskView(*f.state, makers, request, [] {});
            box->addWidget(view);
            new OverlayHost(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(!view->controller().workspace().commentsLoading());
            QTRY_VERIFY(view->findChild<QWidget*>(QStringLiteral("viewFile")));
            QTRY_VERIFY(view->findChild<QWidget*>(QStringLiteral("reviewChoice_merge")));
            drainEvents();

            // With words in the comment box, its send button is a stop too.
            view->controller().setDraft(QStringLiteral("Ready to merge"));
            QWidget* first = view->findChild<QWidget*>(QStringLiteral("closeButton"));
            const QList<TabStop> stops = walkView(window, first);
            QWidget* checklist = view->findChild<QWidget*>(QStringLiteral("checklistEditor"));
            QWidget* comment = view->findChild<QWidget*>(QStringLiteral("commentEditor"));
            // The checklist editor and the markdown editor's own controls
            // are walked by tests of their own: here the checklist is one
            // place in the order, and of the comment editor only the text
            // area counts.
            const auto foreign = [&](const TabStop& stop) {
                return checklist->isAncestorOf(stop.widget) ||
                       (comment->isAncestorOf(stop.widget) &&
                        stop.widget->objectName() != QStringLiteral("markdownWriteArea"));
            };
            QList<TabStop> ours;
            QStringList order;
            for (const TabStop& stop : stops) {
                if (!foreign(stop))
                    ours << stop;
                const QString place = checklist->isAncestorOf(stop.widget)
                                          ? QStringLiteral("[checklist editor]")
                                      : foreign(stop) ? QString()
                                                      : stop.name;
                if (!place.isEmpty() && (order.isEmpty() || order.last() != place))
                    order << place;
            }
            QCOMPARE(tabWalkProblems(&window, ours), QStringList());
            const QStringList expected{
                QStringLiteral("Close"),
                QStringLiteral("Share"),
                QStringLiteral("Edit"),
                QStringLiteral("Delete"),
                QStringLiteral("[checklist editor]"),
                QStringLiteral("Add Files…"),
                QStringLiteral("Unlink"),
                QStringLiteral("Open"),
                QStringLiteral("CLI"),
                QStringLiteral("View src/auth/Passkeys.cpp"),
                QStringLiteral("Write a comment"),
                QStringLiteral("Approve PR"),
                QStringLiteral("Request changes"),
                QStringLiteral("Close PR"),
                QStringLiteral("Merge PR"),
                QStringLiteral("Comment"),
            };
            QCOMPARE(order, expected);
        }
    }
};

} // namespace tst_WalkFullTask

ZELVANE_TEST_MAIN(tst_WalkFullTask::TestWalkFullTask)
#include "tst_WalkFullTask.moc"
