/*
 * Drives the new-task panel as a user does, with keys, clicks and the file dialog, and checks both
 * what the panel shows and which requests reach the fake service. Each test builds the board first
 * and the panel on top of it, so the panel is destroyed before the store it uses. Replies and file
 * reads need the event loop, so their outcomes are waited for. Several tests script, delay or hold
 * back a reply, or hold the reading threads, to look at the panel between a press and its result.
 */
#include "ChoiceRows.h"
#include "ErrorLineCheck.h"
#include "PickedFiles.h"
#include "QuietWaits.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/files/FileImport.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/task/NewTaskView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_NewTaskView {

namespace {

// A POST to exactly this path creates a task. Uploads go to a longer path with the task's id in
// it, so they are not counted where the tests count creations.
const QString tasksPath = QStringLiteral("/api/brevant/tasks");

// The panel under test in a window of its own, with helpers that find its controls by object name.
// child() ends the program on an unknown name, so the helpers return controls without null checks.
struct Panel {
    TaskPanelFixture& f;
    // Counts the runs of the callback that the view calls to be closed; comparing it with exactly
    // 1 also catches a second close.
    int closes = 0;
    std::unique_ptr<NewTaskView> view;

    // An empty `initialColumn` leaves the starting column to the view. The close callback captures
    // `this`, so a Panel has to stay where it was built.
    Panel(TaskPanelFixture& fixture, const QString& initialColumn = {}, std::optional<QString> repo = {})
        : f(fixture)
    {
        view = std::make_unique<NewTaskView>(*f.app, *f.store, initialColumn, repo, [this] { ++closes; });
        view->resize(420, 900);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    QWidget* find(const QString& name) const { return child<QWidget>(view.get(), name); }
    QLineEdit* title() const { return child<QLineEdit>(view.get(), QStringLiteral("titleField")); }
    QAbstractButton* add() const
    {
        return child<QAbstractButton>(view.get(), QStringLiteral("addTaskButton"));
    }
    // The chips of a block ("assigneeBlock", "reviewerBlock") or the label
    // chips ("labelChips").
    FlexibleChipRow* chips(const char* block) const
    {
        QWidget* found = find(QString::fromLatin1(block));
        // The label chips carry the name themselves, while the member chips sit inside a named
        // block, so the row is either the widget found or a child of it.
        if (auto* row = qobject_cast<FlexibleChipRow*>(found))
            return row;
        return found->findChild<FlexibleChipRow*>();
    }
    // A click toggles: choosing the same id a second time takes the choice back, which the label
    // and reviewer tests rely on.
    void choose(const char* block, const QString& id) const { QVERIFY(clickChip(chips(block), id)); }
    bool chosen(const char* block, const QString& id) const { return chips(block)->isChosen(id); }
    QString caption() const { return child<QLabel>(view.get(), QStringLiteral("columnCaption"))->text(); }
    // Both date fields name their toggle "dateToggle", so the search has to start from the field
    // and not from the panel.
    void clickDateToggle(const char* field) const
    {
        child<QCheckBox>(find(QString::fromLatin1(field)), QStringLiteral("dateToggle"))->click();
    }
    int fileRows() const
    {
        int n = 0;
        // isVisibleTo() leaves out a row that still exists but is hidden within the panel, which
        // findChildren() alone would count.
        for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("fileRow")))
            n += row->isVisibleTo(view.get()) ? 1 : 0;
        return n;
    }
};

// Chooses files in the panel's "Add Files…" dialog.
void pick(PickedFiles& files, Panel& panel, const QStringList& names)
{
    // Returns once the dialog is gone. The files may still be waiting to be read then, so callers
    // wait for the rows.
    files.pick(panel.view.get(), child<QAbstractButton>(panel.view.get(), QStringLiteral("addFilesButton")),
               names);
}

} // namespace

// There are no data members: each slot builds its own board and panel, so a test can run alone or
// in any order.
class TestNewTaskView : public QObject {
    Q_OBJECT

private slots:
    void createsTheTaskTrimmedWithEveryFieldThenItsFiles();
    void addTaskRule_data();
    void addTaskRule();
    void startingColumn();
    void failedCreationKeepsEverything();
    void failedAttachmentStillCountsAsCreated();
    void lateCompletionActsOnTheBoardOnly();
    void fileRowsKeepOrderAndReportUnreadableFiles();
    void reviewerBlockFollowsAddressAndReviewers();
    void overviewUploadHoldsAddTaskBack();
    void filesBeingReadHoldAddTaskBack_data();
    void filesBeingReadHoldAddTaskBack();
    void chosenFilesHoldAddTaskBackAtOnce();
    void choicesThatLeaveTheBoardAreDropped();
    void chipNamesWithAmpersandsStayPlain();
    void failureIsBroughtIntoView();
    void returnIsAddTaskFromAnyControl_data();
    void returnIsAddTaskFromAnyControl();
    void focusedControlIsBroughtIntoView_data();
    void focusedControlIsBroughtIntoView();
    void choicesAreNamedGroupsAndPickers();
    void chipPressedByAScreenReader();
};

// Fills in the form, presses Add Task twice and follows the task to the service: one creation,
// then one upload per file to the new task's own path.
void TestNewTaskView::createsTheTaskTrimmedWithEveryFieldThenItsFiles()
{
    TaskPanelFixture f;
    PickedFiles files;
    Panel panel(f);
    QCOMPARE(panel.caption(), QStringLiteral("ADD TASK TO TO DO"));
    // The blanks around the title, and those around the address below, have to be gone from the
    // request.
    QTest::keyClicks(panel.title(), QStringLiteral("  Ship it  "));
    QTest::keyClicks(child<QLineEdit>(panel.view.get(), QStringLiteral("pullRequestUrl")),
                     QStringLiteral(" https://github.com/o/r/pull/3 "));
    panel.choose("assigneeBlock", f.carol);
    panel.choose("labelChips", f.bug);
    panel.choose("labelChips", f.feature);
    panel.choose("labelChips", f.feature); // twice: as before
    panel.clickDateToggle("startDate");
    auto* item = child<QLineEdit>(panel.view.get(), QStringLiteral("newChecklistItem"));
    QTest::keyClicks(item, QStringLiteral("Draft"));
    QTest::keyClick(item, Qt::Key_Return);
    files.file(QStringLiteral("a.txt"), "first");
    files.file(QStringLiteral("b.png"), "second");
    pick(files, panel, {QStringLiteral("a.txt"), QStringLiteral("b.png")});
    // The files are read on other threads, and Add Task is disabled until that is done, so the
    // press has to wait for the rows.
    QTRY_COMPARE(panel.fileRows(), 2);

    QTest::mouseClick(panel.add(), Qt::LeftButton);
    QTest::mouseClick(panel.add(), Qt::LeftButton); // a second press creates nothing more
    // The panel closes after the uploads, so from here on the log holds all the requests that the
    // checks below look for.
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    const QList<QJsonObject> posts = f.bodies("POST", tasksPath);
    QCOMPARE(posts.size(), 1);
    // The whole body is compared, so an extra key fails just as a missing one does. Fields left
    // alone, such as the description and the end date, must not be sent, while isLocked goes out
    // even as false. Switching the start date on, without picking a day, gives today.
    const QJsonObject expected{
        {QStringLiteral("title"), QStringLiteral("Ship it")},
        {QStringLiteral("boardId"), f.boardId},
        {QStringLiteral("columnId"), f.todo},
        {QStringLiteral("isLocked"), false},
        {QStringLiteral("assignees"), QJsonArray{f.carol}},
        {QStringLiteral("labels"), QJsonArray{f.bug}},
        {QStringLiteral("prUrl"), QStringLiteral("https://github.com/o/r/pull/3")},
        {QStringLiteral("startDate"), QDate::currentDate().toString(Qt::ISODate)},
        {QStringLiteral("checklist"),
         QJsonArray{QJsonObject{{QStringLiteral("content"), QStringLiteral("Draft")},
                                {QStringLiteral("completed"), false}}}},
    };
    QCOMPARE(posts.first(), expected);
    // The service hands out the id, so the task is looked up by its title in the reloaded store.
    QString created;
    for (const Task& t : f.store->tasks())
        if (t.title == u"Ship it")
            created = t.id;
    QVERIFY(!created.isEmpty());
    const auto uploads = f.sent("POST", tasksPath + u'/' + created + QStringLiteral("/attachments"));
    // The uploads follow the order of the pick, a.txt before b.png.
    QCOMPARE(uploads.size(), 2);
    QVERIFY(uploads[0].body.contains("filename=\"a.txt\""));
    QVERIFY(uploads[1].body.contains("filename=\"b.png\""));
    // The content of b.png is just the word "second", so the image type can only come from the
    // file's name.
    QVERIFY(uploads[1].body.contains("Content-Type: image/png"));
    // The panel closed only after the board had reloaded with the new task.
    QCOMPARE(f.log().last(), QStringLiteral("GET ") + f.membersPath());
}

void TestNewTaskView::addTaskRule_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("reversedDates");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("title") << "Title" << false << true;
    QTest::newRow("blank title") << " \t " << false << false;
    QTest::newRow("reversed dates") << "Title" << true << false;
}

// The button and the Return key have to agree: where Add Task is disabled, Return in the title
// must create nothing either.
void TestNewTaskView::addTaskRule()
{
    QFETCH(QString, title);
    QFETCH(bool, reversedDates);
    QFETCH(bool, enabled);
    TaskPanelFixture f;
    Panel panel(f);
    QTest::keyClicks(panel.title(), title);
    if (reversedDates) {
        panel.clickDateToggle("startDate");
        panel.clickDateToggle("endDate");
        auto* start = child<QDateEdit>(panel.find(QStringLiteral("startDate")), QStringLiteral("datePicker"));
        // A start two days from now falls after the end date, which the error line checked next
        // has to report.
        start->setDate(QDate::currentDate().addDays(2));
        QVERIFY(showsErrorLine(panel.find(QStringLiteral("dateProblem")), panel.view.get()));
    }
    QCOMPARE(panel.add()->isEnabled(), enabled);
    QTest::keyClick(panel.title(), Qt::Key_Return);
    if (enabled)
        QVERIFY(TaskPanelFixture::waitFor([&] { return f.sent("POST", tasksPath).size() == 1; }));
    // Where nothing may be sent there is no result to wait for. The marker is sent after the key
    // press, so a creation wrongly started by the press would be in the log by the time it is
    // done.
    sendMarker(*f.client);
    QCOMPARE(f.sent("POST", tasksPath).size(), enabled ? 1 : 0);
}

// Covers a panel given no column, one given a column, and changes of the column while the panel is
// open.
void TestNewTaskView::startingColumn()
{
    TaskPanelFixture f;
    {
        // The first column that is neither managed nor a pull-request column.
        FakeColumn review;
        review.boardId = f.boardId;
        review.name = QStringLiteral("Review");
        review.columnType = QStringLiteral("pull_request");
        // The order puts Review ahead of To Do, so a panel that simply took the first column would
        // start on Review and fail the check.
        review.order = -1;
        f.fake.addColumn(review);
        f.load();
        Panel panel(f);
        QCOMPARE(panel.caption(), QStringLiteral("ADD TASK TO TO DO"));
    }
    {
        Panel panel(f, f.doing);
        QCOMPARE(panel.caption(), QStringLiteral("ADD TASK TO DOING"));
        // An empty id expresses no wish, so the panel stays on Doing.
        panel.view->setInitialColumnId(QString());
        QCOMPARE(panel.caption(), QStringLiteral("ADD TASK TO DOING"));
        QTest::keyClicks(panel.title(), QStringLiteral("Kept"));
        panel.view->setInitialColumnId(f.todo);
        QCOMPARE(panel.caption(), QStringLiteral("ADD TASK TO TO DO"));
        // Moving to another column must not cost the user what is already typed.
        QCOMPARE(panel.title()->text(), QStringLiteral("Kept"));
        QVERIFY(panel.view->holdsInput());
        // A column the board no longer has: the caption falls back, the choice stays.
        panel.view->setInitialColumnId(QStringLiteral("gone"));
        QCOMPARE(panel.caption(), QStringLiteral("ADD TASK TO COLUMN"));
        QVERIFY(panel.add()->isEnabled());
    }
    // Managed columns are never offered.
    Panel panel(f);
    auto* picker = child<QComboBox>(panel.view.get(), QStringLiteral("columnPicker"));
    QCOMPARE(picker->findData(f.merged), -1);
    // The three are To Do, Doing and Review: a pull-request column can be picked, although the
    // panel does not start on it by itself.
    QVERIFY(picker->count() == 3);
}

void TestNewTaskView::failedCreationKeepsEverything()
{
    TaskPanelFixture f;
    // This scripted reply answers in place of the fake service, and its message is the text that
    // the panel has to show.
    f.server.route("POST", tasksPath, ScriptedReply::json(R"({"message":"Column is full"})", 400));
    Panel panel(f);
    QTest::keyClicks(panel.title(), QStringLiteral("Title"));
    panel.choose("assigneeBlock", f.bob);
    QTest::mouseClick(panel.add(), Qt::LeftButton);
    auto* error = panel.find(QStringLiteral("createError"));
    QVERIFY(TaskPanelFixture::waitFor([&] { return error->isVisible(); }));
    QCOMPARE(child<QLabel>(error, QStringLiteral("errorText"))->text(), QStringLiteral("Column is full"));
    QCOMPARE(panel.closes, 0);
    // After a refusal the form is as it was, with its title and its chosen member, and Add Task
    // can be pressed again.
    QCOMPARE(panel.title()->text(), QStringLiteral("Title"));
    QVERIFY(panel.chosen("assigneeBlock", f.bob));
    QVERIFY(panel.add()->isEnabled());
    QTest::keyClicks(panel.title(), QStringLiteral("!"));
    // Typing does not clear the error; it stays until the next attempt.
    QVERIFY(error->isVisible());
    QTest::mouseClick(panel.add(), Qt::LeftButton);
    // Checked without waiting: the old error goes with the press itself, not with the second
    // reply.
    QVERIFY(!error->isVisible());
}

void TestNewTaskView::failedAttachmentStillCountsAsCreated()
{
    TaskPanelFixture f;
    PickedFiles files;
    // The prefix ends in a slash, so it catches the uploads but not the creation. Only big.bin is
    // refused; the other requests are passed on to the fake service.
    f.server.routePrefix("POST", tasksPath + u'/', [&f](const RecordedRequest& r) {
        if (r.body.contains("filename=\"big.bin\""))
            return ScriptedReply::json(R"({"message":"File too large"})", 413);
        return f.fake.handle(r);
    });
    Panel panel(f);
    QTest::keyClicks(panel.title(), QStringLiteral("With files"));
    for (const char* name : {"ok.txt", "big.bin", "later.txt"})
        files.file(QString::fromLatin1(name), "1");
    pick(files, panel, {QStringLiteral("ok.txt"), QStringLiteral("big.bin"), QStringLiteral("later.txt")});
    QTRY_COMPARE(panel.fileRows(), 3);
    QTest::mouseClick(panel.add(), Qt::LeftButton);
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    // The task exists by now, so the panel closes all the same and the failure is reported through
    // the store, where it outlasts the panel. The message names the file and gives the server's
    // reason.
    QCOMPARE(f.store->error(), std::optional<QString>(QStringLiteral(
                                   "Task created, but big.bin could not be attached: File too large")));
    // One creation and one task: a refused upload must not make the panel send the task again.
    QCOMPARE(f.sent("POST", tasksPath).size(), 1);
    int created = 0;
    for (const Task& t : f.store->tasks())
        created += t.title == u"With files" ? 1 : 0;
    QCOMPARE(created, 1);
}

// Once the panel has been closed or destroyed, the outcome of a creation still has to reach the
// user, through the store's error, and must not act on the panel.
void TestNewTaskView::lateCompletionActsOnTheBoardOnly()
{
    TaskPanelFixture f;
    // The refusal comes 150 ms late, which leaves time to close the panel, or to destroy it,
    // before the answer arrives.
    f.server.route("POST", tasksPath, [](const RecordedRequest&) {
        ScriptedReply reply = ScriptedReply::json(R"({"message":"Board is archived"})", 409);
        reply.delayMs = 150;
        return reply;
    });
    {
        Panel panel(f);
        QTest::keyClicks(panel.title(), QStringLiteral("Late"));
        QTest::mouseClick(panel.add(), Qt::LeftButton);
        // The fields are locked while the request is under way, so the form cannot drift from what
        // was sent.
        QVERIFY(panel.title()->isReadOnly());
        // The task is still on its way: closing asks first, as it may fail.
        QTest::mouseClick(panel.find(QStringLiteral("cancelButton")), Qt::LeftButton);
        QCOMPARE(panel.closes, 0);
        QWidget* discard = nullptr;
        // The question belongs to the panel's window, so the search starts from window() and waits
        // for the button to appear.
        QTRY_VERIFY((discard = panel.view->window()->findChild<QWidget*>(QStringLiteral("discardChanges"))));
        QTest::mouseClick(discard, Qt::LeftButton);
        QCOMPARE(panel.closes, 1);
        QVERIFY(TaskPanelFixture::waitFor([&] { return f.store->error().has_value(); }));
        // The refusal that came in after closing must not run the close callback a second time.
        QCOMPARE(panel.closes, 1);
    }
    QCOMPARE(*f.store->error(), QStringLiteral("Board is archived"));
    // Cleared so that the last wait of this test sees the error of the second creation and not
    // this one.
    f.store->setError(std::nullopt);
    {
        // This panel is not closed but destroyed at the end of the block with its request still
        // open; the reply then arrives with no view left.
        Panel panel(f);
        QTest::keyClicks(panel.title(), QStringLiteral("Gone"));
        QTest::mouseClick(panel.add(), Qt::LeftButton);
    }
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.store->error().has_value(); }));
}

void TestNewTaskView::fileRowsKeepOrderAndReportUnreadableFiles()
{
    TaskPanelFixture f;
    PickedFiles files;
    Panel panel(f);
    files.file(QStringLiteral("a.txt"), "a");
    files.file(QStringLiteral("b.txt"), "b");
    pick(files, panel, {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    QTRY_COMPARE(panel.fileRows(), 2);
    // Picking a file again gives it another row: duplicates are kept, so two rows become three.
    pick(files, panel, {QStringLiteral("a.txt")});
    QTRY_COMPARE(panel.fileRows(), 3);
    pick(files, panel, {});
    // A cancelled pick should change nothing, so there is nothing to wait for. Letting the readers
    // finish and the events run gives a wrongly added row the chance to show up before the count.
    QVERIFY(FileImport::readers().waitForDone(5000));
    drainEvents();
    QCOMPARE(panel.fileRows(), 3);
    // Removing one of the two rows of a.txt removes that row only.
    auto rows = panel.view->findChildren<QWidget*>(QStringLiteral("fileRow"));
    // The rows stand in the order of the picks, a.txt, b.txt, a.txt, so the last one is the second
    // a.txt.
    child<QAbstractButton>(rows.last(), QStringLiteral("removeFile"))->click();
    QTRY_COMPARE(panel.fileRows(), 2);

    // A file over the limit is named; the others of the pick are added.
    files.oversized(QStringLiteral("huge.iso"));
    files.file(QStringLiteral("c.txt"), "c");
    pick(files, panel, {QStringLiteral("huge.iso"), QStringLiteral("c.txt")});
    // Two rows were left and c.txt makes three; huge.iso gets no row, only a line in the problems.
    QTRY_COMPARE(panel.fileRows(), 3);
    auto* problems = child<QLabel>(panel.view.get(), QStringLiteral("fileProblems"));
    QTRY_VERIFY(problems->isVisible());
    QVERIFY(showsErrorLine(problems, panel.view.get()));
    QCOMPARE(problems->text(), QStringLiteral("huge.iso: is larger than 100 MB"));
}

void TestNewTaskView::reviewerBlockFollowsAddressAndReviewers()
{
    TaskPanelFixture f;
    {
        // The repository is shown as it was given, with its "gitlab:" prefix, though the section
        // is headed GitHub.
        Panel linked(f, {}, QStringLiteral("gitlab:group/project"));
        QCOMPARE(child<QLabel>(linked.find(QStringLiteral("githubSection")), QStringLiteral("sectionTitle"))
                     ->text(),
                 QStringLiteral("GitHub (gitlab:group/project)"));
    }
    Panel panel(f);
    QWidget* block = panel.find(QStringLiteral("reviewerBlock"));
    auto* address = child<QLineEdit>(panel.view.get(), QStringLiteral("pullRequestUrl"));
    QVERIFY(!block->isVisible());
    // An address of blanks counts as none, so the block stays hidden.
    QTest::keyClicks(address, QStringLiteral("  "));
    QVERIFY(!block->isVisible());
    QTest::keyClicks(address, QStringLiteral("https://gitlab.com/g/p/-/merge_requests/4"));
    QVERIFY(block->isVisible());
    panel.choose("reviewerBlock", f.bob);
    // The block shows while there is an address or a chosen reviewer. With the address cleared,
    // Bob alone keeps it open, as otherwise a choice would drop out of sight; taking him back as
    // well hides it.
    address->selectAll();
    QTest::keyClick(address, Qt::Key_Backspace);
    QVERIFY(block->isVisible());
    panel.choose("reviewerBlock", f.bob);
    QVERIFY(!block->isVisible());
}

// A file the overview's editor uploads holds Add Task back until its link
// is in the text, which the task is then created with.
void TestNewTaskView::overviewUploadHoldsAddTaskBack()
{
    TaskPanelFixture f;
    // Holds the upload's reply back until gate->open(), so the form can be checked while the file
    // is on its way.
    auto gate = f.hold("POST", QStringLiteral("/api/uploads"));
    Panel panel(f);
    QTest::keyClicks(panel.title(), QStringLiteral("With a picture"));
    QVERIFY(panel.add()->isEnabled());
    auto* editor = child<MarkdownEditor>(panel.view.get(), QStringLiteral("descriptionEditor"));
    // The upload is started on the editor directly, without a file dialog; to the panel it is an
    // upload under way all the same.
    editor->upload({PendingUpload::make(QStringLiteral("shot.png"), QStringLiteral("image/png"), "png")});
    QVERIFY(!panel.add()->isEnabled());
    QTest::keyClick(panel.title(), Qt::Key_Return);
    gate->open();
    QTRY_VERIFY(panel.add()->isEnabled());
    // The Return pressed during the upload was dropped, not saved up: no creation follows when the
    // upload ends.
    QVERIFY(f.sent("POST", tasksPath).isEmpty());
    QTest::mouseClick(panel.add(), Qt::LeftButton);
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    // The request has to carry the text as it stands after the upload, with the file's name in it.
    QVERIFY(f.bodies("POST", tasksPath)
                .first()
                .value(QStringLiteral("description"))
                .toString()
                .contains(u"shot.png"));
}

// Crosses a title or none with a file that can be read or one over the size limit, since each of
// the two decides a different part of the final state.
void TestNewTaskView::filesBeingReadHoldAddTaskBack_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("readable");
    QTest::newRow("read, with a title") << "With a file" << true;
    QTest::newRow("refused, with a title") << "With a file" << false;
    QTest::newRow("read, nothing typed") << "" << true;
    QTest::newRow("refused, nothing typed") << "" << false;
}

// While chosen files are read, Add Task waits and the panel holds input;
// once every file is read or refused it is as the files leave it.
void TestNewTaskView::filesBeingReadHoldAddTaskBack()
{
    QFETCH(QString, title);
    QFETCH(bool, readable);
    TaskPanelFixture f;
    PickedFiles files;
    Panel panel(f);
    QTest::keyClicks(panel.title(), title);
    if (readable)
        files.file(QStringLiteral("notes.txt"), "n");
    else
        files.oversized(QStringLiteral("notes.txt"));
    QWidget* reading = panel.find(QStringLiteral("readingFiles"));
    QVERIFY(!reading->isVisible());
    QCOMPARE(panel.add()->isEnabled(), !title.isEmpty());
    {
        // Keeps the readers busy so that the picked file stays unread for the checks in this
        // block. If a check fails and leaves the test early, the destructor lets the readers go.
        ReadersHeld readers;
        pick(files, panel, {QStringLiteral("notes.txt")});
        QVERIFY(reading->isVisible());
        QVERIFY(!panel.add()->isEnabled());
        // A file still being read counts as input even with nothing typed, so that closing the
        // panel does not lose it unasked.
        QVERIFY(HeldInput::anyHeld({panel.view.get()}));
        QTest::keyClick(panel.title(), Qt::Key_Return);
        sendMarker(*f.client);
        QVERIFY(f.sent("POST", tasksPath).isEmpty());
        // Called by hand so that the end of the reading can be seen inside the block. The
        // destructor's own call then does nothing, because previousMax is already 0.
        readers.free();
        QTRY_VERIFY(!reading->isVisible());
    }
    // A row added to a shown layout is shown an event later.
    drainEvents();
    QCOMPARE(panel.fileRows(), readable ? 1 : 0);
    QCOMPARE(panel.find(QStringLiteral("fileProblems"))->isVisible(), !readable);
    QCOMPARE(panel.add()->isEnabled(), !title.isEmpty());
    // A refused file leaves nothing behind. Without a title it makes this false, while a file that
    // was read makes it true even with nothing typed.
    const bool holds = !title.isEmpty() || readable;
    QCOMPARE(HeldInput::anyHeld({panel.view.get()}), holds);
    if (!title.isEmpty()) {
        QTest::mouseClick(panel.add(), Qt::LeftButton);
        QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
        QCOMPARE(f.sent("POST", tasksPath).size(), 1);
        QCOMPARE(f.fake.state.tasks.last().attachments.size(), readable ? 1 : 0);
    }
}

// The dialog's answer reaches the panel only an event later: a press of Add
// Task in between does not create the task without the chosen file.
void TestNewTaskView::chosenFilesHoldAddTaskBackAtOnce()
{
    TaskPanelFixture f;
    PickedFiles files;
    Panel panel(f);
    QTest::keyClicks(panel.title(), QStringLiteral("With a file"));
    files.file(QStringLiteral("notes.txt"), "n");
    // Starts as true, so the check below also fails if the callback never runs.
    bool enabledAtAnswer = true;
    files.pick(panel.view.get(), child<QAbstractButton>(panel.view.get(), QStringLiteral("addFilesButton")),
               {QStringLiteral("notes.txt")}, [&] {
                   enabledAtAnswer = panel.add()->isEnabled();
                   // Sent at the earliest moment a user could press, when the dialog is answered
                   // but no event has been handled since.
                   QTest::mouseClick(panel.add(), Qt::LeftButton);
               });
    QVERIFY(!enabledAtAnswer);
    QTRY_COMPARE(panel.fileRows(), 1);
    QTRY_VERIFY(panel.add()->isEnabled());
    // Neither that early press nor the arrival of the file has created the task; it takes the
    // second press, whose task then has the attachment.
    QVERIFY(f.sent("POST", tasksPath).isEmpty());
    QTest::mouseClick(panel.add(), Qt::LeftButton);
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    QCOMPARE(f.sent("POST", tasksPath).size(), 1);
    QCOMPARE(f.fake.state.tasks.last().attachments.size(), 1);
}

// A member or label chosen in the form that leaves the board before Add
// Task is taken out of the form, named in a muted line, and not sent.
void TestNewTaskView::choicesThatLeaveTheBoardAreDropped()
{
    TaskPanelFixture f;
    Panel panel(f);
    QTest::keyClicks(panel.title(), QStringLiteral("Chosen"));
    QTest::keyClicks(child<QLineEdit>(panel.view.get(), QStringLiteral("pullRequestUrl")),
                     QStringLiteral("https://github.com/o/r/pull/3"));
    panel.choose("assigneeBlock", f.bob);
    panel.choose("assigneeBlock", f.carol);
    // Carol is chosen both as an assignee and as a reviewer, yet the note below names her once.
    panel.choose("reviewerBlock", f.carol);
    panel.choose("labelChips", f.bug);
    panel.choose("labelChips", f.feature);
    auto* note = child<QLabel>(panel.view.get(), QStringLiteral("leftBoardNote"));
    f.load(); // a reload that changes nothing drops nothing
    QVERIFY(!note->isVisible());

    auto& members = f.fake.state.board(f.boardId)->members;
    // The fake's own records are changed behind the store's back, as a teammate's edit would do;
    // the panel hears of it with the next load.
    members.removeIf([&f](const FakeMember& m) { return m.userId == f.carol; });
    f.fake.state.labels.removeIf([&f](const FakeLabel& l) { return l.id == f.bug; });
    f.load();
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("The label \"Bug\" was deleted by a teammate. "
                                          "\"Carol\" is no longer a member of this board."));
    // Bob and Feature are still on the board, so dropping the others must leave them chosen.
    QVERIFY(panel.chosen("assigneeBlock", f.bob));
    QVERIFY(panel.chosen("labelChips", f.feature));

    QTest::mouseClick(panel.add(), Qt::LeftButton);
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    const QJsonObject sent = f.bodies("POST", tasksPath).first();
    QCOMPARE(sent.value(QStringLiteral("assignees")).toArray(), QJsonArray{f.bob});
    QCOMPARE(sent.value(QStringLiteral("labels")).toArray(), QJsonArray{f.feature});
    // Carol was the only reviewer. With her gone the key is left out altogether, not sent as an
    // empty list.
    QVERIFY(!sent.contains(QStringLiteral("reviewers")));
}

// In a button's text Qt takes "&" as the mark of a shortcut: "R&D" would answer to Alt+D, "Q&A" to
// Alt+A, and the sign itself would not be drawn.
void TestNewTaskView::chipNamesWithAmpersandsStayPlain()
{
    TaskPanelFixture f;
    const QString rd = f.fake.addUser(QStringLiteral("R&D"), QStringLiteral("rd@example.org"));
    f.fake.addMember(f.boardId, rd);
    const QString qa = f.fake.addLabel(f.boardId, QStringLiteral("Q&A"), QStringLiteral("#22c55e"));
    f.load();
    Panel panel(f);
    // Shortcuts go to the active window, so without this the key presses below would prove
    // nothing.
    panel.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.view.get()));
    FlexibleChipRow* members = panel.chips("assigneeBlock");
    FlexibleChipRow* labels = panel.chips("labelChips");
    members->setFocus();
    QTest::keyClick(members, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(members, Qt::Key_A, Qt::AltModifier);
    // A button pressed by a shortcut comes up again a moment later, so the choices are read only
    // when none is down.
    QTRY_VERIFY(noButtonDown(panel.view.get()));
    QVERIFY(!members->isChosen(rd));
    QVERIFY(!labels->isChosen(qa));
    QVERIFY(!panel.view->holdsInput());
    // Gives the accessible name of the chip with this id, relying on accessible child i being chip
    // i; an unknown id gives an empty string.
    const auto heard = [](FlexibleChipRow* row, const QString& id) {
        for (int i = 0; i < row->count(); ++i)
            if (row->chip(i)->id == id)
                return QAccessible::queryAccessibleInterface(row)->child(i)->text(QAccessible::Name);
        return QString();
    };
    QCOMPARE(heard(members, rd), QStringLiteral("R&D"));
    QCOMPARE(heard(labels, qa), QStringLiteral("Q&A"));
    // Drawn whole: the chip is as wide as the name with its "&".
    const QFontMetrics metrics(members->font());
    // The padding is the same in both chips and cancels out in the difference, which leaves the
    // widths of the two names. A swallowed "&" would make the first chip too narrow by that sign.
    QCOMPARE(members->chipRect(rd).width() - members->chipRect(f.bob).width(),
             metrics.horizontalAdvance(QStringLiteral("R&D")) -
                 metrics.horizontalAdvance(QStringLiteral("Bob")));
}

// The error line stands at the top of the form: a user who scrolled down to
// Add Task's neighbours (the last fields) is taken to it.
void TestNewTaskView::failureIsBroughtIntoView()
{
    TaskPanelFixture f;
    f.server.route("POST", tasksPath, ScriptedReply::json(R"({"message":"Column is full"})", 400));
    Panel panel(f);
    // At this height the form no longer fits its viewport; the next line waits until there is
    // something to scroll.
    panel.view->resize(420, 420);
    auto* scroll = child<QScrollArea>(panel.view.get(), QStringLiteral("newTaskScroll"));
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // Puts the top of the form, where the error will appear, out of view before the failing press.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QTest::keyClicks(panel.title(), QStringLiteral("Title"));
    QTest::mouseClick(panel.add(), Qt::LeftButton);
    QWidget* error = panel.find(QStringLiteral("createError"));
    QVERIFY(TaskPanelFixture::waitFor([&] { return error->isVisible(); }));
    // The error's rectangle is mapped into the viewport and has to lie wholly inside it, not just
    // touch it. Scrolling may come after the line is shown, hence the retry.
    QTRY_VERIFY(scroll->viewport()->rect().contains(
        QRect(error->mapTo(scroll->viewport(), QPoint(0, 0)), error->size())));
}

// Return is the panel's default action, Add Task, from every control that
// has no use of its own for the key: the fields, the chips, the toggles, the
// pickers. The overview keeps it as a line break, the checklist's fields for
// their items, a focused push button for itself; chips and toggles keep
// Space.
void TestNewTaskView::returnIsAddTaskFromAnyControl_data()
{
    // The control is given by its object name, except for "assignee", "label" and "overview",
    // which the test looks up in its own way.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("adds");
    QTest::newRow("title") << "titleField" << true;
    QTest::newRow("pull-request address") << "pullRequestUrl" << true;
    QTest::newRow("assignee chip") << "assignee" << true;
    QTest::newRow("label chip") << "label" << true;
    QTest::newRow("lock toggle") << "lockToggle" << true;
    QTest::newRow("column picker") << "columnPicker" << true;
    QTest::newRow("start date") << "datePicker" << true;
    QTest::newRow("overview") << "overview" << false;
    QTest::newRow("checklist's add field") << "newChecklistItem" << false;
    QTest::newRow("Cancel") << "cancelButton" << false;
}

void TestNewTaskView::returnIsAddTaskFromAnyControl()
{
    QFETCH(QString, control);
    QFETCH(bool, adds);
    TaskPanelFixture f;
    Panel panel(f);
    panel.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.view.get()));
    QTest::keyClicks(panel.title(), QStringLiteral("Ship it"));
    // Switched on in every row, so that the date picker is in use when its row gives it the focus.
    panel.clickDateToggle("startDate");
    QWidget* target = nullptr;
    FlexibleChipRow* chips = nullptr;
    if (control == u"assignee")
        target = chips = panel.chips("assigneeBlock");
    else if (control == u"label")
        target = chips = panel.chips("labelChips");
    else if (control == u"overview")
        target = child<QWidget>(panel.view.get(), QStringLiteral("descriptionEditor"))
                     ->findChild<QPlainTextEdit*>();
    else
        target = child<QWidget>(panel.view.get(), control);
    QVERIFY(target);
    // With the field empty, Return would have no item to add.
    if (control == u"newChecklistItem")
        QTest::keyClicks(target, QStringLiteral("Draft"));
    target->setFocus(Qt::TabFocusReason);
    // The key is sent to the target directly, so this makes sure that it could have received it
    // from a user as well.
    QVERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key_Return);

    if (adds)
        QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    // Cancel answers Return by pressing itself, so the requests are counted only when no button is
    // down any more.
    QTRY_VERIFY(noButtonDown(panel.view.get()));
    sendMarker(*f.client);
    QCOMPARE(f.sent("POST", tasksPath).size(), adds ? 1 : 0);
    // A chip or toggle keeps its state: Return chose nothing.
    if (auto* toggle = qobject_cast<QAbstractButton*>(target); toggle && toggle->isCheckable())
        QVERIFY(!toggle->isChecked());
    // The chip the keyboard stands on is the one Return might have toggled, so that is the one
    // looked at.
    if (chips)
        QVERIFY(!chips->isChosen(chips->chip(chips->current())->id));
    if (control == u"overview")
        QVERIFY(qobject_cast<QPlainTextEdit*>(target)->toPlainText().contains(QLatin1Char('\n')));
    // The single row shows that Return made an item of the typed text, while the count above shows
    // that it created no task.
    if (control == u"newChecklistItem")
        QCOMPARE(panel.view->findChildren<QWidget*>(QStringLiteral("checklistRow")).size(), 1);
}

// A control that takes the keyboard is brought into the form's view, also
// when the focus comes from outside the form (Shift+Tab from the panel's
// buttons, which follow the form, goes back to its last control) or is set
// by the panel.
void TestNewTaskView::focusedControlIsBroughtIntoView_data()
{
    QTest::addColumn<bool>("backtab");
    QTest::newRow("Shift+Tab from Cancel") << true;
    QTest::newRow("focus set on the last chip") << false;
}

void TestNewTaskView::focusedControlIsBroughtIntoView()
{
    QFETCH(bool, backtab);
    TaskPanelFixture f;
    Panel panel(f);
    // A low window forces the form to scroll. The bar is then set to the top, so a control further
    // down starts out of view.
    panel.view->resize(420, 420);
    panel.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.view.get()));
    auto* scroll = child<QScrollArea>(panel.view.get(), QStringLiteral("newTaskScroll"));
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(0);
    if (backtab) {
        // (Add Task is not offered without a title.)
        auto* cancel = child<QWidget>(panel.view.get(), QStringLiteral("cancelButton"));
        cancel->setFocus(Qt::TabFocusReason);
        // Sent from the first button after the form, so the focus enters the form from outside and
        // lands on its last control.
        QTest::keyClick(cancel, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        panel.chips("labelChips")->setFocus(Qt::OtherFocusReason);
    }
    QWidget* focused = QApplication::focusWidget();
    // The test does not name the control it expects; any will do as long as it lies inside the
    // scrolled form.
    QVERIFY(focused && scroll->widget()->isAncestorOf(focused));
    QTRY_VERIFY2(scroll->viewport()->rect().contains(
                     QRect(focused->mapTo(scroll->viewport(), QPoint(0, 0)), focused->size())),
                 qPrintable(focused->objectName()));
}

// What a screen reader hears of the choices: the chips in groups named by
// their captions, the column picker by what it picks with the column as its
// value.
void TestNewTaskView::choicesAreNamedGroupsAndPickers()
{
    TaskPanelFixture f;
    Panel panel(f, {}, QStringLiteral("octo/planner"));
    // The group a chip's item is heard in.
    const auto group = [&panel](const char* block) {
        // Goes from the first chip up to its accessible parent, the element whose name is heard
        // with the chip. A missing chip or parent gives no role and no name, so the comparison
        // fails.
        QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(panel.chips(block))->child(0);
        QAccessibleInterface* parent = chip ? chip->parent() : nullptr;
        return parent ? std::pair(parent->role(), parent->text(QAccessible::Name))
                      : std::pair(QAccessible::NoRole, QString());
    };
    QCOMPARE(group("assigneeBlock"), std::pair(QAccessible::Grouping, QStringLiteral("Assignees")));
    QCOMPARE(group("labelChips"), std::pair(QAccessible::Grouping, QStringLiteral("Labels")));
    QCOMPARE(group("reviewerBlock"), std::pair(QAccessible::Grouping, QStringLiteral("Code reviewers")));

    QAccessibleInterface* column =
        QAccessible::queryAccessibleInterface(panel.find(QStringLiteral("columnPicker")));
    // The name tells what is being picked and the value which column is chosen, here the one the
    // panel starts on.
    QCOMPARE(column->role(), QAccessible::ComboBox);
    QCOMPARE(column->text(QAccessible::Name), QStringLiteral("Column"));
    QCOMPARE(column->text(QAccessible::Value), QStringLiteral("To Do"));
}

// A screen reader presses a chip through its action: the choice is made as a
// click makes it, and the chip is heard as checked from then on. The chip the
// keyboard stands on is the focused one, where the chip is drawn.
void TestNewTaskView::chipPressedByAScreenReader()
{
    TaskPanelFixture f;
    Panel panel(f);
    panel.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.view.get()));
    FlexibleChipRow* labels = panel.chips("labelChips");
    // The same interface is used to the end of the test, so the checks after the press and the
    // focus change also show that its state is read live and not fixed when it was made.
    QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(labels)->child(0);
    QVERIFY(chip && chip->actionInterface());
    QVERIFY(chip->state().checkable && !chip->state().checked && !chip->state().focused);
    chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The choice has to arrive in the row itself, not just in the state the accessible chip
    // reports.
    QVERIFY(panel.chosen("labelChips", labels->chip(0)->id));
    QVERIFY(chip->state().checked);
    // The row as a whole takes the keyboard focus, and its current chip, here the first, has to be
    // reported as the focused one.
    labels->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(chip->state().focused);
    QVERIFY(!chip->state().offscreen);
    // Accessible rectangles are in screen coordinates and chipRect() is in the row's, so the
    // corner is mapped to the screen while the size is taken as it is.
    QCOMPARE(chip->rect(),
             QRect(labels->mapToGlobal(labels->chipRect(0).topLeft()), labels->chipRect(0).size()));
}

} // namespace tst_NewTaskView

ZELVANE_TEST_MAIN(tst_NewTaskView::TestNewTaskView)
#include "tst_NewTaskView.moc"
