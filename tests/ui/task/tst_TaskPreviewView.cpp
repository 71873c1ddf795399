/*
 * Drives the task preview panel and the reviewer pickers, which open from the preview or from a
 * card, against a fixture with a scripted service. A test shapes a task or the service's state,
 * shows the widget, clicks or types, then compares three places: what the widget shows, what the
 * store holds and which PATCH bodies were recorded. Reviewer saves are asynchronous, so those
 * tests wait for the store, the tile or the rows to change before they look further. Each test
 * builds its own fixture, and fake state has to be changed before the load or click that is meant
 * to see it.
 */
#include "ChoiceRows.h"
#include "QuietWaits.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/platform/Browser.h"
#include "ui/kit/Chip.h"
#include "ui/task/CardReviewerPicker.h"
#include "ui/task/ReviewerPopover.h"
#include "ui/task/SignalTile.h"
#include "ui/task/TaskPreviewView.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zelvane;

namespace tst_TaskPreviewView {

namespace {

// Shows one preview over a fixture it only refers to, so the fixture has to be declared first and
// outlive it. The view is the last member and is therefore destroyed first, while the counter its
// close callback writes to still exists.
struct Preview {
    TaskPanelFixture& f;
    int closes = 0;
    std::unique_ptr<TaskPreviewView> view;

    Preview(TaskPanelFixture& fixture, const Task& task) : f(fixture)
    {
        view = std::make_unique<TaskPreviewView>(*f.app, *f.store, task, QStringLiteral("Roadmap"),
                                                 [this] { ++closes; });
        // Tall enough for most tests to ignore scrolling; newerCopyKeepsTheScrollPosition shrinks
        // the view to 400 to get a scroll bar with some range.
        view->resize(380, 900);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    SignalTile* tile(const char* name) const
    {
        return child<SignalTile>(view.get(), QString::fromLatin1(name));
    }
    // Null when the section is absent, which is how sectionsFollowTheTask checks that a section
    // has gone.
    QWidget* section(const char* name) const { return view->findChild<QWidget*>(QString::fromLatin1(name)); }
    // Looked up afresh on each call and null while there is no popover, so callers that expect
    // none test the pointer before using it.
    ReviewerPopover* popover() const { return view->findChild<ReviewerPopover*>(); }
};

// An item that isn't done leaves completed at its default instead of writing false.
ChecklistItem item(bool done)
{
    ChecklistItem i;
    i.content = QStringLiteral("step");
    if (done)
        i.completed = true;
    return i;
}

// The member rows of a reviewers popover.
ChoiceList* rows(ReviewerPopover* popover)
{
    return child<ChoiceList>(popover, QStringLiteral("reviewerRows"));
}

// Clicks a member's row.
void clickRow(ReviewerPopover* popover, const QString& id)
{
    QVERIFY(clickChoice(rows(popover), id));
}

// Gives one string per recorded PATCH, in the order of the recorded bodies, with the reviewer ids
// joined by commas: a save of Carol and then one of Carol and Bob give two entries, the second
// holding both ids. A body without reviewers gives an empty string, so the number of entries still
// equals the number of requests.
QStringList patchedReviewers(const TaskPanelFixture& f)
{
    QStringList out;
    for (const QJsonObject& body : f.patches())
        out << body.value(QStringLiteral("reviewers")).toVariant().toStringList().join(u',');
    return out;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data only fills the rows for the
// slot it is named after, which then runs once per row.
class TestTaskPreviewView : public QObject {
    Q_OBJECT

private slots:
    void checklistTile_data();
    void checklistTile();
    void sectionsFollowTheTask();
    void newerCopyKeepsTheScrollPosition();
    void linkedRequestOpensOnlyWebAddresses_data();
    void linkedRequestOpensOnlyWebAddresses();
    void buttonsRequestThePanels();
    void ownerRule_data();
    void ownerRule();
    void previewSavesEachClickAndShowsTheRefusal();
    void savesOfOneTaskRunOneAfterAnother();
    void cardPickerClosesOnFailure();
    void quickAssignKeepsTeammatesAndDropsThoseWhoLeft_data();
    void quickAssignKeepsTeammatesAndDropsThoseWhoLeft();
    void reviewerRowsStayAcrossReloads();
    void memberNamesWithAmpersandsStayPlain();
    void readsOutToScreenReaders();
};

// A reload that brings a newer copy of the task does not throw the reader
// back to the top; another task starts at the top.
void TestTaskPreviewView::newerCopyKeepsTheScrollPosition()
{
    TaskPanelFixture f;
    Task task = f.task();
    // Forty paragraphs make the content much taller than the 400 pixel view.
    task.description = QStringLiteral("A long overview.\n\n").repeated(40);
    Preview preview(f, task);
    preview.view->resize(380, 400);
    QScrollBar* bar = nullptr;
    // The range is known only after layout, and setValue clamps to the maximum. Without this wait
    // the 200 set next could end up as a smaller value.
    QTRY_VERIFY((bar = preview.view->findChild<QScrollArea*>()->verticalScrollBar())->maximum() > 200);
    bar->setValue(200);
    task.title = QStringLiteral("Renamed by a teammate");
    // The id is unchanged, so this counts as a newer copy of the same task. The scroll area is
    // then looked up again, so the check holds whether the update keeps the old one or builds
    // another.
    preview.view->setTask(task);
    QTRY_COMPARE(preview.view->findChild<QScrollArea*>()->verticalScrollBar()->value(), 200);
    QCOMPARE(child<QLabel>(preview.view.get(), QStringLiteral("previewTitle"))->text(),
             QStringLiteral("Renamed by a teammate"));

    // Only the id differs from the copy before, which is enough to make it another task.
    task.id = QStringLiteral("another");
    preview.view->setTask(task);
    // Lets queued work run first, so a late return to the old position would be caught by the
    // check for 0.
    drainEvents();
    QCOMPARE(preview.view->findChild<QScrollArea*>()->verticalScrollBar()->value(), 0);
}

void TestTaskPreviewView::checklistTile_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("percent");
    // An empty percent stands for no percent label at all: with no items there is nothing to
    // divide by.
    QTest::newRow("empty") << 0 << 0 << QString();
    QTest::newRow("one of three") << 1 << 3 << "33%";
    // 1 of 8 is 12.5 percent and is expected as 13, while 1 of 3 is 33.3 and stays 33.
    QTest::newRow("one of eight rounds up") << 1 << 8 << "13%";
    QTest::newRow("all") << 3 << 3 << "100%";
}

void TestTaskPreviewView::checklistTile()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(QString, percent);
    TaskPanelFixture f;
    Task task = f.task();
    QList<ChecklistItem> checklist;
    // The first "done" items are completed and the rest are not, so 1 of 3 gives one completed
    // item followed by two open ones.
    for (int i = 0; i < total; ++i)
        checklist << item(i < done);
    task.checklist = checklist;
    Preview preview(f, task);
    QCOMPARE(preview.tile("checklistTile")->value(), QString::number(done) + u'/' + QString::number(total));
    // A missing label is read as an empty string, which lets the "empty" row share the comparison
    // with the rows that do show a percentage.
    QLabel* shown = preview.view->findChild<QLabel*>(QStringLiteral("checklistPercent"));
    QCOMPARE(shown ? shown->text() : QString(), percent);
}

// Starts from a task with many fields blank or unreadable, then hands the same view changed
// copies, so sections have to appear and disappear in place and not only when the view is built.
void TestTaskPreviewView::sectionsFollowTheTask()
{
    TaskPanelFixture f;
    Task task = f.task();
    task.description = QString();
    task.assignees = QStringList{};
    task.assignee = QString();
    task.startDate.reset();
    task.endDate = QStringLiteral("2026-12-24");
    // Blanks alone count as no pull request, so the tile below reads "No".
    task.prUrl = QStringLiteral("  ");
    task.createdAt = QStringLiteral("2026-12-01T09:30:00.250Z");
    // Text that can't be read as a time; its activity row stays but shows a dash.
    task.updatedAt = QStringLiteral("yesterday");
    task.status = QStringLiteral("changes_requested");
    Preview preview(f, task);
    QVERIFY(!preview.section("overviewSection"));
    // The tile is expected to read 1 even though both the assignee list and the single assignee
    // were emptied above.
    QCOMPARE(preview.tile("assigneesTile")->value(), QStringLiteral("1"));
    QCOMPARE(preview.tile("prTile")->value(), QStringLiteral("No"));
    QCOMPARE(child<QLabel>(preview.view.get(), QStringLiteral("datesText"))->text(),
             QStringLiteral("No start to 2026-12-24"));
    QCOMPARE(child<QLabel>(preview.view.get(), QStringLiteral("statusChip"))->text(),
             QStringLiteral("Changes Requested"));
    QCOMPARE(child<QLabel>(preview.view.get(), QStringLiteral("columnChip"))->text(),
             QStringLiteral("To Do"));
    // Each activity row is a widget named after its caption, so the value is looked up inside that
    // row and can't be mistaken for another row's.
    const auto activity = [&](const char* row) {
        return child<QLabel>(
                   child<QWidget>(preview.view.get(), QStringLiteral("activity:") + QLatin1String(row)),
                   QStringLiteral("activityValue"))
            ->text();
    };
    // Only the year is compared. The first of December falls in 2026 in every time zone, so the
    // check doesn't depend on where the test runs.
    QVERIFY(activity("Created").contains(QStringLiteral("2026")));
    QCOMPARE(activity("Updated"), QStringLiteral("—"));
    QCOMPARE(activity("Opened by"), QStringLiteral("Ada"));
    QVERIFY(preview.section("labelsSection"));

    task.labelObjects = QList<TaskLabel>{};
    task.description = QStringLiteral("**Hello**");
    // The start date was already cleared, so the task now has neither date and the whole section
    // goes, instead of reading "No start" as before.
    task.endDate.reset();
    task.createdBy.reset();
    preview.view->setTask(task);
    QVERIFY(preview.section("overviewSection"));
    QVERIFY(!preview.section("labelsSection"));
    QVERIFY(!preview.section("datesSection"));
    QVERIFY(!preview.view->findChild<QWidget*>(QStringLiteral("activity:Opened by")));

    // Two statuses written alike ("in progress", "in_progress") read the
    // same but are coloured apart: the chip follows the newer copy's colour.
    const auto status = [&] { return child<Chip>(preview.view.get(), QStringLiteral("statusChip")); };
    task.status = QStringLiteral("in progress");
    preview.view->setTask(task);
    // The expected colour is worked out from the status exactly as written and from the chip's own
    // palette, so the check holds in a light or a dark theme.
    QCOMPARE(status()->color(), Theme::status(QStringLiteral("in progress"), status()->palette()));
    // The caption doesn't change between the two spellings, so an update that compared only the
    // shown text would leave the old colour in place.
    task.status = QStringLiteral("in_progress");
    preview.view->setTask(task);
    QCOMPARE(status()->text(), QStringLiteral("In Progress"));
    QCOMPARE(status()->color(), Theme::status(QStringLiteral("in_progress"), status()->palette()));
}

void TestTaskPreviewView::linkedRequestOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("github") << "https://github.com/o/r/pull/9" << true;
    QTest::newRow("file") << "file:///home/ada/.ssh/id_rsa" << false;
    QTest::newRow("app link") << "zelvane://join?token=abc" << false;
}

// In every row the tile says "Yes" and the address is shown as text; only the button that opens it
// depends on the scheme.
void TestTaskPreviewView::linkedRequestOpensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    TaskPanelFixture f;
    QList<QUrl> opened;
    // Records the addresses instead of starting a browser. The opener replaced here is kept so
    // that it can be put back at the end.
    const auto previous = Browser::setOpener([&](const QUrl& url) { opened << url; });
    Task task = f.task();
    task.prUrl = address;
    Preview preview(f, task);
    QCOMPARE(preview.tile("prTile")->value(), QStringLiteral("Yes"));
    // (Shown with invisible places to break in its long runs.)
    QCOMPARE(child<QLabel>(preview.view.get(), QStringLiteral("prAddress"))->text().remove(QChar(0x200B)),
             address);
    // Uses findChild because a missing button is the expected result for two of the rows.
    auto* open = preview.view->findChild<QAbstractButton*>(QStringLiteral("openPullRequest"));
    QCOMPARE(bool(open), opens);
    if (open) {
        open->click();
        QCOMPARE(opened, (QList<QUrl>{QUrl(address)}));
    }
    // The recording opener refers to the local list above, so it must not stay installed once this
    // function returns.
    Browser::setOpener(previous);
}

void TestTaskPreviewView::buttonsRequestThePanels()
{
    TaskPanelFixture f;
    Preview preview(f, f.task());
    child<QAbstractButton>(preview.view.get(), QStringLiteral("editTask"))->click();
    // The button opens nothing itself: it leaves a request with the navigator, carrying the task
    // and the store it came from.
    QVERIFY(f.app->navigator().editTask());
    QCOMPARE(f.app->navigator().editTask()->task.id, f.taskId);
    QCOMPARE(f.app->navigator().editTask()->store.data(), f.store.get());
    child<QAbstractButton>(preview.view.get(), QStringLiteral("openFullTask"))->click();
    QVERIFY(f.app->navigator().fullTask());
    QCOMPARE(f.app->navigator().fullTask()->boardName, QStringLiteral("Roadmap"));
    // Plays the part of the full task panel after a deletion. The callback has to reach the
    // preview's own close callback, so the count goes to 1 here and to 2 with the close button.
    f.app->navigator().fullTask()->onDeleted();
    QCOMPARE(preview.closes, 1);
    child<QAbstractButton>(preview.view.get(), QStringLiteral("closePreview"))->click();
    QCOMPARE(preview.closes, 2);
}

void TestTaskPreviewView::ownerRule_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("listedOwner");
    QTest::addColumn<bool>("mayAssign");
    QTest::newRow("no user") << "none" << false << false;
    QTest::newRow("owner by role") << "ada" << false << true;
    // Bob appears in two rows that differ only in whether the board names him as its owner, which
    // alone decides whether he may assign.
    QTest::newRow("listed owner") << "bob" << true << true;
    QTest::newRow("member") << "bob" << false << false;
}

void TestTaskPreviewView::ownerRule()
{
    QFETCH(QString, who);
    QFETCH(bool, listedOwner);
    QFETCH(bool, mayAssign);
    TaskPanelFixture f;
    // Turns the row's name into a user id; "none" leaves the app without a user.
    f.app->setUserId(who == u"none" ? std::nullopt
                                    : std::optional<QString>(who == u"ada" ? f.userId : f.bob));
    Board board;
    board.id = f.boardId;
    board.name = QStringLiteral("Roadmap");
    // In Ada's row the board names someone else, so her right to assign can't come from this
    // field.
    board.ownerUserId = listedOwner ? f.bob : QStringLiteral("someone-else");
    f.app->setBoards({board});
    Preview preview(f, f.task());
    // The rule is checked in three places that have to agree: the question itself, a click on the
    // preview's tile and the card's picker, which returns null when refused.
    QCOMPARE(CardReviewerPicker::canAssign(*f.app, *f.store), mayAssign);
    QTest::mouseClick(preview.tile("reviewersTile"), Qt::LeftButton);
    // No popover and a hidden one both count as not opened.
    QCOMPARE(bool(preview.popover() && preview.popover()->isVisible()), mayAssign);
    QCOMPARE(
        bool(CardReviewerPicker::open(*f.app, *f.store, f.task(), preview.view.get(), QRect(0, 0, 50, 20))),
        mayAssign);
}

void TestTaskPreviewView::previewSavesEachClickAndShowsTheRefusal()
{
    TaskPanelFixture f;
    Preview preview(f, f.task());
    QCOMPARE(preview.tile("reviewersTile")->value(), QStringLiteral("None"));
    QTest::mouseClick(preview.tile("reviewersTile"), Qt::LeftButton);
    QVERIFY(preview.popover()->isVisible());
    clickRow(preview.popover(), f.carol);
    QVERIFY(TaskPanelFixture::waitFor([&] { return preview.tile("reviewersTile")->value() == u"1"; }));
    // The whole body is compared, so the save may send the id and the reviewers and no other field
    // of the task.
    QCOMPARE(f.patches().last(), (QJsonObject{{QStringLiteral("id"), f.taskId},
                                              {QStringLiteral("reviewers"), QJsonArray{f.carol}}}));
    QVERIFY(preview.popover()->isVisible());

    // A service that answers without the reviewers refuses the save.
    f.fake.echoReviewers = false;
    // The rows are disabled while a save runs, and a click on them then would be lost.
    QVERIFY(TaskPanelFixture::waitFor([&] { return rows(preview.popover())->isEnabled(); }));
    clickRow(preview.popover(), f.bob);
    // The wait both finds the box and stores it here, so the lines below use the one that ended
    // the wait.
    QMessageBox* box = nullptr;
    QVERIFY(
        TaskPanelFixture::waitFor([&] { return (box = TaskPanelFixture::messageBox(preview.view.get())); }));
    QCOMPARE(box->text(), QStringLiteral("Could not save reviewers"));
    QCOMPARE(
        box->informativeText(),
        QStringLiteral("The server did not save the reviewers. Reviewer support needs to be deployed on the "
                       "website before this app can save selections."));
    // After the refusal the tile still counts Carol alone, Bob's row is no longer chosen and the
    // rows take clicks again, so the user can retry without reopening the popover.
    QCOMPARE(preview.tile("reviewersTile")->value(), QStringLiteral("1"));
    QVERIFY(rows(preview.popover())->isEnabled());
    QVERIFY(!rows(preview.popover())->isChosen(f.bob));
    box->close();
}

void TestTaskPreviewView::savesOfOneTaskRunOneAfterAnother()
{
    TaskPanelFixture f;
    // Holds the service's answer to the first save until the gate opens, which keeps that save
    // under way while the second is asked for.
    auto gate = f.hold("PATCH", QStringLiteral("/api/brevant/tasks"));
    Preview preview(f, f.task());
    QTest::mouseClick(preview.tile("reviewersTile"), Qt::LeftButton);
    clickRow(preview.popover(), f.carol);
    // One click is enough to lock the preview's own rows, so the second save has to come from
    // another picker.
    QVERIFY(!rows(preview.popover())->isEnabled());
    // The card's picker of the same task asks meanwhile.
    CardReviewerPicker* card =
        CardReviewerPicker::open(*f.app, *f.store, f.task(), preview.view.get(), QRect(0, 0, 80, 20));
    QVERIFY(card);
    clickRow(card->popover(), f.bob);
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.patches().size() == 1; }));
    // A request sent after the clicks gives a second PATCH time to show up; the count must still
    // be 1 while the first is held.
    sendMarker(*f.client);
    QCOMPARE(f.patches().size(), 1);
    gate->open();
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.task().reviewerIds().size() == 2; }));
    // The second list is built on the result of the first save. Made from the task as it was when
    // the card's picker opened, it would hold Bob alone and drop Carol.
    QCOMPARE(patchedReviewers(f), (QStringList{f.carol, f.carol + u',' + f.bob}));
    QCOMPARE(CardReviewerPicker::title(*f.store, f.task()), QStringLiteral("2 reviewers"));
}

void TestTaskPreviewView::cardPickerClosesOnFailure()
{
    TaskPanelFixture f;
    // Every PATCH is refused with a message of the service's own, which the box has to pass on in
    // its informative text.
    f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                   ScriptedReply::json(R"({"message":"Reviewers are locked"})", 423));
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    QCOMPARE(CardReviewerPicker::title(*f.store, f.task()), QStringLiteral("Assign reviewer"));
    CardReviewerPicker* card =
        CardReviewerPicker::open(*f.app, *f.store, f.task(), &anchor, QRect(0, 0, 80, 20));
    // A guarded pointer, because closing the picker may delete the popover; the check below
    // accepts either a deleted or a hidden one.
    QPointer<ReviewerPopover> popover = card->popover();
    clickRow(popover, f.bob);
    QMessageBox* box = nullptr;
    QVERIFY(TaskPanelFixture::waitFor([&] { return (box = TaskPanelFixture::messageBox(&anchor)); }));
    QCOMPARE(box->informativeText(), QStringLiteral("Reviewers are locked"));
    QVERIFY(!popover || !popover->isVisible());
    // The store never took over the refused choice, so there is nothing left to undo.
    QCOMPARE(f.task().reviewerIds(), QStringList{});
    box->close();
}

// The task's reviewer list changed on the service since the store's copy:
// a teammate added one, or a reviewer left the board (the service refuses
// every list that still names them). A click in the preview or on the card
// saves onto the service's list, without those who left, and says so.
void TestTaskPreviewView::quickAssignKeepsTeammatesAndDropsThoseWhoLeft_data()
{
    QTest::addColumn<bool>("onCard");
    QTest::addColumn<bool>("carolLeaves"); // else a teammate adds Carol
    QTest::newRow("preview, a reviewer left") << false << true;
    QTest::newRow("card, a reviewer left") << true << true;
    QTest::newRow("preview, a teammate adds one") << false << false;
    QTest::newRow("card, a teammate adds one") << true << false;
}

void TestTaskPreviewView::quickAssignKeepsTeammatesAndDropsThoseWhoLeft()
{
    QFETCH(bool, onCard);
    QFETCH(bool, carolLeaves);
    TaskPanelFixture f;
    const QString left = QStringLiteral("Someone who is no longer a member of this board was left out.");
    if (carolLeaves) {
        // Two loads in this order: the first gives the store a task reviewed by Carol, the second
        // shows it a board without her. The task on the service keeps naming her.
        f.fake.state.task(f.taskId)->reviewers = {f.carol};
        f.load();
        f.fake.state.board(f.boardId)->members.removeIf(
            [&](const FakeMember& m) { return m.userId == f.carol; });
        f.load();
    } else {
        // Deliberately not followed by a load: the store's copy still has no reviewers, so the
        // save has to find Carol on the service.
        f.fake.state.task(f.taskId)->reviewers = {f.carol};
    }
    // Built only now, so that it starts from the store's copy as the chosen case left it.
    Preview preview(f, f.task());
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    ReviewerPopover* popover = nullptr;
    if (onCard) {
        popover =
            CardReviewerPicker::open(*f.app, *f.store, f.task(), &anchor, QRect(0, 0, 80, 20))->popover();
    } else {
        QTest::mouseClick(preview.tile("reviewersTile"), Qt::LeftButton);
        popover = preview.popover();
    }
    clickRow(popover, f.bob);
    // When the wait fails, the text of an error box on the anchor, if there is one, becomes the
    // failure message.
    QVERIFY2(TaskPanelFixture::waitFor([&] { return f.task().reviewerIds().contains(f.bob); }),
             qPrintable(TaskPanelFixture::messageBox(&anchor)
                            ? TaskPanelFixture::messageBox(&anchor)->informativeText()
                            : QString()));
    // The save has ended once its rows take clicks again.
    QVERIFY(TaskPanelFixture::waitFor([&] { return rows(popover)->isEnabled(); }));
    // With Carol gone, a click on Bob leaves only Bob. With Carol added by a teammate, the same
    // click gives Carol and then Bob, though the store had not seen her.
    const QStringList expected = carolLeaves ? QStringList{f.bob} : QStringList{f.carol, f.bob};
    QCOMPARE(f.fake.state.task(f.taskId)->reviewers, expected);
    QCOMPARE(f.task().reviewerIds(), expected);
    if (onCard) {
        // The card reports through the store's error, while the preview has a note of its own,
        // which is present in both cases and visible only when somebody was left out.
        QCOMPARE(f.store->error().value_or(QString()), carolLeaves ? left : QString());
    } else {
        auto* note = child<QLabel>(preview.view.get(), QStringLiteral("leftBoardNote"));
        QCOMPARE(note->isVisible(), carolLeaves);
        if (carolLeaves)
            QCOMPARE(note->text(), left);
    }
}

void TestTaskPreviewView::reviewerRowsStayAcrossReloads()
{
    TaskPanelFixture f;
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    CardReviewerPicker* card =
        CardReviewerPicker::open(*f.app, *f.store, f.task(), &anchor, QRect(0, 0, 80, 20));
    ReviewerPopover* popover = card->popover();
    // Guarded, so a popover that rebuilt its list on reload would show up as a null pointer here.
    QPointer<ChoiceList> list = rows(popover);
    // Asks for Bob's row each time instead of remembering its number, since a reload may move it.
    const auto atBob = [&] { return list->currentIndex().row() == list->rowOf(f.bob); };
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->model()->index(list->rowOf(f.bob), 0));
    // Asks the popover which of its children holds the focus, which works even when its window
    // isn't the active one.
    QCOMPARE(popover->focusWidget(), list.data());

    // A teammate changes another task: the rows stay, the keyboard's row
    // with them.
    f.fake.addTask(f.boardId, f.doing, QStringLiteral("Someone else's task"));
    f.load();
    QVERIFY(list && atBob());
    QCOMPARE(popover->focusWidget(), list.data());

    // This task's reviewers change elsewhere: the same row shows it.
    for (FakeTask& task : f.fake.state.tasks)
        if (task.id == f.taskId)
            task.reviewers = {f.bob};
    f.load();
    QVERIFY(list->isChosen(f.bob));
    QVERIFY(atBob());
    QCOMPARE(popover->focusWidget(), list.data());

    // Space on the keyboard's row saves; the rows wait meanwhile and the
    // keyboard is back on the same row when they return.
    QTest::keyClick(list, Qt::Key_Space);
    // Bob was chosen, so Space takes him off and the saved list becomes empty. The wait also
    // covers the rows, because the focus is only worth checking once they are enabled again.
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.task().reviewerIds().isEmpty() && list->isEnabled(); }));
    QVERIFY(!list->isChosen(f.bob));
    QVERIFY(atBob());
    QCOMPARE(popover->focusWidget(), list.data());

    // A new member gets a row of their own.
    const QString dana = f.fake.addUser(QStringLiteral("Dana"), QStringLiteral("dana@example.org"));
    f.fake.addMember(f.boardId, dana);
    f.load();
    // rowOf gives the row's index, so 0 or more means that Dana is now listed.
    QVERIFY(list->rowOf(dana) >= 0);
    QVERIFY(!list->isChosen(f.bob));
    popover->close();
}

void TestTaskPreviewView::memberNamesWithAmpersandsStayPlain()
{
    TaskPanelFixture f;
    // Qt widgets commonly read "&D" in a caption as a shortcut on Alt+D and hide the ampersand, so
    // this name would show both mistakes.
    const QString rd = f.fake.addUser(QStringLiteral("R&D"), QStringLiteral("rd@example.org"));
    f.fake.addMember(f.boardId, rd);
    f.load();
    // Alt+D must not press the row: nothing is saved.
    const auto check = [&](ReviewerPopover* popover) {
        ChoiceList* list = rows(popover);
        // The row number serves as the accessible child's index, so this reads the name announced
        // for that member's own row.
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->child(list->rowOf(rd))->text(QAccessible::Name),
                 QStringLiteral("R&D"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(noButtonDown(popover));
        // Gives a save started by the key time to be recorded before the list of patches is
        // expected to be empty.
        sendMarker(*f.client);
        QVERIFY(f.patches().isEmpty());
        QVERIFY(choiceTexts(list).contains(QStringLiteral("R&D")));
        popover->close();
    };
    Preview preview(f, f.task());
    QTest::mouseClick(preview.tile("reviewersTile"), Qt::LeftButton);
    check(preview.popover());
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    // Runs the same check on the card's picker. It can again expect no patches at all, because the
    // first round saved nothing.
    check(CardReviewerPicker::open(*f.app, *f.store, f.task(), &anchor, QRect(0, 0, 80, 20))->popover());
}

void TestTaskPreviewView::readsOutToScreenReaders()
{
    TaskPanelFixture f;
    Task task = f.task();
    // One done and one open item, which the tile's name below reads as 1/2.
    task.checklist = QList<ChecklistItem>{item(true), item(false)};
    Preview preview(f, task);
    const auto face = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); };
    QCOMPARE(face(preview.view.get())->text(QAccessible::Name), QStringLiteral("Task preview"));
    // The signals are Tab stops that read as texts; the reviewers tile is a button.
    for (const char* name : {"assigneesTile", "labelsTile", "checklistTile", "prTile"}) {
        // The tile's name is the failure message, so a failing pass of the loop can be told from
        // the others.
        QVERIFY2(preview.tile(name)->focusPolicy() & Qt::TabFocus, name);
        QCOMPARE(face(preview.tile(name))->role(), QAccessible::StaticText);
    }
    QCOMPARE(face(preview.tile("checklistTile"))->text(QAccessible::Name), QStringLiteral("Checklist: 1/2"));
    QCOMPARE(face(preview.tile("reviewersTile"))->role(), QAccessible::Button);
    QCOMPARE(face(child<QWidget>(preview.view.get(), QStringLiteral("checklistProgressBar")))
                 ->text(QAccessible::Name),
             QStringLiteral("Checklist progress"));
    // The title and each section's title are headings.
    QCOMPARE(face(child<QWidget>(preview.view.get(), QStringLiteral("previewTitle")))->role(),
             QAccessible::Heading);
    // Searched inside the signals section, because the title's object name is not tied to one
    // section.
    QWidget* signalTitle = child<QWidget>(preview.section("signalsSection"), QStringLiteral("sectionTitle"));
    QCOMPARE(face(signalTitle)->role(), QAccessible::Heading);
    QCOMPARE(face(signalTitle)->text(QAccessible::Name), QStringLiteral("Task signals"));
}

} // namespace tst_TaskPreviewView

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
ZELVANE_TEST_MAIN(tst_TaskPreviewView::TestTaskPreviewView)
#include "tst_TaskPreviewView.moc"
