/*
 * Drives a TaskAttachmentsView against the fixture's scripted server and checks what it lists,
 * uploads, removes and reports. Files reach the view through the picker, through a direct upload()
 * call or through a drop, and all of them end in the upload queue reached by f.app, whose
 * unfinished uploads pending() counts. Since that queue lives outside the view, some tests destroy
 * the view while a ReplyGate holds the answers back, and open the gate afterwards. Server routes
 * are set before the action they are meant for, and final counts are compared only after a wait
 * for the uploads to finish.
 */
#include "ErrorLineCheck.h"
#include "LogCapture.h"
#include "PickedFiles.h"
#include "QuietWaits.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/files/AttachmentUploadQueue.h"
#include "core/platform/Browser.h"
#include "ui/task/TaskAttachmentsView.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_TaskAttachmentsView {

namespace {

// An empty url and a size of std::nullopt are inputs of their own: the listing test uses both for
// a row that has nothing to open and no size to show.
TaskAttachment attachment(const QString& id, const QString& name, const QString& url,
                          std::optional<qint64> size)
{
    TaskAttachment a;
    a.id = id;
    a.originalFilename = name;
    a.fileUrl = url;
    a.fileSize = size;
    return a;
}

// Uploads of the fixture's task not finished yet.
int pending(TaskPanelFixture& f)
{
    return f.app->attachmentUploads().pending(f.taskId);
}

// Returns whether the target accepted the drop itself. The answer to the enter event is not looked
// at, so the drop is delivered even to a target that refused the enter.
bool drop(QWidget* target, const QList<QUrl>& urls)
{
    // The data may live on the stack because sendEvent() delivers before it returns; a target that
    // reads the files later must have copied the addresses by then.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace

class TestTaskAttachmentsView : public QObject {
    Q_OBJECT

private slots:
    void listsFilesAndOpensOnlyWebAddresses();
    void uploadsAtMostThreeAtOnceEachReloading();
    void failuresNameTheFile();
    void removesWithoutAsking();
    void dropsNeedEditRightsAndReadableFiles();
    void startedUploadsOutliveTheList();
    void failureAfterTheListIsGone_data();
    void failureAfterTheListIsGone();
};

// The three rows differ in their address: a1 has a path relative to the server, a2 an empty one
// and a3 a file: address. All three names are clicked, and only the first may reach the browser
// opener.
void TestTaskAttachmentsView::listsFilesAndOpensOnlyWebAddresses()
{
    TaskPanelFixture f;
    QList<QUrl> opened;
    // The opener is kept and put back further down, as the lambda refers to a list that is local
    // to this function.
    const auto previous = Browser::setOpener([&](const QUrl& url) { opened << url; });
    Task task = f.task();
    task.attachments = QList<TaskAttachment>{
        attachment(QStringLiteral("a1"), QStringLiteral("plan.pdf"), QStringLiteral("/uploads/plan.pdf"),
                   1'500'000),
        attachment(QStringLiteral("a2"), QStringLiteral("notes.txt"), QStringLiteral(""), std::nullopt),
        attachment(QStringLiteral("a3"), QStringLiteral("evil"), QStringLiteral("file:///etc/passwd"), 3)};
    TaskAttachmentsView view(task, *f.store, false, f.app->attachmentUploads());
    view.show();
    // Without edit rights the remove buttons are not created at all, while the add button exists
    // and is hidden. That is why one is counted and the other asked for its visibility.
    QCOMPARE(view.findChildren<QWidget*>(QStringLiteral("removeAttachment")).size(), 0);
    QVERIFY(!view.findChild<QWidget*>(QStringLiteral("addFilesButton"))->isVisible());
    QVERIFY(!view.findChild<QWidget*>(QStringLiteral("noAttachments"))->isVisible());
    // SI units take 1000 bytes to the kB, so 1,500,000 bytes give 1.5 MB with one decimal, where
    // units of 1024 would give 1.4. Building the text with QLocale keeps the check independent of
    // the machine's decimal sign.
    QCOMPARE(child<QLabel>(child<QWidget>(&view, QStringLiteral("attachment:a1")),
                           QStringLiteral("attachmentSize"))
                 ->text(),
             QLocale().formattedDataSize(1'500'000, 1, QLocale::DataSizeSIFormat));
    // An unknown size leaves the label out altogether, rather than showing it empty or as zero
    // bytes.
    QVERIFY(!child<QWidget>(&view, QStringLiteral("attachment:a2"))
                 ->findChild<QLabel*>(QStringLiteral("attachmentSize")));
    for (const char* id : {"attachment:a1", "attachment:a2", "attachment:a3"})
        child<QAbstractButton>(child<QWidget>(&view, QString::fromLatin1(id)),
                               QStringLiteral("attachmentName"))
            ->click();
    // The relative path arrives resolved against the server's base address. Comparing the whole
    // list also proves that the clicks on a2 and a3 opened nothing.
    QCOMPARE(opened, (QList<QUrl>{f.server.baseUrl().resolved(QUrl(QStringLiteral("/uploads/plan.pdf")))}));
    Browser::setOpener(previous);

    // Absent attachments count as an empty list. The note about having none is for a viewer who
    // cannot edit; once editing is allowed, the add button is shown in its place.
    task.attachments.reset();
    view.setTask(task);
    QVERIFY(view.findChild<QWidget*>(QStringLiteral("noAttachments"))->isVisible());
    view.setCanEdit(true);
    QVERIFY(!view.findChild<QWidget*>(QStringLiteral("noAttachments"))->isVisible());
    QVERIFY(view.findChild<QWidget*>(QStringLiteral("addFilesButton"))->isVisible());
}

// The route counts requests as they arrive while the gate holds the replies, so the number of
// uploads in flight can be read from outside: three of the four files arrive, and the fourth waits
// until a reply frees a place.
void TestTaskAttachmentsView::uploadsAtMostThreeAtOnceEachReloading()
{
    TaskPanelFixture f;
    PickedFiles files;
    auto gate = std::make_shared<ReplyGate>();
    int received = 0;
    f.server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"), [&](const RecordedRequest& r) {
        ++received;
        // The fake handles the request on arrival and the gate is set on the finished reply, so
        // only the answer is held back, not the handling.
        ScriptedReply reply = f.fake.handle(r);
        reply.gate = gate;
        return reply;
    });
    TaskAttachmentsView view(f.task(), *f.store, true, f.app->attachmentUploads());
    view.show();
    // Bootstraps are compared as a difference, so that those made before the upload do not count.
    const int reloadsBefore = f.bootstraps();
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        files.file(QString::fromLatin1(name));
    files.pick(
        &view, child<QAbstractButton>(&view, QStringLiteral("addFilesButton")),
        {QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt"), QStringLiteral("4.txt")});
    QTRY_COMPARE(pending(f), 4);
    QVERIFY(TaskPanelFixture::waitFor([&] { return received == 3; }));
    // The wait above ends as soon as the third request is in, when a fourth could still be on its
    // way. The marker goes through the same client to give it time to show up before the second
    // count.
    sendMarker(*f.client);
    QCOMPARE(received, 3);
    QVERIFY(child<QWidget>(&view, QStringLiteral("uploadSpinner"))->isVisible());
    // Opening once is enough for all four: the last request carries the same gate, which is open
    // by then.
    gate->open();
    QVERIFY(TaskPanelFixture::waitFor([&] { return pending(f) == 0; }));
    QCOMPARE(received, 4);
    QVERIFY(!child<QWidget>(&view, QStringLiteral("uploadSpinner"))->isVisible());
    // Each file reloads the board for itself; one reload for the whole batch would give 1 here.
    QCOMPARE(f.bootstraps() - reloadsBefore, 4);
    QCOMPARE(f.fake.state.task(f.taskId)->attachments.size(), 4);
}

// Two files go up in one batch and the server refuses one of them by the file name in its body.
// The refusal must not stop the other file, so one attachment is stored while the error line names
// the failed one.
void TestTaskAttachmentsView::failuresNameTheFile()
{
    TaskPanelFixture f;
    PickedFiles files;
    f.server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"), [&](const RecordedRequest& r) {
        if (r.body.contains("filename=\"bad.txt\""))
            return ScriptedReply::json(R"({"message":"Type not allowed"})", 415);
        return f.fake.handle(r);
    });
    TaskAttachmentsView view(f.task(), *f.store, true, f.app->attachmentUploads());
    view.show();
    view.upload(FileImport::loadAllBlocking(
                    {files.file(QStringLiteral("ok.txt")), files.file(QStringLiteral("bad.txt"))})
                    .files);
    QVERIFY(TaskPanelFixture::waitFor([&] { return pending(f) == 0; }));
    auto* error = child<QLabel>(&view, QStringLiteral("attachmentError"));
    QVERIFY(showsErrorLine(error, &view));
    QCOMPARE(error->text(), QStringLiteral("bad.txt: Type not allowed"));
    QCOMPARE(f.fake.state.task(f.taskId)->attachments.size(), 1);
    // A new batch clears the line, even an empty one.
    view.upload({});
    QVERIFY(!error->isVisible());
}

void TestTaskAttachmentsView::removesWithoutAsking()
{
    TaskPanelFixture f;
    FakeAttachment stored;
    stored.id = QStringLiteral("att-1");
    stored.originalFilename = QStringLiteral("old.txt");
    stored.fileUrl = QStringLiteral("/uploads/old.txt");
    f.fake.state.task(f.taskId)->attachments.append(stored);
    // The attachment was written straight into the fake's state, so a load is needed before
    // f.task(), which reads the store, contains it.
    f.load();
    TaskAttachmentsView view(f.task(), *f.store, true, f.app->attachmentUploads());
    view.show();
    child<QAbstractButton>(child<QWidget>(&view, QStringLiteral("attachment:att-1")),
                           QStringLiteral("removeAttachment"))
        ->click();
    QVERIFY(TaskPanelFixture::waitFor(
        [&] { return f.task().attachments.value_or(QList<TaskAttachment>{}).isEmpty(); }));
    const auto deletes =
        f.sent("DELETE", QStringLiteral("/api/brevant/tasks/") + f.taskId + QStringLiteral("/attachments"));
    // One click gives exactly one request, with the task's id in the path and the attachment's id
    // in the query.
    QCOMPARE(deletes.size(), 1);
    QCOMPARE(deletes.first().queryValue(QStringLiteral("attachmentId")), QStringLiteral("att-1"));

    // A refused removal shows the service's words, without a file name.
    f.server.routePrefix("DELETE", QStringLiteral("/api/brevant/tasks/"), [](const RecordedRequest&) {
        return ScriptedReply::json(R"({"message":"Only the uploader may remove it"})", 403);
    });
    // The row can be clicked a second time because the view still shows the task it was built
    // with; setTask() is not called after the first removal.
    child<QAbstractButton>(child<QWidget>(&view, QStringLiteral("attachment:att-1")),
                           QStringLiteral("removeAttachment"))
        ->click();
    auto* error = child<QLabel>(&view, QStringLiteral("attachmentError"));
    QVERIFY(TaskPanelFixture::waitFor([&] { return error->isVisible(); }));
    QCOMPARE(error->text(), QStringLiteral("Only the uploader may remove it"));
}

// A drop is accepted when at least one of its files can be taken: none without edit rights, none
// for a folder alone, but yes for a folder together with b.txt, of which only b.txt is uploaded.
void TestTaskAttachmentsView::dropsNeedEditRightsAndReadableFiles()
{
    TaskPanelFixture f;
    PickedFiles files;
    TaskAttachmentsView view(f.task(), *f.store, false, f.app->attachmentUploads());
    view.show();
    QVERIFY(!drop(&view, {files.file(QStringLiteral("a.txt"))}));
    QCOMPARE(pending(f), 0);

    view.setCanEdit(true);
    QVERIFY(QDir(files.dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(!drop(&view, {QUrl::fromLocalFile(files.dir.filePath(QStringLiteral("folder")))}));
    QTRY_COMPARE(child<QLabel>(&view, QStringLiteral("attachmentError"))->text(),
                 QStringLiteral("folder: is a folder"));
    QVERIFY(drop(&view, {QUrl::fromLocalFile(files.dir.filePath(QStringLiteral("folder"))),
                         files.file(QStringLiteral("b.txt"))}));
    // The stored file is awaited before the queue is: pending() can still be zero while a dropped
    // file is being read and has not entered the queue.
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.fake.state.task(f.taskId)->attachments.size() == 1; }));
    QVERIFY(TaskPanelFixture::waitFor([&] { return pending(f) == 0; }));
    QCOMPARE(f.fake.state.task(f.taskId)->attachments.first().originalFilename, QStringLiteral("b.txt"));
}

// Files waiting behind the first three are still sent, and reload the
// board, after the list has left the screen.
void TestTaskAttachmentsView::startedUploadsOutliveTheList()
{
    TaskPanelFixture f;
    PickedFiles files;
    auto gate = std::make_shared<ReplyGate>();
    int received = 0;
    f.server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"), [&](const RecordedRequest& r) {
        ++received;
        ScriptedReply reply = f.fake.handle(r);
        reply.gate = gate;
        return reply;
    });
    auto view = std::make_unique<TaskAttachmentsView>(f.task(), *f.store, true, f.app->attachmentUploads());
    view->show();
    const int reloadsBefore = f.bootstraps();
    QList<QUrl> chosen;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
        chosen << files.file(QString::fromLatin1(name));
    view->upload(FileImport::loadAllBlocking(chosen).files);
    QVERIFY(TaskPanelFixture::waitFor([&] { return received == 3; }));
    // At this point three requests are held at the gate and two files have not been sent yet.
    view.reset();
    gate->open();
    QVERIFY(TaskPanelFixture::waitFor([&] { return pending(f) == 0; }));
    QCOMPARE(received, 5);
    QCOMPARE(f.fake.state.task(f.taskId)->attachments.size(), 5);
    QCOMPARE(f.bootstraps() - reloadsBefore, 5);
    // This reads the store's copy, so the reloads must have reached the store and not only the
    // service.
    QCOMPARE(f.task().attachments.value_or(QList<TaskAttachment>{}).size(), 5);

    // A dropped file still being read when the list goes is uploaded too.
    view = std::make_unique<TaskAttachmentsView>(f.task(), *f.store, true, f.app->attachmentUploads());
    view->show();
    {
        // While this object lives, the reading of files is held up, so the view is certainly gone
        // before the dropped file has been read. The end of the scope lets the reading go on.
        ReadersHeld readers;
        QVERIFY(drop(view.get(), {files.file(QStringLiteral("6.txt"))}));
        view.reset();
    }
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.fake.state.task(f.taskId)->attachments.size() == 6; }));
    QVERIFY(TaskPanelFixture::waitFor([&] { return pending(f) == 0; }));
}

// The rows are the states the board can be in when the refusal arrives. "Reopened" means a new
// BoardStore for the same board id, not the store under which the upload began.
void TestTaskAttachmentsView::failureAfterTheListIsGone_data()
{
    QTest::addColumn<QString>("board");
    QTest::newRow("board still open") << "open";
    QTest::newRow("board left and opened again") << "reopened";
    QTest::newRow("board left") << "closed";
}

// A failure nobody is left to show on the list goes to the board's error
// line while that board is open, and to the log otherwise.
void TestTaskAttachmentsView::failureAfterTheListIsGone()
{
    QFETCH(QString, board);
    TaskPanelFixture f;
    PickedFiles files;
    LogCapture log;
    auto gate = std::make_shared<ReplyGate>();
    f.server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"), [gate](const RecordedRequest&) {
        ScriptedReply reply = ScriptedReply::json(R"({"message":"Type not allowed"})", 415);
        reply.gate = gate;
        return reply;
    });
    auto view = std::make_unique<TaskAttachmentsView>(f.task(), *f.store, true, f.app->attachmentUploads());
    view->upload(FileImport::loadAllBlocking({files.file(QStringLiteral("bad.txt"))}).files);
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.server.requests().size() > 0; }));
    view.reset();
    std::unique_ptr<BoardStore> again;
    // In both other cases the store that the upload started under is destroyed before the gate
    // opens, so the message can only go to the store that is active by then, if there is one.
    if (board != u"open") {
        f.store.reset();
        f.app->setActiveStore(nullptr);
    }
    if (board == u"reopened") {
        again = std::make_unique<BoardStore>(f.boardId, *f.client);
        f.app->setActiveStore(again.get());
    }
    gate->open();
    QVERIFY(TaskPanelFixture::waitFor([&] { return pending(f) == 0; }));
    const QString expected = QStringLiteral("bad.txt could not be attached: Type not allowed");
    // Only "closed" leaves this null. The store check is then skipped and the log must hold the
    // message once; with a store to show it, the log must not hold it at all.
    BoardStore* shown = board == u"open" ? f.store.get() : again.get();
    if (shown)
        QCOMPARE(shown->error(), std::optional<QString>(expected));
    QCOMPARE(log.containing(expected).size(), shown ? 0 : 1);
}

} // namespace tst_TaskAttachmentsView

ZELVANE_TEST_MAIN(tst_TaskAttachmentsView::TestTaskAttachmentsView)
#include "tst_TaskAttachmentsView.moc"
