// The full task view redraws only for what it shows: board refreshes that
// change another task, a comments poll that brings the same comments and a
// resize within one layout band keep its widgets (a selection in a comment,
// the focus), while a change to its own task or comments still shows.

#include "AppStateFixture.h"
#include "FullTaskWindow.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/OverlayHost.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/workspace/FullTaskView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace zelvane;

namespace {

const QByteArray refreshPrDetails =
    "{\"number\":42,\"title\":\"Add passkey sign-in\",\"state\":\"open\","
    "\"html_url\":\"https://github.com/acme/app/pull/42\",\"stats\":{\"commits\":3},"
    "\"ci\":{\"combined_status\":{\"state\":\"pending\"},\"check_runs\":[{\"name\":\"build & test\","
    "\"conclusion\":\"success\",\"html_url\":\"https://ci.example.org/runs/7\"}]}}";

// The text of a comment, inside its row.
QTextBrowser* commentText(QWidget* view, const QString& words)
{
    for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("commentRow")))
        for (QTextBrowser* text : row->findChildren<QTextBrowser*>())
            if (text->toPlainText().contains(words))
                return text;
    return nullptr;
}

} // namespace

class TestFullTaskViewRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    std::unique_ptr<BoardStore> store;
    // No sheet is opened here: no maker is needed.
    ScreenMakers makers = standInMakers();
    std::unique_ptr<QWidget> window;
    QPointer<FullTaskView> view;
    QString taskId;
    QString otherTaskId;

    FakeService& fake() { return f->service; }

    QLabel* shown(const QString& name) const
    {
        for (QLabel* label : view->findChildren<QLabel*>(name))
            if (!label->isHidden())
                return label;
        return nullptr;
    }

private slots:
    void init()
    {
        useTemporarySettings();
        f = std::make_unique<AppStateFixture>();
        f->signIn();
        f->state->setGithubStatus(GitHubStatus{true});
        const QString boardId = fake().addBoard(QStringLiteral("Roadmap"), f->userId);
        const QString column = fake().addColumn(boardId, QStringLiteral("In Review"));
        FakeTask t;
        t.boardId = boardId;
        t.columnId = column;
        t.title = QStringLiteral("Passkey sign-in");
        t.createdBy = f->userId;
        t.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        taskId = fake().addTask(t);
        otherTaskId = fake().addTask(boardId, column, QStringLiteral("Another task"));
        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Grace Hopper");
        c.content = QStringLiteral("Looks good to me, ship it.");
        fake().addComment(c);
        f->server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(refreshPrDetails));

        store = std::make_unique<BoardStore>(boardId, *f->api);
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        showFullTask(window, view, *f->state, makers, fullTaskRequest(*store, taskId));
        QTRY_VERIFY(view->controller().workspace().pr().has_value());
        QTRY_VERIFY(commentText(view, QStringLiteral("ship it")));
        QTRY_VERIFY(shown(QStringLiteral("checksHeader")));
        drainEvents();
    }

    void cleanup()
    {
        window.reset();
        store.reset();
        // What the view let go of (deleted later) goes before the client.
        drainEvents();
        f.reset();
    }

    void keepsWhatIsOnScreen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another task changed") << "other task";
        QTest::newRow("another task added") << "task added";
        QTest::newRow("the same comments polled") << "poll";
        QTest::newRow("resized within the narrow measures") << "resize";
    }
    void keepsWhatIsOnScreen()
    {
        QFETCH(QString, change);
        QPointer<QTextBrowser> comment = commentText(view, QStringLiteral("ship it"));
        QTextCursor selection(comment->document());
        selection.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 10);
        comment->setTextCursor(selection);
        // Every text the view shows, to tell whether anything was built again
        // (on a resize, of the cards: the summary follows the width).
        QWidget* scope = change == u"resize" ? view->findChild<QWidget*>(QStringLiteral("cardColumn"))
                                             : static_cast<QWidget*>(view);
        QList<QPointer<QLabel>> labels;
        for (QLabel* label : scope->findChildren<QLabel*>())
            if (label->isVisible())
                labels << label;
        auto* editor =
            view->findChild<MarkdownEditor*>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);

        if (change == u"other task") {
            fake().state.task(otherTaskId)->title = QStringLiteral("Renamed by a teammate");
            awaitTask(store->refresh());
        } else if (change == u"task added") {
            fake().addTask(store->boardId(), *store->tasks().first().columnId, QStringLiteral("New one"));
            awaitTask(store->refresh());
        } else if (change == u"poll") {
            awaitTask(view->controller().workspace().refreshComments(taskId));
        } else {
            window->resize(1250, 880);
        }
        drainEvents();

        QVERIFY(comment);
        QCOMPARE(comment->textCursor().selectedText(), QStringLiteral("Looks good"));
        for (const QPointer<QLabel>& label : std::as_const(labels))
            QVERIFY2(label && label->isVisible(), "a part of the view was built again");
        QCOMPARE(QApplication::focusWidget(), editor);
    }

    // A control inside a row of a card keeps the keyboard when a teammate
    // changes a field the row does not show: the card is built again, and
    // the row, looking the same, is the one that stays.
    void keepsTheFocusedControlOfARow_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("control");
        QTest::newRow("the request's Open button") << "pullRequestCard"
                                                   << "openRequestPage";
        QTest::newRow("the request's Unlink button") << "pullRequestCard"
                                                     << "unlinkPullRequest";
        QTest::newRow("a value in the details") << "detailsCard"
                                                << "Ada Lovelace";
    }
    void keepsTheFocusedControlOfARow()
    {
        QFETCH(QString, card);
        QFETCH(QString, control);
        auto* cardWidget = view->findChild<QWidget*>(card);
        QPointer<QWidget> focused = cardWidget->findChild<QWidget*>(control);
        for (QLabel* label : cardWidget->findChildren<QLabel*>())
            if (!focused && label->isVisible() && label->text() == control)
                focused = label;
        QVERIFY(focused && focused->isVisible());
        focused->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focused.data());

        fake().state.task(taskId)->title = QStringLiteral("Passkey sign-in, renamed by a teammate");
        awaitTask(store->refresh());
        QTRY_COMPARE(shown(QStringLiteral("taskTitle"))->text(),
                     QStringLiteral("Passkey sign-in, renamed by a teammate"));
        drainEvents();

        QVERIFY2(focused && focused->isVisible(), "the row was built again");
        QCOMPARE(QApplication::focusWidget(), focused.data());
    }

    // The details card sets a changed field in place: the value a teammate
    // changed shows in the same label, which keeps the focus; a description
    // given meanwhile shows, and goes again when taken away.
    void detailsChangeInPlace()
    {
        auto* details = view->findChild<QWidget*>(QStringLiteral("detailsCard"));
        QPointer<QLabel> status;
        for (QLabel* label : details->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == u"pending")
                status = label;
        QVERIFY(status);
        status->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), status.data());
        const auto description = [details] {
            for (MarkdownView* text : details->findChildren<MarkdownView*>())
                if (text->isVisible())
                    return text->source();
            return QString();
        };
        QCOMPARE(description(), QString());

        fake().state.task(taskId)->status = QStringLiteral("in_review");
        fake().state.task(taskId)->description = QStringLiteral("Sign in with a passkey.");
        awaitTask(store->refresh());
        QTRY_COMPARE(description(), QStringLiteral("Sign in with a passkey."));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("in review"));
        QCOMPARE(QApplication::focusWidget(), status.data());

        fake().state.task(taskId)->description = std::nullopt;
        awaitTask(store->refresh());
        QTRY_COMPARE(description(), QString());
        QCOMPARE(QApplication::focusWidget(), status.data());
    }

    void showsItsOwnChanges()
    {
        fake().state.task(taskId)->title = QStringLiteral("Passkey sign-in, take two");
        awaitTask(store->refresh());
        QTRY_COMPARE(shown(QStringLiteral("taskTitle"))->text(), QStringLiteral("Passkey sign-in, take two"));

        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Ada");
        c.content = QStringLiteral("Merged after the review.");
        fake().addComment(c);
        awaitTask(view->controller().workspace().refreshComments(taskId));
        QTRY_VERIFY(commentText(view, QStringLiteral("Merged after the review.")));
    }
};

QTEST_MAIN(TestFullTaskViewRefresh)
#include "tst_FullTaskViewRefresh.moc"
