// Signing out while attachments upload: every way to sign out asks first,
// "Keep Uploading" changes nothing, and signing out cancels the files still
// waiting and says how many. The whole program on the real client and the
// in-memory service.

#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/files/AttachmentUploadQueue.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/shell/AppMenus.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace zelvane;

namespace tst_SignOutGuard {

namespace {

// Five files on the board's first task, their replies held back: three
// sending, two waiting.
std::shared_ptr<ReplyGate> uploadFive(WholeAppFixture& w)
{
    // Shared between the route, the held replies and the test, so it lives as long as any of them
    // needs it.
    auto gate = std::make_shared<ReplyGate>();
    w.f.server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"),
                           [&w, gate](const RecordedRequest& r) {
                               // The service handles the upload at once and only the reply is
                               // held: the file is stored there while the program still counts it
                               // as sending.
                               ScriptedReply reply = w.f.service.handle(r);
                               reply.gate = gate;
                               return reply;
                           });
    QList<PendingUpload> files;
    for (int i = 1; i <= 5; ++i)
        files << PendingUpload::make(QStringLiteral("scan-%1.png").arg(i), QStringLiteral("image/png"),
                                     "png");
    w.state().attachmentUploads().add(w.board, w.state().activeStore(), w.firstTask, files);
    // QTRY_COMPARE leaves by a plain return when it fails, which a function returning a value
    // cannot contain; the lambda gives it a void body. After a failure the gate is still returned.
    [&] {
        QTRY_COMPARE(w.f.server
                         .requestsTo(QStringLiteral("/api/brevant/tasks/") + w.firstTask +
                                     QStringLiteral("/attachments"))
                         .size(),
                     3);
    }();
    return gate;
}

// The question of that name on show, if any.
QWidget* question(WholeAppFixture& w, const QString& name)
{
    // A dismissed dialog may still exist while hidden, so only a visible one counts.
    for (QWidget* box : w.window()->findChildren<QWidget*>(name))
        if (box->isVisible())
            return box;
    return nullptr;
}

// Waits for the dialog, presses the button by object name, then waits until the dialog is gone, so
// a following call cannot mistake it for the next question.
void answer(WholeAppFixture& w, const QString& dialog, const QString& button)
{
    QWidget* box = nullptr;
    QTRY_VERIFY((box = question(w, dialog)));
    box->findChild<QAbstractButton*>(button)->click();
    QTRY_VERIFY(!question(w, dialog));
}

// Starts a sign-out the way the user chose.
void signOutBy(WholeAppFixture& w, const QString& way)
{
    if (way == u"Zelvane menu") {
        w.find<AppMenus>(QStringLiteral("menus"))->action(QStringLiteral("Sign Out"))->trigger();
    } else if (way == u"account menu") {
        auto* menu = w.find<QMenu>(QStringLiteral("accountMenu"));
        QVERIFY(menu);
        // Takes the last entry of the account menu, so signing out has to stay at its end.
        menu->actions().constLast()->trigger();
    } else {
        w.state().navigator().setBoardPane(BoardPane::security);
        QAbstractButton* button = nullptr;
        // The page is built after the navigation, so its button is waited for.
        QTRY_VERIFY((button = w.find<QAbstractButton>(QStringLiteral("signOutButton"))) &&
                    button->isVisible());
        button->click();
    }
}

} // namespace

class TestSignOutGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void everyWayOutAsksAboutUploads_data()
    {
        QTest::addColumn<QString>("way");
        // The names are both the row titles and the values signOutBy compares; one it does not
        // know would lead to the security page.
        for (const char* way : {"Zelvane menu", "account menu", "security page"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyWayOutAsksAboutUploads()
    {
        QFETCH(QString, way);
        WholeAppFixture w;
        w.showBoard();
        // Kept closed until after the sign-out, so three uploads stay in flight through both
        // rounds.
        const auto gate = uploadFive(w);

        signOutBy(w, way);
        QWidget* box = nullptr;
        QTRY_VERIFY((box = question(w, QStringLiteral("uploadsDialog"))));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("uploadsTitle"))->text(),
                 QStringLiteral("Uploads are still sending. Sign out and cancel them?"));
        // Five files less the three that reached the server leave two waiting.
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("uploadsDetail"))->text(),
                 QStringLiteral(
                     "2 files waiting to start will not be sent. 3 files already sending will finish."));
        // The keyboard is on the answer that keeps them.
        QTRY_VERIFY(box->findChild<QWidget*>(QStringLiteral("keepUploading"))->hasFocus());
        answer(w, QStringLiteral("uploadsDialog"), QStringLiteral("keepUploading"));
        QCOMPARE(w.state().authState(), AppState::AuthState::signedIn);
        // Keeping the uploads must leave the queue as it was, with the same two files waiting.
        QCOMPARE(w.state().attachmentUploads().waiting(), 2);

        // The second attempt has to ask again: the earlier answer is not remembered.
        signOutBy(w, way);
        answer(w, QStringLiteral("uploadsDialog"), QStringLiteral("signOutAnyway"));
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        // Only the two waiting files are counted as cancelled, not the three in flight.
        QCOMPARE(w.state().globalBanner(),
                 std::optional(QStringLiteral("2 uploads that had not started were cancelled.")));
        gate->open();
        // The three held replies can now arrive, even though the user has signed out, and empty
        // the queue.
        QTRY_COMPARE(w.state().attachmentUploads().pending(), 0);
        // Three stored files show that the two cancelled ones never reached the service.
        QCOMPARE(w.f.service.state.task(w.firstTask)->attachments.size(), 3);
    }

    // Files sent from a markdown editor's attach tool count as the
    // attachments do: one sending and four waiting are asked about, and
    // signing out drops the four and says so.
    void editorUploadsAreAskedAbout()
    {
        WholeAppFixture w;
        w.showBoard();
        auto gate = std::make_shared<ReplyGate>();
        // The editor posts to an address of its own, not to the task's, so it needs a separate
        // held route.
        w.f.server.route("POST", QStringLiteral("/api/uploads"), [&w, gate](const RecordedRequest& r) {
            ScriptedReply reply = w.f.service.handle(r);
            reply.gate = gate;
            return reply;
        });
        w.state().navigator().sendBoardCommand(BoardCommand::newTask);
        QWidget* panel = nullptr;
        // question() finds any visible widget by name, so it serves for the panel too.
        QTRY_VERIFY((panel = question(w, QStringLiteral("newTaskView"))));
        auto* editor = panel->findChild<MarkdownEditor*>();
        QVERIFY(editor);
        QList<PendingUpload> files;
        for (int i = 1; i <= 5; ++i)
            files << PendingUpload::make(QStringLiteral("shot-%1.png").arg(i), QStringLiteral("image/png"),
                                         "png");
        editor->upload(files);
        // While the first reply is held, only one of the five files has been sent: the editor's
        // other four are waiting.
        QTRY_COMPARE(w.f.server.requestsTo(QStringLiteral("/api/uploads")).size(), 1);

        signOutBy(w, QStringLiteral("Zelvane menu"));
        QWidget* box = nullptr;
        QTRY_VERIFY((box = question(w, QStringLiteral("uploadsDialog"))));
        // The detail has its own singular form, "1 file", beside the plural "4 files".
        QCOMPARE(
            box->findChild<QLabel*>(QStringLiteral("uploadsDetail"))->text(),
            QStringLiteral("4 files waiting to start will not be sent. 1 file already sending will finish."));
        answer(w, QStringLiteral("uploadsDialog"), QStringLiteral("signOutAnyway"));
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        QCOMPARE(w.state().globalBanner(),
                 std::optional(QStringLiteral("4 uploads that had not started were cancelled.")));
        gate->open();
        QVERIFY(w.f.settle());
        // Had the four only been hidden from the count, opening the gate would have let the next
        // one go out; the total must stay at one.
        QCOMPARE(w.f.server.requestsTo(QStringLiteral("/api/uploads")).size(), 1);
    }

    // Typed input and uploads: the typing is asked about first, then the
    // uploads; keeping either keeps everything.
    void questionsComeOneAfterAnother()
    {
        WholeAppFixture w;
        w.showBoard();
        const auto gate = uploadFive(w);
        w.state().navigator().sendBoardCommand(BoardCommand::newTask);
        QLineEdit* title = nullptr;
        QTRY_VERIFY((title = w.find<QLineEdit>(QStringLiteral("titleField"))) && title->isVisible());
        // Unsent typing in the new task panel is what brings up the discard question.
        QTest::keyClicks(title, QStringLiteral("Half-written"));

        signOutBy(w, QStringLiteral("Zelvane menu"));
        // Checked right after the sign-out starts: the uploads question must not come up together
        // with the first.
        QVERIFY(!question(w, QStringLiteral("uploadsDialog")));
        // Agreeing to discard does not yet throw the text away; it only leads on to the uploads
        // question.
        answer(w, QStringLiteral("discardDialog"), QStringLiteral("discardChanges"));
        answer(w, QStringLiteral("uploadsDialog"), QStringLiteral("keepUploading"));
        QCOMPARE(w.state().authState(), AppState::AuthState::signedIn);
        // Because the uploads were kept, the sign-out is off as a whole and the title still holds
        // its text despite the earlier "discard".
        QCOMPARE(title->text(), QStringLiteral("Half-written"));

        // A new attempt starts over with both questions, in the same order.
        signOutBy(w, QStringLiteral("Zelvane menu"));
        answer(w, QStringLiteral("discardDialog"), QStringLiteral("discardChanges"));
        answer(w, QStringLiteral("uploadsDialog"), QStringLiteral("signOutAnyway"));
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        // Releases the three replies still held, so the queue can run empty before the fixture
        // goes.
        gate->open();
        QTRY_COMPARE(w.state().attachmentUploads().pending(), 0);
    }
};

} // namespace tst_SignOutGuard

ZELVANE_TEST_MAIN(tst_SignOutGuard::TestSignOutGuard)
#include "tst_SignOutGuard.moc"
