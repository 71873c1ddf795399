// Every screen that says what went wrong tells a screen reader as the error
// appears, away from where the keyboard is, and leaves the words on show to
// be selected and copied: the whole program on the real client and the
// in-memory service, each screen driven to its error by a service that
// refuses.

#include "AnnouncementLog.h"
#include "Confirmations.h"
#include "ErrorLineCheck.h"
#include "HeldApp.h"
#include "TestMain.h"
#include "core/board/PendingUpload.h"
#include "core/session/ShareBoardRequest.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/task/TaskAttachmentsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

using namespace zelvane;

namespace tst_ErrorsHeard {

namespace {

// The text carried by each refused reply. The save test also filters the announcements by it, so
// an error line that shows this text can be told from anything else that is read out.
const QString refused = QStringLiteral("Refused by the test service");

// Every write from now on is refused; reads still reach the service.
void refuseWrites(HeldApp& a)
{
    // GET is left out on purpose: a screen must still load and a store refresh while its writes
    // fail. The routes stay in force until clearRoutes(), so callers open and prepare the screen
    // first and refuse just before the step that should fail.
    for (const QByteArray method : {"POST", "PUT", "PATCH", "DELETE"})
        a.f.server.routePrefix(method, QStringLiteral("/api"),
                               [](const RecordedRequest&) { return FakeService::errorReply(500, refused); });
}

// Waits for a button to be on show and enabled, then clicks it with the mouse. If the wait runs
// out, the function is left before the click, so a missing button is never dereferenced.
void click(QWidget* host, const QString& name)
{
    QWidget* button = nullptr;
    // The button is looked up afresh at each try, since it may appear or become enabled only after
    // earlier events are handled. The name is the failure message, which tells which button was
    // missing.
    QTRY_VERIFY2((button = HeldApp::shownIn(host, name)) && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Alpha linked to a repository of the user's with a branch ahead of its
// default one, as the pull request screens list them.
void linkRepository(HeldApp& a)
{
    const QString repo = QStringLiteral("acme/app");
    a.f.service.state.user(a.f.userId)->github.repos = {{repo, false}};
    a.f.service.state.board(a.alpha)->githubRepo = repo;
    a.f.service.addGitRepo(false, repo);
    // This branch is the one the "open pull request" case later waits for and picks as its head.
    a.f.service.addGitBranch(false, repo, QStringLiteral("feature"), QStringLiteral("main"),
                             {{{}, QStringLiteral("Add the banner"), QStringLiteral("ada"), {}}});
    // The changes above touch only the service's state. Both reloads are awaited so that the app
    // knows of the linked repository before a screen that depends on it opens.
    awaitTask(a.state().loadBoards());
    awaitTask(a.state().activeStore()->refresh());
}

// Both dates of the form on, the start after the end, as picked.
void reverseDates(QWidget* host)
{
    for (const QString& name : {QStringLiteral("startDate"), QStringLiteral("endDate")}) {
        QWidget* field = HeldApp::shownIn(host, name);
        QVERIFY2(field, qPrintable(name));
        // A click flips the toggle, so this relies on both dates being off when the form opens.
        field->findChild<QCheckBox*>(QStringLiteral("dateToggle"))->click();
    }
    // Only the start is moved, to two days from today: on the 10th it becomes the 12th. The end
    // keeps the date its picker began with, so the order is reversed only while that date lies
    // before the start.
    HeldApp::shownIn(host, QStringLiteral("startDate"))
        ->findChild<QDateEdit*>(QStringLiteral("datePicker"))
        ->setDate(QDate::currentDate().addDays(2));
}

// The error lines of that name on show in the window with words in them.
QList<ErrorLine*> shownErrors(const HeldApp& a, const QString& name)
{
    // The whole window is searched, because many screens share a name such as "errorText". A line
    // that is hidden or still empty does not count, so an empty result means that no error is
    // showing yet and the caller can poll.
    QList<ErrorLine*> shown;
    for (auto* line : a.window()->findChildren<ErrorLine*>(name))
        if (line->isVisible() && !line->text().isEmpty())
            shown.append(line);
    return shown;
}

} // namespace

class TestErrorsHeard : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the temporary settings are in place before any HeldApp
    // is built.
    void initTestCase() { useTemporarySettings(); }

    void newErrorsAreHeardOnEveryScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("line"); // the object name of its error line
        // The screen name serves both as the row's tag and as the value the test branches on, by
        // whole name or by its start and end. Renaming a row means changing its branch too: a name
        // that no branch matches drives nothing, and the test then waits in vain for the error
        // line.
        const auto row = [](const char* screen, const char* line) {
            QTest::newRow(screen) << QString::fromUtf8(screen) << QString::fromUtf8(line);
        };
        row("sign-in", "signInError");
        row("new task", "errorText");
        row("edit panel", "errorText");
        row("full task view", "errorText");
        row("comment", "postError");
        row("checklist", "checklistError");
        row("comment picture", "uploadError");
        row("board settings", "errorText");
        row("profile", "errorText");
        row("labels", "errorText");
        row("column editor", "errorText");
        row("delete column", "errorText");
        row("new board", "errorText");
        row("share sheet", "errorText");
        row("join", "errorText");
        row("git connect", "errorText");
        row("passkeys", "listError");
        row("link pull request", "error");
        row("merge verification", "error");
        row("pull request picker", "pullRequestLoadError");
        row("pull request picker in the edit panel", "pullRequestLoadError");
        row("open pull request", "error");
        row("attachment upload", "attachmentError");
        row("attachment removal", "attachmentError");
        row("dates in the new task", "dateProblem");
        row("dates in the edit panel", "dateProblem");
        row("dates in the full task view's edit panel", "dateProblem");
    }
    void newErrorsAreHeardOnEveryScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, line);
        HeldApp a;
        // Listening starts before the screen is driven, so an announcement made as soon as the
        // error appears is not missed.
        AnnouncementLog log;
        QWidget* host = nullptr;
        // For the screens HeldApp can open by name. The other branches look their host up
        // themselves and wait until it is visible.
        const auto openOn = [&](const QString& name) {
            a.openHost(name);
            host = a.host;
        };

        if (screen == u"sign-in") {
            awaitTask(a.state().signOut());
            QTRY_VERIFY((host = a.find(QStringLiteral("signInView"))) && host->isVisible());
            click(host, QStringLiteral("signInButton"));
            // The link below has to arrive while a sign-in is pending. Its state is not the one
            // this attempt began with, so the app itself turns it down and no refusing route is
            // needed.
            QTRY_VERIFY(a.state().waitingForBrowserSignIn());
            a.state().handleDeepLink(QUrl(QStringLiteral("zelvane://auth?code=abc&state=stale")));
        } else if (screen == u"new task" || screen == u"edit panel" || screen == u"board settings" ||
                   screen == u"profile" || screen == u"labels" || screen == u"column editor" ||
                   screen == u"new board" || screen == u"join") {
            // Screens that differ only in what is opened and which button sends the write. The key
            // is the row's name; a key missing here would give two empty names.
            static const QHash<QString, std::pair<QString, QString>> hostAndButton{
                {QStringLiteral("new task"), {QStringLiteral("newTask"), QStringLiteral("addTaskButton")}},
                {QStringLiteral("edit panel"), {QStringLiteral("editTask"), QStringLiteral("saveButton")}},
                {QStringLiteral("board settings"), {QStringLiteral("boardSettings"), QStringLiteral("save")}},
                {QStringLiteral("profile"), {QStringLiteral("profile"), QStringLiteral("saveButton")}},
                {QStringLiteral("labels"), {QStringLiteral("labelManager"), QStringLiteral("commit")}},
                {QStringLiteral("column editor"), {QStringLiteral("columnEditor"), QStringLiteral("save")}},
                {QStringLiteral("new board"), {QStringLiteral("newBoard"), QStringLiteral("create")}},
                {QStringLiteral("join"), {QStringLiteral("join"), QStringLiteral("joinButton")}},
            };
            const auto& [name, button] = hostAndButton.value(screen);
            openOn(name);
            // Filled in before the click, which waits for the button to be enabled, and before
            // writes are refused, so the button's own request is the one that fails.
            a.type();
            refuseWrites(a);
            click(host, button);
        } else if (screen == u"full task view") {
            openOn(QStringLiteral("fullTask"));
            refuseWrites(a);
            click(host, QStringLiteral("deleteButton"));
            // Deleting asks first, so the click alone brings no error: the question has to be
            // answered with yes.
            answerConfirmation(host, QStringLiteral("deleteConfirmation"), confirmAnswer());
        } else if (screen == u"comment") {
            openOn(QStringLiteral("fullTask"));
            a.type();
            refuseWrites(a);
            click(host, QStringLiteral("sendComment"));
        } else if (screen == u"checklist") {
            openOn(QStringLiteral("fullTask"));
            QWidget* item = HeldApp::shownIn(host, QStringLiteral("newChecklistItem"));
            QVERIFY(item);
            QTest::keyClicks(item, QStringLiteral("Ship it"));
            refuseWrites(a);
            click(host, QStringLiteral("addChecklistItem"));
        } else if (screen == u"comment picture") {
            openOn(QStringLiteral("fullTask"));
            refuseWrites(a);
            auto* editor = host->findChild<QWidget*>(QStringLiteral("commentEditor"));
            QVERIFY(qobject_cast<MarkdownEditor*>(editor));
            // The picture is handed straight to the editor, which avoids a file dialog. Its
            // content is just the three bytes "png", enough for an upload that is refused.
            qobject_cast<MarkdownEditor*>(editor)->upload(
                {PendingUpload::make(QStringLiteral("sketch.png"), QStringLiteral("image/png"), "png")});
        } else if (screen == u"delete column") {
            // An empty column: the board's only other one could take no tasks.
            BoardStore& store = *a.state().activeStore();
            a.f.service.addColumn(a.alpha, QStringLiteral("Later"));
            awaitTask(store.refresh());
            // The sheet below is made for the last column, so this makes sure that the refresh
            // brought "Later" in beside the board's first column.
            QCOMPARE(store.columns().size(), 2);
            OverlayHost::of(a.window())
                ->presentSheet(a.makers.deleteColumnSheet(a.state(), store, store.columns().last()));
            QTRY_VERIFY((host = a.find(QStringLiteral("deleteColumnSheet"))) && host->isVisible());
            refuseWrites(a);
            click(host, QStringLiteral("delete"));
        } else if (screen == u"share sheet") {
            a.state().navigator().setShareBoard(ShareBoardRequest{a.alpha});
            QTRY_VERIFY((host = a.find(QStringLiteral("shareBoardSheet"))) && host->isVisible());
            refuseWrites(a);
            click(host, QStringLiteral("resetLink"));
            answerConfirmation(host, QStringLiteral("confirmation"), confirmAnswer());
        } else if (screen == u"git connect") {
            a.state().navigator().setBoardPane(BoardPane::gitConnect);
            QTRY_VERIFY((host = a.find(QStringLiteral("settingsPanel"))) && host->isVisible());
            refuseWrites(a);
            click(host, QStringLiteral("disconnectButton"));
            answerConfirmation(host, QStringLiteral("disconnectConfirmation"), confirmAnswer());
        } else if (screen == u"passkeys") {
            // Here it is the reading of the list that fails. refuseWrites leaves GET alone, so
            // this route is set by itself, and before the screen opens, because the list is asked
            // for on opening.
            a.f.server.route("GET", QStringLiteral("/api/auth/passkeys"),
                             FakeService::errorReply(500, refused));
            openOn(QStringLiteral("passkeys"));
        } else if (screen == u"link pull request") {
            openOn(QStringLiteral("linkRequest"));
            QTest::keyClicks(a.field, QStringLiteral("https://github.com/acme/app/pull/7"));
            refuseWrites(a);
            click(host, QStringLiteral("link"));
        } else if (screen == u"merge verification") {
            openOn(QStringLiteral("mergeVerify"));
            // The digits need not be a valid code, since the service refuses the request whatever
            // they are.
            QTest::keyClicks(a.field, QStringLiteral("123456"));
            refuseWrites(a);
            click(host, QStringLiteral("verify"));
        } else if (screen.startsWith(u"pull request picker")) {
            linkRepository(a);
            // The pull requests are read, not written, so the fault is put into the service for
            // that path, with * in place of the board's id. It has to be there before the panel
            // opens and loads the list.
            a.f.service.state.git.faults.insert(QStringLiteral("/api/brevant/boards/*/pulls"),
                                                {500, refused});
            openOn(screen.endsWith(u"edit panel") ? QStringLiteral("editTask") : QStringLiteral("newTask"));
        } else if (screen == u"open pull request") {
            linkRepository(a);
            openOn(QStringLiteral("createRequest"));
            QComboBox* head = nullptr;
            // The branches arrive from the service after the screen opens. findData gives -1 until
            // "feature" is listed, and choosing before then would select nothing.
            QTRY_VERIFY((head = host->findChild<QComboBox*>(QStringLiteral("head"))) &&
                        head->findData(QStringLiteral("feature")) >= 0);
            head->setCurrentIndex(head->findData(QStringLiteral("feature")));
            // QComboBox sends activated only for a choice made by the user, not for
            // setCurrentIndex, so it is sent by hand to make the screen act as if the branch had
            // been picked.
            emit head->activated(head->currentIndex());
            a.type();
            refuseWrites(a);
            click(host, QStringLiteral("create"));
        } else if (screen.startsWith(u"attachment")) {
            // Removal needs a file that is already there: it is put into the service's task and
            // fetched by a refresh before the view opens. The upload case starts without it.
            if (screen.endsWith(u"removal")) {
                FakeAttachment file;
                file.id = QStringLiteral("file-1");
                file.originalFilename = QStringLiteral("plan.pdf");
                file.fileUrl = QStringLiteral("/uploads/plan.pdf");
                file.fileSize = 1200;
                a.f.service.state.task(a.alphaTask)->attachments.append(file);
                awaitTask(a.state().activeStore()->refresh());
            }
            openOn(QStringLiteral("fullTask"));
            refuseWrites(a);
            if (screen.endsWith(u"removal")) {
                click(host, QStringLiteral("removeAttachment"));
            } else {
                auto* files = host->findChild<TaskAttachmentsView*>(QStringLiteral("taskAttachments"));
                QVERIFY(files);
                // Passed directly to the attachments view, as with the comment picture, so no file
                // dialog is involved.
                files->upload({PendingUpload::make(QStringLiteral("plan.pdf"),
                                                   QStringLiteral("application/pdf"), "%PDF-1.4")});
            }
        } else if (screen.startsWith(u"dates")) {
            // The end of the name is tested first, then the middle. "dates in the full task view's
            // edit panel" contains "full task view" and opens fullTaskEdit, while "dates in the
            // edit panel" matches neither test and falls through to editTask.
            openOn(screen.endsWith(u"new task")         ? QStringLiteral("newTask")
                   : screen.contains(u"full task view") ? QStringLiteral("fullTaskEdit")
                                                        : QStringLiteral("editTask"));
            // No write is refused here: the form finds the reversed dates by itself and shows the
            // problem without a save.
            reverseDates(host);
        }

        QList<ErrorLine*> errors;
        // The list is filled inside the condition, so the loop below works on the very lines that
        // ended the wait.
        QTRY_VERIFY2(!(errors = shownErrors(a, line)).isEmpty(), qPrintable(line));
        for (ErrorLine* error : std::as_const(errors)) {
            QVERIFY(showsErrorLine(error, a.window()));
            // The announcement may come a little after the words show, hence the wait. An entry of
            // the log has to equal the line's whole text; on failure the message lists what was
            // heard instead.
            QTRY_VERIFY2(log.announced().contains(error->text()),
                         qPrintable(error->text() + QStringLiteral(" | heard: ") +
                                    log.announced().join(QStringLiteral(" | "))));
        }
    }

    // The edit panel shows the part around its save error only once the
    // error is set: each failed save is heard once as it shows, typing that
    // refreshes the panel meanwhile tells nothing again, and a save that
    // went through after all takes the error away unheard.
    void aSaveErrorIsHeardOncePerAttempt()
    {
        HeldApp a;
        a.openHost(QStringLiteral("editTask"));
        QWidget* host = a.host;
        a.type();
        refuseWrites(a);
        // Created only after the form is filled in, so the log starts with the first save.
        AnnouncementLog log;
        // Counts afresh at each call. It matches part of an announcement, so words around the
        // service's text do not matter.
        const auto heardErrors = [&] { return log.announced().filter(refused).size(); };
        click(host, QStringLiteral("saveButton"));
        QTRY_COMPARE(heardErrors(), 1);
        QTest::keyClicks(a.field, QStringLiteral(" more"));
        // Pending events are handled before counting again. A waiting comparison would pass at
        // once on the old count of 1 and miss a repeat that comes late.
        drainEvents();
        QCOMPARE(heardErrors(), 1);

        click(host, QStringLiteral("saveButton"));
        // The second failure has the same words as the first and must still be heard: one
        // announcement for each attempt makes 2.
        QTRY_COMPARE(heardErrors(), 2);
        auto* error = host->findChild<ErrorLine*>(QStringLiteral("errorText"));
        QVERIFY(error && error->isVisible());

        // The service kept the edit after all: the board's reload shows it.
        a.f.server.clearRoutes();
        // The title equals what the field now holds, the text from type() with " more" added. The
        // reload therefore brings back the very edit whose save was reported as failed, which is
        // what lets the panel drop its error.
        a.f.service.state.task(a.alphaTask)->title = typed + QStringLiteral(" more");
        awaitTask(a.state().activeStore()->refresh());
        QTRY_VERIFY(!error->isVisible());
        drainEvents();
        // Still 2, one for each refused save: neither the reload nor the error's disappearance
        // added an announcement.
        QCOMPARE(heardErrors(), 2);
    }
};

} // namespace tst_ErrorsHeard

// The class is named in full because this line stands outside its namespace.
ZELVANE_TEST_MAIN(tst_ErrorsHeard::TestErrorsHeard)
#include "tst_ErrorsHeard.moc"
