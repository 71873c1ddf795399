// The full task view redraws only for what it shows: board refreshes that
// change another task, a comments poll that brings the same comments and a
// resize within one layout band keep its widgets (a selection in a comment,
// the focus), while a change to its own task or comments still shows, in the
// widgets that showed it before.

#include "AppStateFixture.h"
#include "FullTaskWindow.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Chip.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Theme.h"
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

namespace tst_FullTaskViewRefresh {

namespace {

// The linked request as the service sends it, one file changed.
QByteArray prDetails(const QString& title = QStringLiteral("Add passkey sign-in"), int additions = 3)
{
    // The two arg() calls fill %1 with the title and then %2 with the added lines, so the defaults
    // give "Add passkey sign-in" and 3. The title enters the JSON as it stands: it must hold no
    // quote or backslash, nor a marker such as %2, which the second call would fill as well.
    return QStringLiteral(
               "{\"number\":42,\"title\":\"%1\",\"state\":\"open\","
               "\"html_url\":\"https://github.com/acme/app/pull/42\",\"stats\":{\"commits\":3},"
               "\"files\":[{\"filename\":\"src/Passkey.cpp\",\"status\":\"modified\",\"additions\":%2,"
               "\"deletions\":1,\"blob_url\":\"https://github.com/acme/app/blob/main/src/Passkey.cpp\"}],"
               "\"ci\":{\"combined_status\":{\"state\":\"pending\"},\"check_runs\":[{\"name\":\"build & "
               "test\",\"conclusion\":\"success\",\"html_url\":\"https://ci.example.org/runs/7\"}]}}")
        .arg(title)
        .arg(additions)
        .toUtf8();
}

// Whether a label in `scope` shows `text` whole.
bool showsText(QWidget* scope, const QString& text)
{
    // The comparison is exact and minds case: "Discussion" does not match a label reading
    // "Discussion (2)". A label inside a hidden parent is not visible either, so it does not
    // count.
    for (QLabel* label : scope->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

// The text of a comment, inside its row.
QTextBrowser* commentText(QWidget* view, const QString& words)
{
    // Going through the rows keeps text browsers elsewhere in the view out of the search. The
    // words are looked for in the plain text, so pass them as they read on screen, without markup.
    // The first match wins.
    for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("commentRow")))
        for (QTextBrowser* text : row->findChildren<QTextBrowser*>())
            if (text->toPlainText().contains(words))
                return text;
    // Null while the comment has not come in yet, which lets callers poll this inside QTRY_VERIFY.
    return nullptr;
}

} // namespace

// Each test starts from the view that init() opened on a fresh fixture. The tests take guarded
// pointers to widgets, change the service's data, refresh, wait for a sign that the view took the
// change in, and then look at those same pointers. A widget built again with the same look still
// fails, because the pointer to the old one has turned null.
class TestFullTaskViewRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    // Made on the fixture's API client, so it has to go before f does; cleanup() keeps that order.
    std::unique_ptr<BoardStore> store;
    // No sheet is opened here: no maker is needed.
    ScreenMakers makers = standInMakers();
    std::unique_ptr<QWidget> window;
    // Set together with window by showFullTask(). It does not own the view, and it reads null once
    // the view is destroyed.
    QPointer<FullTaskView> view;
    QString taskId;
    // A second task in the same column, whose changes must leave the view of taskId untouched.
    QString otherTaskId;

    FakeService& fake() { return f->service; }

    // What a teammate changes through the service, once the view shows it.
    void teammateChanges(const QString& what)
    {
        // Each change takes the route its data has: task fields through a board refresh, the
        // linked request through refreshPR(), a comment through refreshComments(). An unknown name
        // changes nothing, so a caller waiting for the new text would time out.
        if (what == u"title") {
            fake().state.task(taskId)->title = QStringLiteral("Passkey sign-in, renamed by a teammate");
            awaitTask(store->refresh());
        } else if (what == u"status") {
            fake().state.task(taskId)->status = QStringLiteral("in_review");
            awaitTask(store->refresh());
        } else if (what == u"request" || what == u"files") {
            // The new reply has to be in place before refreshPR() asks for it. "request" changes
            // the title and leaves the additions at 3; "files" keeps the title of init() and takes
            // the additions from 3 to 7, which is where the "+7" in the test data comes from.
            f->server.route("GET", QStringLiteral("/api/github/pr"),
                            ScriptedReply::json(what == u"request"
                                                    ? prDetails(QStringLiteral("Passkeys, take two"))
                                                    : prDetails(QStringLiteral("Add passkey sign-in"), 7)));
            awaitTask(view->controller().workspace().refreshPR(view->controller().liveTask()));
        } else if (what == u"checklist") {
            // Item 0 is the single unchecked one from init(), so ticking it turns the progress
            // into "1 of 1 done".
            fake().state.task(taskId)->checklist[0].completed = true;
            awaitTask(store->refresh());
        } else if (what == u"comment") {
            teammateComments(QStringLiteral("One more thing before we merge."));
        }
    }

    void teammateComments(const QString& words)
    {
        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Ada");
        c.content = words;
        fake().addComment(c);
        // The view is brought up to date by polling the comments alone; the board store is not
        // refreshed here.
        awaitTask(view->controller().workspace().refreshComments(taskId));
    }

    // A control of `card`: by its name, else a label showing `control`.
    QWidget* control(const QString& card, const QString& control) const
    {
        // The card must exist, as the pointer is used unchecked. An object name is tried first, so
        // "unlinkPullRequest" finds a button by name, while "pending", which names no widget,
        // falls through to the labels. A control found by name may be hidden: callers check that
        // themselves.
        auto* cardWidget = view->findChild<QWidget*>(card);
        if (auto* named = cardWidget->findChild<QWidget*>(control))
            return named;
        for (QLabel* label : cardWidget->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == control)
                return label;
        return nullptr;
    }

    QLabel* shown(const QString& name) const
    {
        // isHidden() asks about the label itself, not its parents: one that was never hidden
        // counts even where a parent is not on screen. This is looser than the isVisible() used by
        // the other searches.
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
        // The column's name differs from the status text "in review" by its capitals alone.
        // showsText() minds case, so this name cannot pass for the changed status.
        const QString column = fake().addColumn(boardId, QStringLiteral("In Review"));
        FakeTask t;
        t.boardId = boardId;
        t.columnId = column;
        t.title = QStringLiteral("Passkey sign-in");
        t.createdBy = f->userId;
        // The same pull request that prDetails() describes.
        t.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        // One open item is enough to see progress move, from none done to "1 of 1 done".
        t.checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("Register a key"), false, {}, {}}};
        taskId = fake().addTask(t);
        otherTaskId = fake().addTask(boardId, column, QStringLiteral("Another task"));
        // Tests lean on this one comment: its first ten characters are the selection "Looks good",
        // and one more comment makes the heading read "Discussion (2)".
        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Grace Hopper");
        c.content = QStringLiteral("Looks good to me, ship it.");
        fake().addComment(c);
        // Routed before the view opens, since the wait for pr() further down needs this reply.
        f->server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(prDetails()));

        store = std::make_unique<BoardStore>(boardId, *f->api);
        awaitTask(f->state->loadBoards());
        // The request for the view is made from the store, so the store has to hold the task by
        // then.
        awaitTask(store->refresh());
        showFullTask(window, view, *f->state, makers, fullTaskRequest(*store, taskId));
        // The request, the comment and the checks each arrive in their own time. Waiting for all
        // three, then draining events, keeps a late first load from being mistaken for a rebuild
        // in the middle of a test.
        QTRY_VERIFY(view->controller().workspace().pr().has_value());
        QTRY_VERIFY(commentText(view, QStringLiteral("ship it")));
        QTRY_VERIFY(shown(QStringLiteral("checksHeader")));
        drainEvents();
    }

    void cleanup()
    {
        // The view goes first, while the store and the application state it was opened on are
        // still alive.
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
        // A new cursor starts at position 0, so moving ten characters with the anchor kept selects
        // "Looks good". textCursor() hands out copies, which is why the selection must be set back
        // on the browser to take effect.
        QPointer<QTextBrowser> comment = commentText(view, QStringLiteral("ship it"));
        QTextCursor selection(comment->document());
        selection.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 10);
        comment->setTextCursor(selection);
        // Every text the view shows, to tell whether anything was built again
        // (on a resize, of the cards: the summary follows the width).
        QWidget* scope = change == u"resize" ? view->findChild<QWidget*>(QStringLiteral("cardColumn"))
                                             : static_cast<QWidget*>(view);
        // Guarded pointers, so that a deleted label reads as null later. Labels added by the
        // change are not in the list and do not fail the test; one of these being deleted or
        // hidden does.
        QList<QPointer<QLabel>> labels;
        for (QLabel* label : scope->findChildren<QLabel*>())
            if (label->isVisible())
                labels << label;
        auto* editor =
            view->findChild<MarkdownEditor*>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
        // The focus moves to the editor after the selection is made, so one run watches both: the
        // selection in the comment and the keyboard in the editor.
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);

        if (change == u"other task") {
            fake().state.task(otherTaskId)->title = QStringLiteral("Renamed by a teammate");
            awaitTask(store->refresh());
        } else if (change == u"task added") {
            // The new task joins the column of the store's first task. That task must have a
            // column, as both tasks from init() do.
            fake().addTask(store->boardId(), *store->tasks().first().columnId, QStringLiteral("New one"));
            awaitTask(store->refresh());
        } else if (change == u"poll") {
            // Nothing changed in the service, so the poll brings back the same single comment.
            awaitTask(view->controller().workspace().refreshComments(taskId));
        } else {
            // Any change not named above ends up here. The new width has to stay within the layout
            // band the window opened in, because crossing into another may rightly rearrange the
            // cards.
            window->resize(1250, 880);
        }
        // Widgets the view let go of are deleted later, through the event loop. Checked before
        // that, a replaced widget would still be there and the test would pass too soon.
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
        // Runs for a control given by its text, such as "Ada Lovelace". Once focused is set, by
        // name or by the first matching label, later labels are passed over.
        for (QLabel* label : cardWidget->findChildren<QLabel*>())
            if (!focused && label->isVisible() && label->text() == control)
                focused = label;
        QVERIFY(focused && focused->isVisible());
        focused->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focused.data());

        fake().state.task(taskId)->title = QStringLiteral("Passkey sign-in, renamed by a teammate");
        awaitTask(store->refresh());
        // None of the chosen controls shows the title, so the header's title serves as the sign
        // that the refresh has reached the view.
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
        // init() gives the task no status, and it shows as "pending". The label is found by that
        // text once and then followed by pointer, since its text is about to change.
        auto* details = view->findChild<QWidget*>(QStringLiteral("detailsCard"));
        QPointer<QLabel> status;
        for (QLabel* label : details->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == u"pending")
                status = label;
        QVERIFY(status);
        status->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), status.data());
        // Looks the text up anew on each call, because the description's widget may come and go.
        // With no visible one the result is empty, so a hidden widget counts the same as no
        // description.
        const auto description = [details] {
            for (MarkdownView* text : details->findChildren<MarkdownView*>())
                if (text->isVisible())
                    return text->source();
            return QString();
        };
        QCOMPARE(description(), QString());

        // Both fields change before a single refresh, so once the description shows, the status
        // can be checked without a wait of its own.
        fake().state.task(taskId)->status = QStringLiteral("in_review");
        fake().state.task(taskId)->description = QStringLiteral("Sign in with a passkey.");
        awaitTask(store->refresh());
        QTRY_COMPARE(description(), QStringLiteral("Sign in with a passkey."));
        QVERIFY(status);
        // The status is shown with a space for its underscore: "in_review" reads "in review".
        QCOMPARE(status->text(), QStringLiteral("in review"));
        QCOMPARE(QApplication::focusWidget(), status.data());

        // The field is cleared altogether, not set to an empty text.
        fake().state.task(taskId)->description = std::nullopt;
        awaitTask(store->refresh());
        QTRY_COMPARE(description(), QString());
        QCOMPARE(QApplication::focusWidget(), status.data());
    }

    // A teammate's change to what a card shows shows in the widgets that
    // showed it: the control with the keyboard stays, and a label with it
    // shows the new value; a change the card does not show leaves it alone.
    void cardChangesInPlace_data()
    {
        // A row reads: in this card, hold this control (an object name or a label's text), make
        // this change through teammateChanges(), and wait for the text in "shows" anywhere in the
        // view. With inControl true, the held control must be a label, and must itself end up with
        // that text.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("inControl");
        const QString renamed = QStringLiteral("Passkey sign-in, renamed by a teammate");
        QTest::newRow("header: its title") << "headerCard"
                                           << "taskTitle"
                                           << "title" << renamed << true;
        QTest::newRow("header: the status elsewhere") << "headerCard"
                                                      << "taskTitle"
                                                      << "status"
                                                      << "in review" << false;
        QTest::newRow("summary: its status") << "summarySidebar"
                                             << "pending"
                                             << "status"
                                             << "in review" << true;
        QTest::newRow("summary: the title elsewhere") << "summarySidebar"
                                                      << "pending"
                                                      << "title" << renamed << false;
        QTest::newRow("request: its title") << "pullRequestCard"
                                            << "unlinkPullRequest"
                                            << "request"
                                            << "Passkeys, take two" << false;
        QTest::newRow("changed files: a file's lines") << "changedFilesCard"
                                                       << "viewFile"
                                                       << "files"
                                                       << "+7" << false;
        QTest::newRow("changed files: the title elsewhere") << "changedFilesCard"
                                                            << "viewFile"
                                                            << "title" << renamed << false;
        // Not a stop for the focus: what must survive is a screen reader's
        // place on it.
        QTest::newRow("details: the checklist's progress") << "detailsCard"
                                                           << "checklistProgress"
                                                           << "checklist"
                                                           << "1 of 1 done" << true;
        QTest::newRow("discussion: a review choice, a comment added") << "discussionCard"
                                                                      << "reviewChoice_approve"
                                                                      << "comment"
                                                                      << "Discussion (2)" << false;
        QTest::newRow("discussion: a review choice, the title elsewhere") << "discussionCard"
                                                                          << "reviewChoice_approve"
                                                                          << "title" << renamed << false;
    }
    void cardChangesInPlace()
    {
        QFETCH(QString, card);
        QFETCH(QString, control);
        QFETCH(QString, change);
        QFETCH(QString, shows);
        QFETCH(bool, inControl);
        // The local string named control hides the method, hence this->.
        QPointer<QWidget> focused = this->control(card, control);
        QVERIFY(focused && focused->isVisible());
        // A label without a focus policy, such as the checklist's progress, cannot take the
        // keyboard. For it the test checks survival and text and leaves the focus out.
        const bool takesFocus = focused->focusPolicy() != Qt::NoFocus;
        if (takesFocus) {
            focused->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), focused.data());
        }
        // The text must be absent beforehand, or the wait after the change would succeed at once
        // and prove nothing.
        QVERIFY(!showsText(view, shows));

        teammateChanges(change);
        QTRY_VERIFY(showsText(view, shows));
        drainEvents();

        QVERIFY2(focused && focused->isVisible(), "the control was made anew");
        if (takesFocus)
            QCOMPARE(QApplication::focusWidget(), focused.data());
        // The cast gives null for anything but a label, so inControl may be true just for rows
        // whose control is one.
        if (inControl)
            QCOMPARE(qobject_cast<QLabel*>(focused.data())->text(), shows);
    }

    // A comment that comes in while the user writes one keeps the words typed
    // and the caret where it stood.
    void commentArrivesWhileWriting()
    {
        auto* editor =
            view->findChild<MarkdownEditor*>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, QStringLiteral("Agreed, one question"));
        QTextCursor caret = editor->textCursor();
        // Position 6 is right after "Agreed", while typing left the caret at 20, the end of the
        // text. A caret thrown to the start or to the end would both be noticed.
        caret.setPosition(6);
        editor->setTextCursor(caret);

        teammateChanges(QStringLiteral("comment"));
        QTRY_VERIFY(commentText(view, QStringLiteral("One more thing")));
        // The heading's count is waited for besides the comment's text, so that the whole card has
        // caught up before the editor is checked.
        QTRY_VERIFY(showsText(view, QStringLiteral("Discussion (2)")));
        drainEvents();

        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->toPlainText(), QStringLiteral("Agreed, one question"));
        QCOMPARE(editor->textCursor().position(), 6);
    }

    // A status chip takes its colour from the status it shows now, also when
    // the new status is written as the old one was ("in progress" and
    // "in_progress" both read "In Progress").
    void statusChipFollowsTheStatus()
    {
        auto* header = view->findChild<QWidget*>(QStringLiteral("headerCard"));
        // Finds the chip afresh each time: this test is about the colour shown, and would accept a
        // new chip in place of the old one.
        const auto chip = [header]() -> Chip* {
            for (Chip* c : header->findChildren<Chip*>())
                if (c->isVisible())
                    return c;
            return nullptr;
        };
        fake().state.task(taskId)->status = QStringLiteral("in progress");
        awaitTask(store->refresh());
        QTRY_VERIFY(chip() && chip()->text() == u"In Progress");
        QCOMPARE(chip()->color(), Theme::status(QStringLiteral("in progress"), chip()->palette()));

        fake().state.task(taskId)->status = QStringLiteral("in_progress");
        awaitTask(store->refresh());
        // The text reads "In Progress" before and after, so waiting for it could pass before the
        // refresh shows. The colour is what tells the two apart, and it is worked out from the
        // status as the service writes it, with the chip's own palette.
        QTRY_COMPARE(chip()->color(), Theme::status(QStringLiteral("in_progress"), chip()->palette()));
        QCOMPARE(chip()->text(), QStringLiteral("In Progress"));
    }

    void showsItsOwnChanges()
    {
        // The counterpart of the tests that nothing moves: a view that ignored every refresh would
        // pass those, but not this. The title comes through the board store, the comment through
        // the comments poll, so both paths are tried.
        fake().state.task(taskId)->title = QStringLiteral("Passkey sign-in, take two");
        awaitTask(store->refresh());
        QTRY_COMPARE(shown(QStringLiteral("taskTitle"))->text(), QStringLiteral("Passkey sign-in, take two"));

        teammateComments(QStringLiteral("Merged after the review."));
        QTRY_VERIFY(commentText(view, QStringLiteral("Merged after the review.")));
    }
};

} // namespace tst_FullTaskViewRefresh

// The class is declared with Q_OBJECT in a .cpp, so its generated moc code has to be included
// after it, at the end.
ZELVANE_TEST_MAIN(tst_FullTaskViewRefresh::TestFullTaskViewRefresh)
#include "tst_FullTaskViewRefresh.moc"
