// The full task view on the offscreen platform against the in-memory service:
// what the cards show, the composer, the checklist, the link and
// merge-verification sheets, the two layouts, closing mid-request.
// With ZELVANE_SCREENSHOT_DIR set it also writes pictures of the view, narrow
// and wide, light and dark.

#include "AnnouncementLog.h"
#include "AppStateFixture.h"
#include "DarkPalette.h"
#include "ErrorLineCheck.h"
#include "FaultScript.h"
#include "FullTaskWindow.h"
#include "PictureProgram.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "StandInMakers.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/OverlayHost.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/pullrequests/PullRequestMakers.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/workspace/FullTaskView.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

using namespace zelvane;

namespace tst_FullTaskView {

namespace {

const QByteArray prDetails =
    "{\"number\":42,\"title\":\"Add passkey "
    "sign-in\",\"state\":\"open\",\"html_url\":\"https://github.com/acme/app/pull/42\","
    "\"body\":\"Adds **passkeys** to the sign-in page.\",\"mergeable\":false,"
    "\"author\":{\"login\":\"octo\"},\"branch\":{\"head\":\"feature/passkeys\",\"base\":\"main\"},"
    "\"stats\":{\"commits\":3,\"additions\":120,\"deletions\":8,\"changed_files\":2},"
    "\"files\":[{\"filename\":\"src/auth/Passkeys.cpp\",\"status\":\"added\",\"additions\":110,"
    "\"blob_url\":\"https://github.com/acme/app/blob/x/src/auth/Passkeys.cpp\"},"
    "{\"filename\":\"src/auth/SignIn.cpp\",\"status\":\"modified\",\"additions\":10,\"deletions\":8}],"
    "\"reviews\":{\"all\":[{\"state\":\"APPROVED\",\"user\":{\"login\":\"grace\"},\"submitted_at\":\"2026-12-"
    "10T10:00:00Z\"}]},"
    "\"ci\":{\"combined_status\":{\"state\":\"pending\"},\"check_runs\":[{\"name\":\"build & test\","
    "\"status\":\"completed\",\"conclusion\":\"success\",\"html_url\":\"https://ci.example.org/runs/7\"}]}}";

} // namespace

class TestFullTaskView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    std::unique_ptr<BoardStore> store;
    // The view in a window with an overlay host, as the main window shows it.
    std::unique_ptr<QWidget> window;
    QPointer<FullTaskView> view;
    ScreenMakers makers = standInMakers();
    QString boardId;
    QString taskId;
    int closes = 0;

    FakeService& fake() { return f->service; }

    void open(QSize size = QSize(1300, 900))
    {
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        show(fullTaskRequest(*store, taskId), size);
        QTRY_VERIFY(!view->controller().workspace().commentsLoading());
        drainEvents();
    }
    void show(const FullTaskRequest& request, QSize size = QSize(1300, 900))
    {
        showFullTask(
            window, view, *f->state, makers, request, [this] { ++closes; }, size);
    }
    void closeView() { window.reset(); }
    // The write area of the comment editor.
    QPlainTextEdit* commentText() const
    {
        return child<MarkdownEditor>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
    }
    QWidget* sheet(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    void writeComment(const QString& text)
    {
        commentText()->setFocus();
        QTest::keyClicks(commentText(), text);
    }
    // The shown widget of that name (rebuilt content leaves hidden ones behind
    // until they are deleted).
    template <typename T> T* child(const QString& name) const
    {
        for (T* w : view->findChildren<T*>(name))
            if (!w->isHidden())
                return w;
        return view->findChild<T*>(name);
    }
    // A label's text, empty while the label is not built yet (so a QTRY
    // waits for it instead of reading through a null pointer).
    QString textOf(const QString& name) const
    {
        const QLabel* label = child<QLabel>(name);
        return label ? label->text() : QString();
    }
    int visibleCount(const QString& name) const
    {
        int n = 0;
        for (QWidget* w : view->findChildren<QWidget*>(name))
            n += w->isVisible() ? 1 : 0;
        return n;
    }

    // Names and branches far longer than the cards are wide.
    void useLongNames()
    {
        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Bartholomew Maximilian Featherstonehaugh-Cholmondeley-Worthington III");
        c.content = QStringLiteral("Long names must not push the buttons away.");
        fake().addComment(c);
        fake().state.task(taskId)->labels << fake().addLabel(
            boardId, QStringLiteral("Needs-sign-off-from-security-compliance-and-the-platform-team"),
            QStringLiteral("#c0392b"));
        f->server.route(
            "GET", QStringLiteral("/api/github/pr"),
            ScriptedReply::json(QByteArray(prDetails).replace(
                "feature/passkeys",
                "feature/passkey-sign-in-with-hardware-security-keys-and-a-fallback-for-phones")));
    }
    // Wrapped texts under `root` that do not get the height their width
    // needs, or that stick out of what holds them.
    static QStringList cutTexts(QWidget* root)
    {
        QStringList cut;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty())
                continue;
            if (label->height() < label->heightForWidth(label->width()))
                cut << label->text() + QStringLiteral(": %1 high, needs %2")
                                           .arg(label->height())
                                           .arg(label->heightForWidth(label->width()));
            else if (!label->parentWidget()->rect().contains(label->geometry()))
                cut << label->text() + QStringLiteral(": outside its box");
        }
        return cut;
    }
    // The request's controls, built once its details are in.
    void awaitRequest()
    {
        QTRY_COMPARE(textOf(QStringLiteral("prTitle")), QStringLiteral("Add passkey sign-in"));
        QTRY_VERIFY(child<QWidget>(QStringLiteral("viewFile")));
        drainEvents();
    }

    // What each card held when it was first painted: the number of its
    // labels shown then, by the card's name.
    class FirstPaints : public QObject {
    public:
        QHash<QString, int> labels;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const QString name = watched->objectName();
            if (event->type() == QEvent::Paint &&
                (name == QStringLiteral("headerCard") || name == QStringLiteral("detailsCard")) &&
                !labels.contains(name)) {
                int shown = 0;
                for (QLabel* label : static_cast<QWidget*>(watched)->findChildren<QLabel*>())
                    shown += label->isVisible() ? 1 : 0;
                labels.insert(name, shown);
            }
            return false;
        }
    };

private slots:
    void init()
    {
        useTemporarySettings();
        makers = standInMakers();
        installPullRequestMakers(makers);
        f = std::make_unique<AppStateFixture>();
        f->signIn();
        f->state->setGithubStatus(GitHubStatus{true});
        boardId = fake().addBoard(QStringLiteral("Roadmap"), f->userId);
        const QString column = fake().addColumn(boardId, QStringLiteral("In Review"));
        const QString bob =
            fake().addUser(QStringLiteral("Grace Hopper"), QStringLiteral("grace@example.org"));
        fake().addMember(boardId, bob);
        FakeTask t;
        t.boardId = boardId;
        t.columnId = column;
        t.title = QStringLiteral("Passkey sign-in");
        t.description = QStringLiteral("Let people sign in with a **security key**.");
        t.status = QStringLiteral("in_progress");
        t.createdBy = f->userId;
        t.assignees = {bob};
        t.labels = {fake().addLabel(boardId, QStringLiteral("Security"), QStringLiteral("#8e44ad"))};
        t.checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("Register a key"), true, {}, {}},
            FakeChecklistItem{QStringLiteral("c2"), QStringLiteral("Sign in with it"), false, {}, {}}};
        t.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        t.startDate = QStringLiteral("2026-12-01");
        t.attachments = {FakeAttachment{QStringLiteral("a1"), QStringLiteral("rollout-plan.pdf"),
                                        QStringLiteral("/uploads/rollout-plan.pdf"), 2048,
                                        QStringLiteral("application/pdf"),
                                        QStringLiteral("2026-12-01T09:00:00Z"), QByteArray(2048, 'x')}};
        taskId = fake().addTask(t);
        for (const auto& [author, content] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("Grace Hopper"), QStringLiteral("Looks good, one nit in `SignIn.cpp`.")},
                 {QStringLiteral("Ada Lovelace"), QStringLiteral("Fixed, thanks!")}}) {
            FakeComment c;
            c.taskId = taskId;
            c.author = author;
            c.content = content;
            fake().addComment(c);
        }
        f->server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(prDetails));
        store = std::make_unique<BoardStore>(boardId, *f->api);
        closes = 0;
    }

    // The header and details cards are never painted empty: they show the
    // task from their first paint on, however slow the machine. The view
    // opens in a window already on screen, as over the board, and the window
    // paints before the event loop turns again, as a loaded machine lets it.
    void cardsAreNeverSeenEmpty()
    {
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        QVBoxLayout* box = hostWindow(window, QSize(1300, 900));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        FirstPaints paints;
        qApp->installEventFilter(&paints);
        view = new FullTaskView(*f->state, makers, fullTaskRequest(*store, taskId), [this] { ++closes; });
        box->addWidget(view);
        view->show();
        // Laid out, but no timer let through.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->repaint();
        QTRY_COMPARE(paints.labels.size(), 2);
        qApp->removeEventFilter(&paints);
        QVERIFY2(paints.labels.value(QStringLiteral("headerCard")) > 0, "header card painted empty");
        QVERIFY2(paints.labels.value(QStringLiteral("detailsCard")) > 0, "details card painted empty");
        // The view's first loads end before it goes.
        QTRY_VERIFY(!view->controller().workspace().commentsLoading());
        awaitRequest();
    }
    void cleanup()
    {
        closeView();
        store.reset();
        // What the view let go of (deleted later) goes before the client.
        drainEvents();
        f.reset();
        QApplication::setPalette(QPalette());
    }

    void showsTheTask()
    {
        open();
        QCOMPARE(child<QLabel>(QStringLiteral("taskTitle"))->text(), QStringLiteral("Passkey sign-in"));
        QTRY_COMPARE(textOf(QStringLiteral("prTitle")), QStringLiteral("Add passkey sign-in"));
        QVERIFY(child<QWidget>(QStringLiteral("changedFilesCard"))->isVisible());
        QTRY_COMPARE(visibleCount(QStringLiteral("commentRow")), 2);
        QCOMPARE(visibleCount(QStringLiteral("checklistRow")), 2);
        QCOMPARE(child<QLabel>(QStringLiteral("checklistProgress"))->text(), QStringLiteral("1 of 2 done"));
        QVERIFY(child<QWidget>(QStringLiteral("copyCheckout")));
        QCOMPARE(visibleCount(QStringLiteral("reviewChoice_merge")), 1);
        // The request's checks, and the task's files in the attachments list.
        QTRY_COMPARE(textOf(QStringLiteral("checksHeader")), QStringLiteral("Checks: pending"));
        QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>(QStringLiteral("checkRows")))
                     ->child(0)
                     ->text(QAccessible::Name),
                 QStringLiteral("build & test"));
        QCOMPARE(child<QAbstractButton>(QStringLiteral("attachmentName"))->text(),
                 QStringLiteral("rollout-plan.pdf"));
        QVERIFY(child<QWidget>(QStringLiteral("removeAttachment")));
    }

    void composerAndSending()
    {
        open();
        auto* send = child<Button>(QStringLiteral("sendComment"));
        QVERIFY(!send->isEnabled());
        writeComment(QStringLiteral("  "));
        QTest::keyClick(commentText(), Qt::Key_Return);
        QTest::keyClicks(commentText(), QStringLiteral(" "));
        QCOMPARE(view->controller().draft(), QStringLiteral("  \n "));
        QVERIFY(!send->isEnabled());
        commentText()->clear();
        writeComment(QStringLiteral("Approved from the app"));
        QCOMPARE(view->controller().draft(), QStringLiteral("Approved from the app"));
        QVERIFY(send->isEnabled());
        QTRY_COMPARE(visibleCount(QStringLiteral("reviewChoice_approve")), 1);
        QTest::mouseClick(child<QWidget>(QStringLiteral("reviewChoice_approve")), Qt::LeftButton);
        QTRY_COMPARE(send->text(), QStringLiteral("Send Approval"));
        QTRY_VERIFY(child<QWidget>(QStringLiteral("commentOnly")));
        AnnouncementLog log;
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE(visibleCount(QStringLiteral("commentRow")), 3);
        QTRY_COMPARE(commentText()->toPlainText(), QString());
        // The draft empties under the keys: that the comment went is told, once.
        QCOMPARE(log.announced(), QStringList{QStringLiteral("Comment posted")});
        QCOMPARE(send->text(), QStringLiteral("Comment"));
        QVERIFY(fake().state.commentsOf(taskId).last().prApproved);
    }

    // A redirect answered to the post is its failure: the draft stays, the
    // line says what the service did, and nothing was stored anywhere.
    void aRedirectedPostKeepsTheDraft()
    {
        open();
        f->server.setFault(*ServerFault::parse(QStringLiteral("redirect writes")));
        writeComment(QStringLiteral("Do not lose me"));
        QTest::mouseClick(child<Button>(QStringLiteral("sendComment")), Qt::LeftButton);
        QTRY_VERIFY(!textOf(QStringLiteral("postError")).isEmpty());
        QVERIFY(showsErrorLine(child<QWidget>(QStringLiteral("postError")),
                               child<QWidget>(QStringLiteral("postError"))->window()));
        QCOMPARE(textOf(QStringLiteral("postError")),
                 QStringLiteral("The service answered with a redirect (302) instead of taking the change; a "
                                "change is never sent on to another address."));
        QCOMPARE(commentText()->toPlainText(), QStringLiteral("Do not lose me"));
        QCOMPARE(fake().state.commentsOf(taskId).size(), 2);
        QCOMPARE(visibleCount(QStringLiteral("commentRow")), 2);
    }

    // Send pressed from the keyboard: the focus goes straight back into the
    // comment box, empty once the comment is in, and touches nothing else.
    void sendFromTheKeyboardKeepsTheFocusInTheBox()
    {
        open();
        writeComment(QStringLiteral("Ready for review"));
        auto* send = child<Button>(QStringLiteral("sendComment"));
        send->setFocus(Qt::TabFocusReason);
        FocusTrail trail;
        QTest::keyClick(send, Qt::Key_Space);
        QTRY_COMPARE(visibleCount(QStringLiteral("commentRow")), 3);
        QTRY_COMPARE(commentText()->toPlainText(), QString());
        QCOMPARE(QApplication::focusWidget(), commentText());
        QCOMPARE(trail.reached(), QList<QWidget*>{commentText()});
    }

    // A comment's picture loads from the service without the session and is
    // drawn at most 300 pixels high, whole.
    void commentImageLoadsAndFits()
    {
        QImage tall(200, 800, QImage::Format_RGB32);
        tall.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tall.save(&buffer, "PNG");
        f->server.route("GET", QStringLiteral("/files/sketch.png"),
                        ScriptedReply::text(png, "image/png", 200));
        FakeComment c;
        c.taskId = taskId;
        c.author = QStringLiteral("Grace Hopper");
        c.content = QStringLiteral("The sketch");
        c.imageUrl = QStringLiteral("/files/sketch.png");
        fake().addComment(c);
        open();
        QTRY_VERIFY(child<MarkdownViewImage>(QStringLiteral("commentImage")));
        auto* image = child<MarkdownViewImage>(QStringLiteral("commentImage"));
        child<QScrollArea>(QStringLiteral("cardScroll"))->ensureWidgetVisible(image);
        QTRY_COMPARE(image->phase(), MarkdownViewImage::Phase::loaded);
        QTRY_COMPARE(image->height(), 300);
        QCOMPARE(image->accessibleName(), QStringLiteral("Comment image"));
        int fetched = 0;
        for (const RecordedRequest& r : f->server.requests())
            if (r.path == QStringLiteral("/files/sketch.png")) {
                ++fetched;
                QCOMPARE(r.headerCount("authorization"), 0);
                QCOMPARE(r.headerCount("cookie"), 0);
            }
        QCOMPARE(fetched, 1);
    }

    // An upload in the editor holds Send back until its link is in the draft.
    void uploadingHoldsTheSend()
    {
        auto held = holdEach(f->server, fake(), "POST", QStringLiteral("/api/uploads"));
        open();
        writeComment(QStringLiteral("Screenshot attached"));
        auto* send = child<Button>(QStringLiteral("sendComment"));
        QVERIFY(send->isEnabled());
        child<MarkdownEditor>(QStringLiteral("commentEditor"))
            ->upload({PendingUpload::make(QStringLiteral("shot.png"), QStringLiteral("image/png"),
                                          QByteArray("png"))});
        QTRY_COMPARE(held->gates.size(), 1);
        QVERIFY(view->controller().uploadingComment());
        QVERIFY(!send->isEnabled());
        held->gates[0]->open();
        QTRY_VERIFY(!view->controller().uploadingComment());
        QVERIFY(send->isEnabled());
        QVERIFY(view->controller().draft().startsWith(QStringLiteral("Screenshot attached")));
        QVERIFY(view->controller().draft().contains(QStringLiteral("shot.png")));
    }

    void checklistEditsSave()
    {
        open();
        QTRY_COMPARE(visibleCount(QStringLiteral("checklistRow")), 2);
        QList<QCheckBox*> boxes;
        for (QCheckBox* box : view->findChildren<QCheckBox*>(QStringLiteral("checklistDone")))
            if (box->isVisible())
                boxes << box;
        boxes[1]->click();
        QTRY_VERIFY(fake().state.task(taskId)->checklist[1].completed);
        QTRY_COMPARE(textOf(QStringLiteral("checklistProgress")), QStringLiteral("2 of 2 done"));

        auto* field = child<QLineEdit>(QStringLiteral("newChecklistItem"));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Ship it"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(fake().state.task(taskId)->checklist.size(), 3);
        QCOMPARE(fake().state.task(taskId)->checklist[2].content, QStringLiteral("Ship it"));
        QTRY_COMPARE(textOf(QStringLiteral("checklistProgress")), QStringLiteral("2 of 3 done"));
    }

    // A teammate changes the checklist after the view took it, and no reload
    // shows it before the user ticks another entry: the tick is saved onto
    // the teammate's list, not over it. Where both changed one entry, the
    // user's version stays, and the view says so.
    void teammatesChecklistChangeSurvivesATick_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected"); // the service's list after the tick, "*" after a done entry
        QTest::addColumn<QString>("line");
        QTest::newRow("adds") << "add"
                              << "Register a key*|Sign in with it*|Revoke a key"
                              << "";
        QTest::newRow("unticks") << "untick"
                                 << "Register a key|Sign in with it*"
                                 << "";
        QTest::newRow("rewords") << "reword"
                                 << "Register two keys*|Sign in with it*"
                                 << "";
        QTest::newRow("deletes") << "delete"
                                 << "Sign in with it*"
                                 << "";
        QTest::newRow("rewords the ticked entry")
            << "rewordSame"
            << "Register a key*|Sign in with it*"
            << "A teammate changed \"Sign in with it\" too; your version was kept.";
    }
    void teammatesChecklistChangeSurvivesATick()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        QFETCH(QString, line);
        open();
        QTRY_COMPARE(visibleCount(QStringLiteral("checklistRow")), 2);
        QList<FakeChecklistItem>& onService = fake().state.task(taskId)->checklist;
        if (change == u"add")
            onService.append(
                FakeChecklistItem{QStringLiteral("c3"), QStringLiteral("Revoke a key"), false, {}, {}});
        else if (change == u"untick")
            onService[0].completed = false;
        else if (change == u"reword")
            onService[0].content = QStringLiteral("Register two keys");
        else if (change == u"delete")
            onService.removeFirst();
        else
            onService[1].content = QStringLiteral("Sign in with two");
        QList<QCheckBox*> boxes;
        for (QCheckBox* box : view->findChildren<QCheckBox*>(QStringLiteral("checklistDone")))
            if (box->isVisible())
                boxes << box;
        boxes[1]->click();
        const auto held = [&] {
            QStringList entries;
            for (const FakeChecklistItem& item : fake().state.task(taskId)->checklist)
                entries << item.content + (item.completed ? QStringLiteral("*") : QString());
            return entries.join(u'|');
        };
        QTRY_COMPARE(held(), expected);
        // The view follows the list the service now holds.
        QTRY_COMPARE(visibleCount(QStringLiteral("checklistRow")), int(expected.count(u'|') + 1));
        auto* note = child<QLabel>(QStringLiteral("leftBoardNote"));
        if (line.isEmpty()) {
            QVERIFY(!note || !note->isVisible());
        } else {
            QTRY_VERIFY(note && note->isVisible());
            QCOMPARE(note->text(), line);
        }
    }

    // Words being typed into a row survive a board refresh that brings
    // another checklist; leaving the row saves them.
    void aRefreshLeavesARowBeingEdited()
    {
        open();
        QTRY_COMPARE(visibleCount(QStringLiteral("checklistRow")), 2);
        auto* row = child<QLineEdit>(QStringLiteral("checklistText"));
        row->setFocus();
        row->end(false);
        QTest::keyClicks(row, QStringLiteral(" twice"));
        fake().state.task(taskId)->checklist[1].completed = true;
        awaitTask(store->refresh());
        drainEvents();
        QCOMPARE(child<QLineEdit>(QStringLiteral("checklistText"))->text(),
                 QStringLiteral("Register a key twice"));
        QTest::keyClick(child<QLineEdit>(QStringLiteral("checklistText")), Qt::Key_Return);
        QTRY_COMPARE(fake().state.task(taskId)->checklist[0].content, QStringLiteral("Register a key twice"));
    }

    // A rebuild keeps a button that looks as it did, and a changed file's
    // row looks the same after a new push to its request: its "View" opens
    // the page the card has now.
    void keptViewButtonOpensTheFileAsItIsNow()
    {
        open();
        QTRY_COMPARE(textOf(QStringLiteral("prTitle")), QStringLiteral("Add passkey sign-in"));
        QPointer<QWidget> before = child<QWidget>(QStringLiteral("viewFile"));
        QVERIFY(before);
        QByteArray pushed = prDetails;
        pushed.replace("blob/x/", "blob/y/").replace("\"commits\":3", "\"commits\":4");
        f->server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(pushed));
        awaitTask(view->controller().workspace().refreshPR(view->controller().liveTask()));
        QTRY_COMPARE(view->controller().workspace().pr()->files->constFirst().blob_url.value_or(QString()),
                     QStringLiteral("https://github.com/acme/app/blob/y/src/auth/Passkeys.cpp"));
        drainEvents();
        QWidget* shown = child<QWidget>(QStringLiteral("viewFile"));
        // The refresh kept it: the case this is about.
        QCOMPARE(shown, before.data());
        f->opened.clear();
        QTest::mouseClick(shown, Qt::LeftButton);
        QTRY_COMPARE(f->opened.size(), 1);
        QCOMPARE(f->opened.constFirst().toString(),
                 QStringLiteral("https://github.com/acme/app/blob/y/src/auth/Passkeys.cpp"));
    }

    // The request's page can move (its repository renamed): after a
    // refresh, "Open" opens the page the card has now, whether the refresh
    // kept the button or built it anew.
    void openOpensTheRequestWhereItIsNow()
    {
        open();
        QTRY_COMPARE(textOf(QStringLiteral("prTitle")), QStringLiteral("Add passkey sign-in"));
        drainEvents();
        QVERIFY(child<QWidget>(QStringLiteral("openRequestPage")));
        const QString moved = QStringLiteral("https://github.com/acme/platform/pull/42");
        const QByteArray page = "\"html_url\":\"" + moved.toUtf8() + '"';
        f->server.route("GET", QStringLiteral("/api/github/pr"),
                        ScriptedReply::json(QByteArray(prDetails).replace(
                            QByteArray("\"html_url\":\"https://github.com/acme/app/pull/42\""), page)));
        awaitTask(view->controller().workspace().refreshPR(view->controller().liveTask()));
        QTRY_COMPARE(view->controller().workspace().pr()->html_url.value_or(QString()), moved);
        drainEvents();
        f->opened.clear();
        QTest::mouseClick(child<QWidget>(QStringLiteral("openRequestPage")), Qt::LeftButton);
        QTRY_COMPARE(f->opened.size(), 1);
        QCOMPARE(f->opened.constFirst().toString(), moved);
    }

    // "Link a PR…" opens the real link sheet; linking brings the request in.
    void linkingAgainThroughTheSheet()
    {
        open();
        QTRY_VERIFY(child<QWidget>(QStringLiteral("unlinkPullRequest")));
        QTest::mouseClick(child<QWidget>(QStringLiteral("unlinkPullRequest")), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(QStringLiteral("linkPullRequest")) &&
                    child<QWidget>(QStringLiteral("linkPullRequest"))->isVisible());
        QTest::mouseClick(child<QWidget>(QStringLiteral("linkPullRequest")), Qt::LeftButton);
        QTRY_VERIFY(sheet("linkPullRequestSheet"));
        QVERIFY(view->controller().showLink());
        auto* entry = sheet("linkPullRequestSheet")->findChild<QLineEdit*>(QStringLiteral("entry"));
        QTest::keyClicks(entry, QStringLiteral("https://github.com/acme/app/pull/42"));
        sheet("linkPullRequestSheet")->findChild<QAbstractButton*>(QStringLiteral("link"))->click();
        QTRY_COMPARE(fake().state.task(taskId)->prUrl.value_or(QString()),
                     QStringLiteral("https://github.com/acme/app/pull/42"));
        QTRY_VERIFY(!sheet("linkPullRequestSheet"));
        QVERIFY(!view->controller().showLink());
        QTRY_COMPARE(textOf(QStringLiteral("prTitle")), QStringLiteral("Add passkey sign-in"));
        QTRY_COMPARE(visibleCount(QStringLiteral("reviewChoice_approve")), 1);
    }

    // On a board that asks for it, a merge waits for the e-mailed code:
    // Cancel sends nothing and keeps the draft; the right code sends it.
    void mergeAsksForTheCode()
    {
        fake().state.board(boardId)->requireMergeVerification = true;
        fake().fixedMergeCode = QStringLiteral("ZELV-2026");
        open();
        writeComment(QStringLiteral("Merging now"));
        // The tiles are built again once the request's details are in.
        QTRY_COMPARE(textOf(QStringLiteral("prTitle")), QStringLiteral("Add passkey sign-in"));
        QTRY_VERIFY(child<QWidget>(QStringLiteral("reviewChoice_merge")));
        drainEvents();
        QTest::mouseClick(child<QWidget>(QStringLiteral("reviewChoice_merge")), Qt::LeftButton);
        auto* send = child<Button>(QStringLiteral("sendComment"));
        QTRY_COMPARE(send->text(), QStringLiteral("Merge Pull Request"));

        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY(sheet("mergeVerificationSheet"));
        QTRY_COMPARE(fake().state.git.mergeCodesSent, 1);
        sheet("mergeVerificationSheet")->findChild<QAbstractButton*>(QStringLiteral("cancel"))->click();
        QTRY_VERIFY(!sheet("mergeVerificationSheet"));
        QTRY_COMPARE(fake().state.git.mergeVerificationsCancelled, 1);
        QVERIFY(!view->controller().showMergeVerify());
        QCOMPARE(view->controller().draft(), QStringLiteral("Merging now"));
        QCOMPARE(fake().state.commentsOf(taskId).size(), 2);

        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY(sheet("mergeVerificationSheet"));
        QTRY_COMPARE(fake().state.git.mergeCodesSent, 2);
        QWidget* verify = sheet("mergeVerificationSheet");
        QTest::keyClicks(verify->findChild<QLineEdit*>(QStringLiteral("code")), QStringLiteral("ZELV-2026"));
        auto* verifyButton = verify->findChild<QAbstractButton*>(QStringLiteral("verify"));
        QTRY_VERIFY(verifyButton->isEnabled());
        verifyButton->click();
        QTRY_COMPARE(fake().state.commentsOf(taskId).size(), 3);
        QVERIFY(fake().state.commentsOf(taskId).last().prMerged);
        QCOMPARE(fake().state.commentsOf(taskId).last().content, QStringLiteral("Merging now"));
        QTRY_VERIFY(!sheet("mergeVerificationSheet"));
        QTRY_COMPARE(view->controller().draft(), QString());
    }

    void unlinkOffersLinking()
    {
        open();
        QTRY_VERIFY(child<QWidget>(QStringLiteral("unlinkPullRequest")));
        QTest::mouseClick(child<QWidget>(QStringLiteral("unlinkPullRequest")), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(QStringLiteral("linkPullRequest")) &&
                    child<QWidget>(QStringLiteral("linkPullRequest"))->isVisible());
        QCOMPARE(visibleCount(QStringLiteral("reviewChoice_approve")), 0);
        QCOMPARE(fake().state.task(taskId)->prUrl.value_or(QString()), QString());
    }

    void escapeCloses()
    {
        open();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(closes, 1);
    }

    void twoLayouts()
    {
        open(QSize(650, 800));
        QVERIFY(!child<QWidget>(QStringLiteral("summaryScroll"))->isVisible());
        QVERIFY(child<QWidget>(QStringLiteral("summarySidebar"))->isVisible());
        window->resize(1000, 800);
        QTRY_VERIFY(child<QWidget>(QStringLiteral("summaryScroll"))->isVisible());
        QCOMPARE(child<QWidget>(QStringLiteral("summaryScroll"))->width(), 308);
        QVERIFY(child<QWidget>(QStringLiteral("summarySidebar"))->isVisible());
    }

    // Each field of the details card shows its whole value, wrapped to its
    // column, at any width.
    void detailsShowWholeValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("700") << 700;
        QTest::newRow("760") << 760;
        QTest::newRow("1400") << 1400;
    }
    void detailsShowWholeValues()
    {
        QFETCH(int, width);
        FakeTask* task = fake().state.task(taskId);
        task->assignees.clear();
        for (const QString& name : {QStringLiteral("Dana Demo"), QStringLiteral("Sam Rivera")}) {
            const QString id =
                fake().addUser(name, name.split(u' ').first().toLower() + QStringLiteral("@example.org"));
            fake().addMember(boardId, id);
            task->assignees << id;
        }
        open(QSize(width, 900));
        QWidget* details = child<QWidget>(QStringLiteral("detailsCard"));
        QTRY_VERIFY(!details->findChildren<QLabel*>().isEmpty());
        QLabel* assignees = nullptr;
        QTRY_VERIFY([&] {
            for (QLabel* label : details->findChildren<QLabel*>())
                if (label->isVisible() && label->text() == QStringLiteral("Dana Demo, Sam Rivera"))
                    assignees = label;
            return assignees != nullptr;
        }());
        drainEvents(); // laid out
        QCOMPARE(cutTexts(details), QStringList());
        // The label's box holds its last line.
        QVERIFY(assignees->height() >= assignees->heightForWidth(assignees->width()));
    }

    // Every control of the view stays inside the window with long names, at
    // each width: long names wrap or end in "…" instead of widening a card.
    void controlsStayInside_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : {700, 760, 1000, 1400})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void controlsStayInside()
    {
        QFETCH(int, width);
        useLongNames();
        open(QSize(width, 900));
        awaitRequest();
        QTRY_COMPARE(visibleCount(QStringLiteral("commentRow")), 3);
        auto* scroll = child<QScrollArea>(QStringLiteral("cardScroll"));
        QWidget* viewport = scroll->viewport();
        QVERIFY(scroll->widget()->width() <= viewport->width());
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        const QStringList controls{QStringLiteral("unlinkPullRequest"), QStringLiteral("openRequestPage"),
                                   QStringLiteral("copyCheckout"),      QStringLiteral("viewFile"),
                                   QStringLiteral("sendComment"),       QStringLiteral("Write"),
                                   QStringLiteral("Preview"),           QStringLiteral("formatTools")};
        for (const QString& name : controls) {
            QWidget* control = child<QWidget>(name);
            QVERIFY2(control, qPrintable(name));
            const QRect inViewport(control->mapTo(viewport, QPoint(0, 0)), control->size());
            QVERIFY2(inViewport.left() >= 0 && inViewport.right() < viewport->width(),
                     qPrintable(QStringLiteral("%1 at %2..%3 in a viewport %4 wide")
                                    .arg(name)
                                    .arg(inViewport.left())
                                    .arg(inViewport.right())
                                    .arg(viewport->width())));
        }
        // (The format tools scroll sideways within their strip when the
        // composer is narrow.)
        // The long texts give way: the author's name and the branch end in
        // "…" but keep their whole text for the tooltip and screen readers.
        for (const QString& name : {QStringLiteral("commentAuthor"), QStringLiteral("headBranch")}) {
            const auto heard = [](QLabel* label) {
                return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            };
            QLabel* longest = nullptr;
            for (QLabel* label : view->findChildren<QLabel*>(name))
                if (label->isVisible() && (!longest || heard(label).size() > heard(longest).size()))
                    longest = label;
            QVERIFY2(longest, qPrintable(name));
            QVERIFY(heard(longest).size() > 60);
            QVERIFY(longest->fontMetrics().horizontalAdvance(longest->text()) <=
                    longest->contentsRect().width());
            QVERIFY(longest->mapTo(viewport, QPoint(longest->width(), 0)).x() <= viewport->width());
        }
        QCOMPARE(cutTexts(view), QStringList());
        // The summary keeps to its column too (below 700 it stands under
        // the cards).
        if (auto* summary = child<QScrollArea>(QStringLiteral("summaryScroll")); summary->isVisible())
            QVERIFY(summary->widget()->width() <= summary->viewport()->width());
    }

    // A view closed in the side-by-side layout leaves none of its widgets
    // behind.
    void closedViewLeavesNoWidgets()
    {
        open();
        closeView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList before = QApplication::allWidgets();
        open();
        QVERIFY(!child<QWidget>(QStringLiteral("summaryScroll"))->isHidden());
        closeView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList left;
        for (QWidget* w : QApplication::allWidgets())
            if (!before.contains(w))
                left << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                            w->objectName();
        QCOMPARE(left, QStringList());
    }

    // A review tile reached with the keyboard shows that it has the focus
    // (light and dark), and choosing it with Space keeps the focus on it.
    void reviewTileTakesTheKeyboard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void reviewTileTakesTheKeyboard()
    {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? darkPalette() : QPalette());
        open();
        awaitRequest();
        QWidget* tile = child<QWidget>(QStringLiteral("reviewChoice_approve"));
        QVERIFY(tile);
        child<QScrollArea>(QStringLiteral("cardScroll"))->ensureWidgetVisible(tile);
        const QImage unfocused = tile->grab().toImage();
        tile->setFocus(Qt::TabFocusReason);
        QVERIFY(tile->hasFocus());
        const QImage focused = tile->grab().toImage();
        QVERIFY(focused != unfocused);
        // The ring is in the theme's accent, where the plain tile has its
        // outline.
        const QColor edge = focused.pixelColor(focused.width() / 2, 1);
        QVERIFY(edge != unfocused.pixelColor(unfocused.width() / 2, 1));

        QTest::keyClick(tile, Qt::Key_Space);
        QTRY_COMPARE(child<Button>(QStringLiteral("sendComment"))->text(), QStringLiteral("Send Approval"));
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == QStringLiteral("reviewChoice_approve") &&
                    QApplication::focusWidget()->isVisible());
    }

    // What a screen reader hears: the view is a dialog named after the task,
    // card and section titles are headings, the comment box says what it is
    // for.
    void screenReaderNames()
    {
        open();
        awaitRequest();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.data());
        QCOMPARE(face->role(), QAccessible::Dialog);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Passkey sign-in"));
        // The view and its format tool bar show as their controls do: the
        // cards and buttons filling them had them heard as not showing, and
        // a reader's walk of what shows passed over everything inside.
        QVERIFY(!face->state().offscreen);
        auto* tools = child<QWidget>(QStringLiteral("formatTools"));
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tools);
        QCOMPARE(bar->role(), QAccessible::ToolBar);
        child<QScrollArea>(QStringLiteral("cardScroll"))->ensureWidgetVisible(tools);
        QTRY_VERIFY(std::any_of(tools->children().cbegin(), tools->children().cend(), [](QObject* o) {
            auto* button = qobject_cast<QWidget*>(o);
            return button && button->isVisible() && !button->visibleRegion().isEmpty();
        }));
        QVERIFY(!bar->state().offscreen);
        QStringList headings;
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
            if (heard && heard->role() == QAccessible::Heading)
                headings << heard->text(QAccessible::Name);
        }
        const QStringList expected{QStringLiteral("Passkey sign-in"),
                                   QStringLiteral("Task Details"),
                                   QStringLiteral("DESCRIPTION"),
                                   QStringLiteral("CHECKLIST"),
                                   QStringLiteral("ATTACHMENTS"),
                                   QStringLiteral("GitHub Pull Request"),
                                   QStringLiteral("Changed Files (2)"),
                                   QStringLiteral("Discussion (2)"),
                                   QStringLiteral("Reviews"),
                                   QStringLiteral("Task Summary"),
                                   QStringLiteral("Status"),
                                   QStringLiteral("People"),
                                   QStringLiteral("Progress")};
        for (const QString& title : expected)
            QVERIFY2(headings.contains(title),
                     qPrintable(title + QStringLiteral(" in ") + headings.join(QStringLiteral(", "))));
        QVERIFY(!headings.contains(QStringLiteral("Looks good, one nit in `SignIn.cpp`.")));
        // Under its headings the summary reads as label and value pairs, one
        // line each, not as loose words ("COLUMN", "To Do", "CREATED BY", …).
        QStringList lines;
        const std::function<void(QAccessibleInterface*)> read = [&](QAccessibleInterface* face) {
            if (face->role() == QAccessible::StaticText && !face->state().invisible)
                lines << face->text(QAccessible::Name);
            for (int i = 0; i < face->childCount(); ++i)
                read(face->child(i));
        };
        read(QAccessible::queryAccessibleInterface(child<QWidget>(QStringLiteral("summarySidebar"))));
        QVERIFY2(lines.contains(QStringLiteral("Column: In Review")),
                 qPrintable(lines.join(QStringLiteral(" | "))));
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [](const QString& l) { return l.startsWith(QStringLiteral("Created by: ")); }),
                 qPrintable(lines.join(QStringLiteral(" | "))));
        QVERIFY2(!lines.contains(QStringLiteral("COLUMN")), qPrintable(lines.join(QStringLiteral(" | "))));
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [](const QString& l) { return l.startsWith(QStringLiteral("Rating: ")); }),
                 qPrintable(lines.join(QStringLiteral(" | "))));
        // The cards and the summary are two named groups, the cards first: a
        // reader takes one and then the other, not both line by line.
        const auto groupOf = [](QAccessibleInterface* face) {
            for (QAccessibleInterface* up = face->parent(); up; up = up->parent())
                if (up->role() == QAccessible::Grouping)
                    return up->text(QAccessible::Name);
            return QString();
        };
        QHash<QString, QString> headingGroups;
        for (QLabel* label : view->findChildren<QLabel*>())
            if (QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
                label->isVisible() && heard && heard->role() == QAccessible::Heading)
                headingGroups.insert(heard->text(QAccessible::Name), groupOf(heard));
        for (const char* title : {"Task Details", "GitHub Pull Request", "Discussion (2)"})
            QCOMPARE(headingGroups.value(QString::fromUtf8(title)), QStringLiteral("Task"));
        for (const char* title : {"Task Summary", "Status", "People", "Progress"})
            QCOMPARE(headingGroups.value(QString::fromUtf8(title)), QStringLiteral("Task Summary"));
        QStringList groups;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
            if (face->role() == QAccessible::Grouping)
                groups << face->text(QAccessible::Name);
            for (int i = 0; i < face->childCount(); ++i)
                walk(face->child(i));
        };
        walk(face);
        QCOMPARE(groups, (QStringList{QStringLiteral("Task"), QStringLiteral("Task Summary")}));
        QCOMPARE(QAccessible::queryAccessibleInterface(commentText())->text(QAccessible::Name),
                 QStringLiteral("Write a comment"));
        QAccessibleInterface* progress = nullptr;
        for (QWidget* w : child<QWidget>(QStringLiteral("detailsCard"))->findChildren<QWidget*>())
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
                w->isVisible() && i && i->role() == QAccessible::ProgressBar)
                progress = i;
        QVERIFY(progress);
        QCOMPARE(progress->text(QAccessible::Name), QStringLiteral("Checklist progress: 1 of 2 done"));

        // A review tile is a toggle a screen reader can press, heard as on
        // or off: a check box (a push button's checked state goes unheard).
        QAccessibleInterface* tile =
            QAccessible::queryAccessibleInterface(child<QWidget>(QStringLiteral("reviewChoice_approve")));
        QCOMPARE(tile->role(), QAccessible::CheckBox);
        QCOMPARE(tile->text(QAccessible::Name), QStringLiteral("Approve PR"));
        QVERIFY(tile->state().checkable);
        QVERIFY(!tile->state().checked);
        QVERIFY(tile->actionInterface());
        tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(child<Button>(QStringLiteral("sendComment"))->text(), QStringLiteral("Send Approval"));
        QTRY_VERIFY(
            QAccessible::queryAccessibleInterface(child<QWidget>(QStringLiteral("reviewChoice_approve")))
                ->state()
                .checked);
    }

    void closesMidRequest()
    {
        f->server.route("GET", QStringLiteral("/api/brevant/tasks/comments"), ScriptedReply::stall());
        auto held =
            holdEach(f->server, fake(), "GET",
                     QStringLiteral("/api/brevant/tasks/") + taskId + QStringLiteral("/contributor-stats"));
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        FullTaskRequest request{BoardStoreRef(*store), store->tasks().first(), QStringLiteral("Roadmap"), {}};
        show(request);
        QTRY_COMPARE(held->gates.size(), 1);
        closeView();
        held->gates[0]->open();
        sendMarker(*f->api); // the held reply has come back to a view that is gone
    }

    void screenshots()
    {
        const QString dir = screenshotFolder();
        if (dir.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        useLongNames();
        forEachTheme([&](const QString& scheme) {
            for (const QSize size :
                 {QSize(640, 1400), QSize(700, 1000), QSize(1000, 1000), QSize(1400, 1100)}) {
                open(size);
                drainEvents();
                const QString name =
                    QStringLiteral("%1/fulltask-%2-%3.png").arg(dir, QString::number(size.width()), scheme);
                QVERIFY(window->grab().save(name));
                // The whole card column and summary, beyond what one screen shows.
                QWidget* cards = child<QWidget>(QStringLiteral("cardColumn"));
                QVERIFY(cards->grab().save(
                    QString(name).replace(QStringLiteral(".png"), QStringLiteral("-cards.png"))));
                QVERIFY(
                    child<QWidget>(QStringLiteral("summarySidebar"))
                        ->grab()
                        .save(QString(name).replace(QStringLiteral(".png"), QStringLiteral("-summary.png"))));
                closeView();
            }
        });
    }
};

} // namespace tst_FullTaskView

ZELVANE_TEST_MAIN(tst_FullTaskView::TestFullTaskView)
#include "tst_FullTaskView.moc"
