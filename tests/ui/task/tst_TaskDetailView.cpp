/*
 * Opens a TaskDetailView on a task of the fixture's fake service, edits it through its widgets,
 * and checks which update body is sent and what the panel then shows. Panel is the harness that
 * finds the fields, counts the calls to close and reads back the last update. A typical test
 * prepares the fake's state, calls f.load() to bring it into the store, opens a Panel, edits,
 * saves and waits for closes to reach 1 before it looks at the body. A change to the fake's state
 * without a load is a teammate's change that the panel has not seen; a load while the panel is
 * open lets it see the change.
 */
#include "ChoiceRows.h"
#include "DarkPalette.h"
#include "QuietWaits.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "ui/kit/LongTextEdit.h"
#include "ui/task/TaskDetailView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace zelvane;

namespace tst_TaskDetailView {

namespace {

// Holds the fixture by reference, so the fixture must outlive it. The close callback captures
// this, so a Panel must also stay where it was built and not be moved.
struct Panel {
    TaskPanelFixture& f;
    // Raised by the view's close callback, which does not destroy the view. Tests can therefore
    // still read the widgets after a close, and a second close would show as 2.
    int closes = 0;
    std::unique_ptr<TaskDetailView> view;

    // Without a task of its own the panel takes the fixture's task as it is at this moment, so
    // state written to the fake must be loaded first.
    explicit Panel(TaskPanelFixture& fixture, std::optional<Task> task = std::nullopt) : f(fixture)
    {
        view =
            std::make_unique<TaskDetailView>(*f.app, *f.store, task.value_or(f.task()), [this] { ++closes; });
        view->resize(900, 700);
        view->show();
        // Later checks ask for visibility and send mouse clicks, which need a window that is
        // really shown.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    QWidget* find(const QString& name) const { return child<QWidget>(view.get(), name); }
    QPlainTextEdit* title() const { return child<QPlainTextEdit>(view.get(), QStringLiteral("titleField")); }
    QLineEdit* prUrl() const { return child<QLineEdit>(view.get(), QStringLiteral("pullRequestUrl")); }
    QAbstractButton* save() const { return child<QAbstractButton>(view.get(), QStringLiteral("saveButton")); }
    ChoiceList* list(const char* card) const
    {
        // The list is found by its type, as the first ChoiceList anywhere below the card.
        return find(QString::fromLatin1(card))->findChild<ChoiceList*>();
    }
    // Clicks the row of a member or label in the card's list.
    void choose(const char* card, const QString& id) const { QVERIFY(clickChoice(list(card), id)); }
    // Replaces the whole text in one step and, as setPlainText() does, drops the undo history.
    // Tests that need real typing send key clicks instead.
    void setTitle(const QString& text) const { title()->setPlainText(text); }
    void clickSave() const { QTest::mouseClick(save(), Qt::LeftButton); }
    // The last update body without its "id".
    QJsonObject sent() const
    {
        // Needs at least one recorded update, as last() must not be called on an empty list;
        // callers first wait for the close. The id is taken out so that the expected objects list
        // nothing but the edited keys.
        QJsonObject body = f.patches().last();
        body.remove(QStringLiteral("id"));
        return body;
    }
};

} // namespace

// A slot ending in _data supplies the rows for the test of the same name, which runs once for each
// row. Every test builds its own TaskPanelFixture, so no service state passes from one test or row
// to the next.
class TestTaskDetailView : public QObject {
    Q_OBJECT

private slots:
    void opensCleanWithTheTaskValues();
    void sendsOnlyTheChangedKeys_data();
    void sendsOnlyTheChangedKeys();
    void blankTitleCannotBeSaved_data();
    void blankTitleCannotBeSaved();
    void teammateChangeIsNeitherDirtyNorReverted();
    void teammatesListChangeSurvivesTheSave_data();
    void teammatesListChangeSurvivesTheSave();
    void choicesATeammateRemovesLeaveTheSave_data();
    void choicesATeammateRemovesLeaveTheSave();
    void failedSaveKeepsEditsAndShowsTheError();
    void saveErrorGoesOnceTheServiceHoldsTheEdits_data();
    void saveErrorGoesOnceTheServiceHoldsTheEdits();
    void fieldsAreReadOnlyWhileSaving();
    void lateCompletionAfterCloseActsOnlyOnTheBoard();
    void cancelAsksOnlyWhenDirty();
    void columnChoicesKeepOnlyTheTasksManagedColumn();
    void reviewersCardFollowsAddressAndReviewers();
    void settingsStandBelowTheEditorWhenNarrow();
    void undoCannotEmptyTheLoadedDescription();
    void megabyteTextsSaveExactlyAsEdited_data();
    void megabyteTextsSaveExactlyAsEdited();
    void namesWithAmpersandsStayPlain();
    void listsSitOnTheCardColour_data();
    void listsSitOnTheCardColour();
    void readsAsADialogWithHeadings();
};

// The task has no status, yet the picker shows Pending for it. That shown default must not be
// taken for an edit, or the panel would open dirty and offer to save a task nobody touched.
void TestTaskDetailView::opensCleanWithTheTaskValues()
{
    TaskPanelFixture f;
    FakeTask bare;
    bare.boardId = f.boardId;
    bare.title = QStringLiteral("Bare");
    bare.status.reset();
    const QString bareId = f.fake.addTask(bare);
    f.load();
    Panel panel(f, f.task(bareId));
    QVERIFY(!panel.view->isDirty());
    QVERIFY(!panel.save()->isEnabled());
    QVERIFY(!panel.find(QStringLiteral("unsavedChanges"))->isVisible());
    QCOMPARE(child<QComboBox>(panel.view.get(), QStringLiteral("statusPicker"))->currentText(),
             QStringLiteral("Pending"));
    QCOMPARE(panel.prUrl()->text(), QString());

    // Typing a change and then typing it back leaves the panel clean.
    panel.setTitle(QStringLiteral("Bare!"));
    QVERIFY(panel.view->isDirty());
    QVERIFY(panel.save()->isEnabled());
    QVERIFY(panel.find(QStringLiteral("unsavedChanges"))->isVisible());
    // Being dirty is a comparison with the loaded values, not a mark left by typing, so going from
    // "Bare!" back to "Bare" also disables saving again.
    panel.setTitle(QStringLiteral("Bare"));
    QVERIFY(!panel.view->isDirty());
    QVERIFY(!panel.save()->isEnabled());
}

// The first column picks a branch of the test and the second is the whole body apart from the id.
// Ids exist only once the fixture has been built, so the assignee, label and column rows give just
// the key, and their branches set the value.
void TestTaskDetailView::sendsOnlyTheChangedKeys_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("lock only") << QStringLiteral("lock") << QJsonObject{{QStringLiteral("isLocked"), true}};
    // The space typed at the end is part of the expected value: the title is sent as it stands in
    // the field, without trimming.
    QTest::newRow("title as typed") << QStringLiteral("title")
                                    << QJsonObject{{QStringLiteral("title"),
                                                    QStringLiteral("Write the release notes ")}};
    QTest::newRow("start date cleared")
        << QStringLiteral("clearStart") << QJsonObject{{QStringLiteral("startDate"), QJsonValue::Null}};
    // Switching the end date on starts it at today, so the expected text is computed from the
    // current date.
    QTest::newRow("end date set") << QStringLiteral("setEnd")
                                  << QJsonObject{{QStringLiteral("endDate"),
                                                  QDate::currentDate().toString(Qt::ISODate)}};
    // An emptied address is sent as an empty string, unlike a cleared date, which is sent as null.
    QTest::newRow("address emptied") << QStringLiteral("clearAddress")
                                     << QJsonObject{{QStringLiteral("prUrl"), QStringLiteral("")}};
    QTest::newRow("status") << QStringLiteral("status")
                            << QJsonObject{{QStringLiteral("status"), QStringLiteral("changes_requested")}};
    QTest::newRow("assignee added") << QStringLiteral("assignee")
                                    << QJsonObject{{QStringLiteral("assignees"), QJsonArray{}}};
    QTest::newRow("label removed, another added")
        << QStringLiteral("labels") << QJsonObject{{QStringLiteral("labels"), QJsonArray{}}};
    QTest::newRow("column") << QStringLiteral("column")
                            << QJsonObject{{QStringLiteral("columnId"), QString()}};
}

// Bodies are compared whole, so a key sent without having been edited fails the row just as a
// missing one does.
void TestTaskDetailView::sendsOnlyTheChangedKeys()
{
    QFETCH(QString, edit);
    QFETCH(QJsonObject, expected);
    TaskPanelFixture f;
    // Gives the clearAddress branch something to empty. In the other rows the address must stay
    // out of the body although the task has one.
    f.fake.state.task(f.taskId)->prUrl = QStringLiteral("https://github.com/o/r/pull/1");
    f.load();
    Panel panel(f);
    if (edit == u"lock") {
        QTest::mouseClick(panel.find(QStringLiteral("lockToggle")), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (edit == u"title") {
        panel.title()->moveCursor(QTextCursor::End);
        QTest::keyClicks(panel.title(), QStringLiteral(" "));
    } else if (edit == u"clearStart") {
        QTest::mouseClick(
            child<QWidget>(panel.find(QStringLiteral("startDate")), QStringLiteral("dateToggle")),
            Qt::LeftButton, {}, QPoint(5, 5));
    } else if (edit == u"setEnd") {
        QTest::mouseClick(child<QWidget>(panel.find(QStringLiteral("endDate")), QStringLiteral("dateToggle")),
                          Qt::LeftButton, {}, QPoint(5, 5));
    } else if (edit == u"clearAddress") {
        panel.prUrl()->selectAll();
        QTest::keyClick(panel.prUrl(), Qt::Key_Backspace);
    } else if (edit == u"status") {
        auto* status = child<QComboBox>(panel.view.get(), QStringLiteral("statusPicker"));
        const int index = status->findText(QStringLiteral("Changes Requested"));
        status->setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit status->activated(index);
    } else if (edit == u"assignee") {
        panel.choose("assigneesCard", f.carol);
        // The task already has bob, and the body holds the complete list, not just the addition.
        // The ids are expected in ascending order, whichever of the two the fixture gave the
        // smaller one.
        expected[QStringLiteral("assignees")] = QJsonArray::fromStringList(
            f.bob < f.carol ? QStringList{f.bob, f.carol} : QStringList{f.carol, f.bob});
    } else if (edit == u"labels") {
        // The first click unticks the label the task has and the second ticks a new one, so [bug]
        // becomes [feature] and the body carries that final list.
        panel.choose("labelsCard", f.bug);
        panel.choose("labelsCard", f.feature);
        expected[QStringLiteral("labels")] = QJsonArray{f.feature};
    } else if (edit == u"column") {
        auto* column = child<QComboBox>(panel.view.get(), QStringLiteral("columnPicker"));
        const int index = column->findData(f.doing);
        column->setCurrentIndex(index);
        emit column->activated(index);
        expected[QStringLiteral("columnId")] = f.doing;
    }
    QVERIFY(panel.view->isDirty());
    panel.clickSave();
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    QCOMPARE(f.patches().size(), 1);
    QCOMPARE(panel.sent(), expected);
    QCOMPARE(f.patches().last().value(QStringLiteral("id")).toString(), f.taskId);
}

void TestTaskDetailView::blankTitleCannotBeSaved_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("spaces") << "   ";
    QTest::newRow("line break") << "\n";
    QTest::newRow("tabs and breaks") << "\t \n \t";
}

// A title of nothing but white space is an edit, so the panel is dirty, but it cannot be saved.
// The keyboard shortcut is tried as well because it is a second way to save besides the disabled
// button.
void TestTaskDetailView::blankTitleCannotBeSaved()
{
    QFETCH(QString, title);
    TaskPanelFixture f;
    Panel panel(f);
    panel.setTitle(title);
    QVERIFY(panel.view->isDirty());
    QVERIFY(!panel.save()->isEnabled());
    QTest::keySequence(panel.title(), QKeySequence::Save);
    // Gives an update sent by mistake the time to arrive; without it the empty list could merely
    // mean that the check came too early.
    sendMarker(*f.client);
    QVERIFY(f.patches().isEmpty());
    // Spaces around a real word are no obstacle, only a title without any visible character is.
    panel.setTitle(QStringLiteral("  Real  "));
    QVERIFY(panel.save()->isEnabled());
}

// The panel is open while the store takes in the teammate's description and lock. The user touched
// neither, so the panel stays clean and the save carries the title alone. Sending the values from
// the time of opening as well would write the teammate's change back.
void TestTaskDetailView::teammateChangeIsNeitherDirtyNorReverted()
{
    TaskPanelFixture f;
    Panel panel(f);
    // A teammate changes the description and the lock; the board reloads.
    f.fake.state.task(f.taskId)->description = QStringLiteral("Teammate's words");
    f.fake.state.task(f.taskId)->isLocked = true;
    f.load();
    QVERIFY(!panel.view->isDirty());

    panel.setTitle(QStringLiteral("Mine"));
    QTest::keySequence(panel.title(), QKeySequence::Save);
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    QCOMPARE(panel.sent(), (QJsonObject{{QStringLiteral("title"), QStringLiteral("Mine")}}));
    QCOMPARE(f.fake.state.task(f.taskId)->description, QStringLiteral("Teammate's words"));
    QVERIFY(f.fake.state.task(f.taskId)->isLocked);
}

// A teammate adds to the task's labels or people after the panel opened,
// and no reload shows it before the user saves: the save keeps the
// teammate's id beside the user's own change.
void TestTaskDetailView::teammatesListChangeSurvivesTheSave_data()
{
    QTest::addColumn<QString>("list");   // the task's list on the service
    QTest::addColumn<QString>("card");   // the panel's card the user ticks in; none: title only
    QTest::addColumn<QString>("theirs"); // what the teammate adds, by row name
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QStringList>("expected");
    // The service's list goes from [bug] to [bug, feature] by the teammate's hand. Taking off bug
    // must then leave [feature], although the panel never learned of that entry.
    QTest::newRow("labels, the user unticks the task's") << "labels"
                                                         << "labelsCard"
                                                         << "feature"
                                                         << "bug" << QStringList{QStringLiteral("feature")};
    QTest::newRow("labels, the user edits the title only")
        << "labels"
        << ""
        << "feature"
        << "" << QStringList{QStringLiteral("bug"), QStringLiteral("feature")};
    QTest::newRow("assignees, the user unticks the task's") << "assignees"
                                                            << "assigneesCard"
                                                            << "carol"
                                                            << "bob" << QStringList{QStringLiteral("carol")};
}

void TestTaskDetailView::teammatesListChangeSurvivesTheSave()
{
    QFETCH(QString, list);
    QFETCH(QString, card);
    QFETCH(QString, theirs);
    QFETCH(QString, mine);
    TaskPanelFixture f;
    const QHash<QString, QString> ids{{QStringLiteral("bug"), f.bug},
                                      {QStringLiteral("feature"), f.feature},
                                      {QStringLiteral("bob"), f.bob},
                                      {QStringLiteral("carol"), f.carol}};
    QFETCH(QStringList, expected);
    Panel panel(f);
    // Looks the task up again at each call and returns the fake's own list, so the same helper
    // adds the teammate's id before the save and reads the outcome after it.
    const auto held = [&]() -> QStringList& {
        FakeTask& onService = *f.fake.state.task(f.taskId);
        return list == u"labels" ? onService.labels : onService.assignees;
    };
    held().append(ids.value(theirs));
    // The user takes the task's one entry off (bug, bob).
    if (!card.isEmpty())
        panel.choose(qPrintable(card), ids.value(mine));
    panel.setTitle(QStringLiteral("Edited"));
    panel.clickSave();
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    for (QString& name : expected)
        name = ids.value(name);
    // The outcome is read from the service's state and not from the request body, so this test
    // does not fix how the two changes are brought together.
    QCOMPARE(held(), expected);
    QCOMPARE(f.fake.state.task(f.taskId)->title, QStringLiteral("Edited"));
}

// A teammate deletes a label or removes a member while the panel is open:
// at the reload it leaves the panel's choices with a line saying so, and the
// save (which the service would refuse for the unknown id) goes through
// with the rest of the edit. The same when the task itself held it.
void TestTaskDetailView::choicesATeammateRemovesLeaveTheSave_data()
{
    QTest::addColumn<QString>("list");   // "labelsCard", "assigneesCard" or "reviewersCard"
    QTest::addColumn<QString>("ticked"); // ticked in the panel before the removal: "bug", "bob", …
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QJsonObject>("sent");
    // Ticking feature makes the list [bug, feature]. When feature is deleted, [bug] is left, which
    // is what the task had, so the body has no labels key at all.
    QTest::newRow("label ticked here") << "labelsCard"
                                       << "feature"
                                       << "feature"
                                       << "The label \"Feature\" was deleted by a teammate."
                                       << QJsonObject{{QStringLiteral("title"), QStringLiteral("Edited")}};
    // Here the deleted label is the task's own: [bug, feature] shrinks to [feature]. That still
    // differs from the task, which has lost bug, so the list is sent.
    QTest::newRow("label on the task, another ticked")
        << "labelsCard"
        << "feature"
        << "bug"
        << "The label \"Bug\" was deleted by a teammate."
        << QJsonObject{{QStringLiteral("title"), QStringLiteral("Edited")},
                       {QStringLiteral("labels"), QJsonArray{QStringLiteral("feature")}}};
    QTest::newRow("assignee ticked here") << "assigneesCard"
                                          << "carol"
                                          << "carol"
                                          << "\"Carol\" is no longer a member of this board."
                                          << QJsonObject{{QStringLiteral("title"), QStringLiteral("Edited")}};
    QTest::newRow("assignee on the task, another ticked")
        << "assigneesCard"
        << "carol"
        << "bob"
        << "\"Bob\" is no longer a member of this board."
        << QJsonObject{{QStringLiteral("title"), QStringLiteral("Edited")},
                       {QStringLiteral("assignees"), QJsonArray{QStringLiteral("carol")}}};
    // The task has no other reviewer, so losing carol empties the list again and the key stays out
    // of the body.
    QTest::newRow("reviewer ticked here") << "reviewersCard"
                                          << "carol"
                                          << "carol"
                                          << "\"Carol\" is no longer a member of this board."
                                          << QJsonObject{{QStringLiteral("title"), QStringLiteral("Edited")}};
}

void TestTaskDetailView::choicesATeammateRemovesLeaveTheSave()
{
    QFETCH(QString, list);
    QFETCH(QString, ticked);
    QFETCH(QString, removed);
    QFETCH(QString, line);
    QFETCH(QJsonObject, sent);
    TaskPanelFixture f;
    const QHash<QString, QString> ids{{QStringLiteral("bug"), f.bug},
                                      {QStringLiteral("feature"), f.feature},
                                      {QStringLiteral("bob"), f.bob},
                                      {QStringLiteral("carol"), f.carol}};
    // The expected body names the fixture's ids by their row names.
    for (auto it = sent.begin(); it != sent.end(); ++it)
        if (it->isArray())
            *it = QJsonArray{ids.value(it->toArray().first().toString())};
    Panel panel(f);
    // The reviewers card is hidden without an address or a reviewer, so an address is typed first
    // to reach its list.
    if (list == u"reviewersCard")
        QTest::keyClicks(panel.prUrl(), QStringLiteral("https://github.com/o/r/pull/2"));
    auto* choices = panel.find(list)->findChild<ChoiceList*>();
    QVERIFY(clickChoice(choices, ids.value(ticked)));
    panel.setTitle(QStringLiteral("Edited"));
    if (list == u"reviewersCard") {
        // The address goes again: only the reviewer keeps the card shown.
        panel.prUrl()->selectAll();
        QTest::keyClick(panel.prUrl(), Qt::Key_Backspace);
    }
    // The note may not exist yet, so the lookup may give null, and the next check takes a missing
    // note and a hidden one alike as nothing told.
    auto* note = panel.view->findChild<QLabel*>(QStringLiteral("leftBoardNote"));
    f.load(); // a reload that changes nothing takes nothing away
    QVERIFY(!note || !note->isVisible());

    const QString gone = ids.value(removed);
    if (list == u"labelsCard") {
        // As the service deletes a label: from its tasks too.
        for (FakeTask& t : f.fake.state.tasks)
            t.labels.removeAll(gone);
        f.fake.state.labels.removeIf([&](const FakeLabel& l) { return l.id == gone; });
    } else {
        f.fake.state.board(f.boardId)->members.removeIf(
            [&](const FakeMember& m) { return m.userId == gone; });
    }
    f.load();
    // rowOf() is negative for an id that has no row, so this waits until the removed entry has
    // left the list.
    QTRY_VERIFY(choices->rowOf(gone) < 0);
    // Read while the panel is still open, but checked only after the body. That check also guards
    // the comparison of the text, which needs the note to exist.
    const bool told = note && note->isVisible();
    // The rows the board still has stay in their list, to be ticked.
    const QString other = ids.value(QHash<QString, QString>{
        {QStringLiteral("bug"), QStringLiteral("feature")},
        {QStringLiteral("feature"), QStringLiteral("bug")},
        {QStringLiteral("bob"), QStringLiteral("carol")},
        {QStringLiteral("carol"),
         QStringLiteral("bob")}}.value(removed));
    // Only labels and members are told apart here, so the reviewer row also looks for the
    // remaining member in the assignee list.
    const bool labels = list == u"labelsCard";
    auto* rows = child<ChoiceList>(panel.view.get(),
                                   labels ? QStringLiteral("labelList") : QStringLiteral("assigneeList"));
    // Being visible is not enough, as a list squeezed to no height would pass. It must be at least
    // as tall as one row without the gap that rowHeight() includes.
    QTRY_VERIFY(rows->rowOf(other) >= 0 && rows->isVisible() &&
                rows->height() >= rows->rowHeight() - rows->rowGap());

    panel.clickSave();
    // If the panel does not close in time, its own error text becomes the failure message, which
    // tells why the save was refused.
    QVERIFY2(
        TaskPanelFixture::waitFor([&] { return panel.closes == 1; }),
        qPrintable(
            child<QLabel>(panel.find(QStringLiteral("saveError")), QStringLiteral("errorText"))->text()));
    QCOMPARE(panel.sent(), sent);
    QVERIFY(told);
    QCOMPARE(note->text(), line);
}

// After the refusal everything needed for another try must be back: the typed title, the enabled
// button and the mark for unsaved changes. The second save sends the same change again, so a
// failed save must not make the edit count as the task's loaded value.
void TestTaskDetailView::failedSaveKeepsEditsAndShowsTheError()
{
    TaskPanelFixture f;
    f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                   ScriptedReply::json(R"({"message":"Title is too long"})", 422));
    Panel panel(f);
    panel.setTitle(QStringLiteral("Edited"));
    panel.clickSave();
    auto* error = panel.find(QStringLiteral("saveError"));
    QVERIFY(TaskPanelFixture::waitFor([&] { return error->isVisible(); }));
    QCOMPARE(child<QLabel>(error, QStringLiteral("errorText"))->text(), QStringLiteral("Title is too long"));
    QCOMPARE(panel.closes, 0);
    QCOMPARE(panel.title()->toPlainText(), QStringLiteral("Edited"));
    QVERIFY(panel.save()->isEnabled());
    QVERIFY(panel.find(QStringLiteral("unsavedChanges"))->isVisible());

    // The next save clears the line as it starts, and sends the change again.
    f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                   [&f](const RecordedRequest& r) { return f.fake.handle(r); });
    panel.clickSave();
    QVERIFY(!error->isVisible());
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
    QCOMPARE(panel.sent(), (QJsonObject{{QStringLiteral("title"), QStringLiteral("Edited")}}));
}

// A save whose reply was lost after the service saved it: the error shows,
// and goes with the first reload that shows the service holding the edits.
// A refused save's error stays, as the service holds something else.
void TestTaskDetailView::saveErrorGoesOnceTheServiceHoldsTheEdits_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("error");
    QTest::newRow("reply lost") << false << QStringLiteral("Network error: Connection closed");
    QTest::newRow("refused") << true << QStringLiteral("Title is too long");
}

void TestTaskDetailView::saveErrorGoesOnceTheServiceHoldsTheEdits()
{
    QFETCH(bool, refused);
    QFETCH(QString, error);
    TaskPanelFixture f;
    // The refusing route answers without passing the request to the fake, so the service keeps the
    // old title. The fault loses only the reply, after the write has been done. The panel shows an
    // error in both cases, and only a reload can tell them apart.
    if (refused)
        f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                       ScriptedReply::json(R"({"message":"Title is too long"})", 422));
    else
        f.server.setFault(*ServerFault::parse(QStringLiteral("close writes")));
    Panel panel(f);
    panel.setTitle(QStringLiteral("Edited"));
    panel.clickSave();
    auto* line = panel.find(QStringLiteral("saveError"));
    QVERIFY(TaskPanelFixture::waitFor([&] { return line->isVisible(); }));
    QCOMPARE(child<QLabel>(line, QStringLiteral("errorText"))->text(), error);
    QCOMPARE(f.patches().size(), 1);

    // Both the fault and the route are removed before the load, so that the reload meets a service
    // that answers normally.
    f.server.setFault({});
    f.server.clearRoutes();
    f.load();
    // One comparison covers both rows: the line must be gone when the service holds "Edited" and
    // must remain when it does not.
    QCOMPARE(line->isVisible(), refused);
    QCOMPARE(panel.title()->toPlainText(), QStringLiteral("Edited"));
}

void TestTaskDetailView::fieldsAreReadOnlyWhileSaving()
{
    TaskPanelFixture f;
    // The reply to the update is held until the gate opens, which keeps the panel in the middle of
    // its save for the checks that follow.
    auto gate = f.hold("PATCH", QStringLiteral("/api/brevant/tasks"));
    Panel panel(f);
    panel.setTitle(QStringLiteral("Edited"));
    panel.clickSave();
    QVERIFY(!panel.save()->isEnabled());
    QVERIFY(!panel.find(QStringLiteral("unsavedChanges"))->isVisible());
    // The title is made read-only where the other fields are disabled. Both refuse input, but a
    // read-only field can keep the keyboard focus, which a disabled one loses.
    QVERIFY(panel.title()->isReadOnly());
    QVERIFY(!panel.prUrl()->isEnabled());
    QVERIFY(!panel.find(QStringLiteral("descriptionEditor"))->isEnabled());
    QVERIFY(!panel.find(QStringLiteral("taskSettings"))->isEnabled());
    // Typing is refused rather than silently dropped by the save.
    QTest::keyClicks(panel.title(), QStringLiteral("xyz"));
    QCOMPARE(panel.title()->toPlainText(), QStringLiteral("Edited"));
    gate->open();
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }));
}

// The refusal comes after the panel has closed in the first half, and after it has been destroyed
// in the second. The message must then appear as the board's error, and the panel must not call
// its close callback again.
void TestTaskDetailView::lateCompletionAfterCloseActsOnlyOnTheBoard()
{
    TaskPanelFixture f;
    f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [](const RecordedRequest&) {
        ScriptedReply reply = ScriptedReply::json(R"({"message":"Locked by Bob"})", 409);
        // The delay has to outlast the clicks on cancel and on the discard question, so that the
        // reply finds the panel already closed.
        reply.delayMs = 150;
        return reply;
    });
    {
        Panel panel(f);
        panel.setTitle(QStringLiteral("Edited"));
        panel.clickSave();
        // Cancel stays available: the dirty panel asks, and is discarded.
        QTest::mouseClick(panel.find(QStringLiteral("cancelButton")), Qt::LeftButton);
        QWidget* box = TaskPanelFixture::discardQuestion(panel.view.get());
        QVERIFY(box);
        child<QAbstractButton>(box, QStringLiteral("discardChanges"))->click();
        QCOMPARE(panel.closes, 1);
        QVERIFY(TaskPanelFixture::waitFor([&] { return f.store->error().has_value(); }));
        // Still 1: the reply that has now arrived did not close the panel a second time.
        QCOMPARE(panel.closes, 1);
        QCOMPARE(*f.store->error(), QStringLiteral("Locked by Bob"));
    }
    // A panel that is gone when the reply comes crashes nothing either.
    f.store->setError(std::nullopt);
    {
        Panel panel(f);
        panel.setTitle(QStringLiteral("Again"));
        // The scope ends with the request still out, so the view is destroyed before its reply
        // arrives.
        panel.clickSave();
    }
    // The error of the first half was cleared before this panel opened; otherwise this wait would
    // be satisfied at once by the old message.
    QVERIFY(TaskPanelFixture::waitFor([&] { return f.store->error().has_value(); }));
    QCOMPARE(*f.store->error(), QStringLiteral("Locked by Bob"));
}

// Escape is pressed inside the title field, so the key has to work from there and not only on the
// panel itself. A clean panel closes at once without a question; a dirty one asks, and choosing to
// keep editing leaves the text, the dirty state and the service as they were.
void TestTaskDetailView::cancelAsksOnlyWhenDirty()
{
    TaskPanelFixture f;
    {
        Panel panel(f);
        QTest::keyClick(panel.title(), Qt::Key_Escape);
        QCOMPARE(panel.closes, 1);
        QVERIFY(!TaskPanelFixture::discardQuestion(panel.view.get()));
    }
    Panel panel(f);
    panel.setTitle(QStringLiteral("Edited"));
    QTest::keyClick(panel.title(), Qt::Key_Escape);
    QWidget* box = TaskPanelFixture::discardQuestion(panel.view.get());
    QVERIFY(box);
    QCOMPARE(child<QLabel>(box, QStringLiteral("discardTitle"))->text(),
             QStringLiteral("Discard your changes?"));
    child<QAbstractButton>(box, QStringLiteral("keepEditing"))->click();
    QCOMPARE(panel.closes, 0);
    QCOMPARE(panel.title()->toPlainText(), QStringLiteral("Edited"));
    QVERIFY(panel.view->isDirty());
    sendMarker(*f.client);
    QVERIFY(f.patches().isEmpty());
}

// Merged is normally not offered as a choice. For a task that already stands there it is added
// after the others, as the picker could not show the task's present column without it.
void TestTaskDetailView::columnChoicesKeepOnlyTheTasksManagedColumn()
{
    TaskPanelFixture f;
    const auto names = [](const QList<Column>& columns) {
        QStringList out;
        for (const Column& c : columns)
            out << c.name;
        return out;
    };
    {
        Panel panel(f);
        QCOMPARE(names(panel.view->columnChoices()),
                 (QStringList{QStringLiteral("To Do"), QStringLiteral("Doing")}));
    }
    f.fake.state.task(f.taskId)->columnId = f.merged;
    f.load();
    Panel panel(f);
    QCOMPARE(names(panel.view->columnChoices()),
             (QStringList{QStringLiteral("To Do"), QStringLiteral("Doing"), QStringLiteral("Merged")}));
    QCOMPARE(child<QComboBox>(panel.view.get(), QStringLiteral("columnPicker"))->currentText(),
             QStringLiteral("Merged"));
}

// The card is shown while the address has a visible character or a reviewer is chosen. Step by
// step: spaces leave it hidden, an address shows it, emptying the address keeps it because carol
// is chosen, and unticking carol hides it again.
void TestTaskDetailView::reviewersCardFollowsAddressAndReviewers()
{
    TaskPanelFixture f;
    Panel panel(f);
    QWidget* card = panel.find(QStringLiteral("reviewersCard"));
    QVERIFY(!card->isVisible());
    QTest::keyClicks(panel.prUrl(), QStringLiteral("   "));
    QVERIFY(!card->isVisible());
    QTest::keyClicks(panel.prUrl(), QStringLiteral("https://github.com/o/r/pull/2"));
    QVERIFY(card->isVisible());
    panel.choose("reviewersCard", f.carol);
    QVERIFY(panel.list("reviewersCard")->isChosen(f.carol));
    panel.prUrl()->selectAll();
    QTest::keyClick(panel.prUrl(), Qt::Key_Backspace);
    QVERIFY(card->isVisible());
    panel.choose("reviewersCard", f.carol);
    QVERIFY(!panel.list("reviewersCard")->isChosen(f.carol));
    QVERIFY(!card->isVisible());
}

// At a width of 900 the settings stand to the right of the editor at their fixed width. At 560
// they move below it, start at the same left edge and become wider than that.
void TestTaskDetailView::settingsStandBelowTheEditorWhenNarrow()
{
    TaskPanelFixture f;
    Panel panel(f);
    QWidget* editor = panel.find(QStringLiteral("editorCard"));
    QWidget* settings = panel.find(QStringLiteral("taskSettings"));
    // Positions count from the parent widget, so these comparisons hold only while both cards
    // share one parent. The wait lets the layout settle first.
    QTRY_VERIFY(settings->x() > editor->x() && settings->y() == editor->y());
    QCOMPARE(settings->width(), TaskDetailView::settingsWidth);
    panel.view->resize(560, 700);
    QTRY_VERIFY(settings->y() > editor->y());
    QCOMPARE(settings->x(), editor->x());
    QVERIFY(settings->width() > TaskDetailView::settingsWidth);
}

// Ctrl+Z right after the panel opens leaves the task's description and a
// clean panel; typing is undone back to it.
void TestTaskDetailView::undoCannotEmptyTheLoadedDescription()
{
    TaskPanelFixture f;
    Panel panel(f);
    auto* area = child<QPlainTextEdit>(panel.find(QStringLiteral("descriptionEditor")),
                                       QStringLiteral("markdownWriteArea"));
    QCOMPARE(area->toPlainText(), QStringLiteral("Collect the changes."));
    area->setFocus();
    // Loading the description must not be a step that undo can take back, or this first key press
    // would empty the field and make the panel dirty.
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(area->toPlainText(), QStringLiteral("Collect the changes."));
    QVERIFY(!panel.view->isDirty());
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" Soon."));
    QVERIFY(panel.view->isDirty());
    // The typed text is undone in one step, and the field stops at the loaded text instead of
    // going past it.
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(area->toPlainText(), QStringLiteral("Collect the changes."));
    QVERIFY(!panel.view->isDirty());
}

// Both texts are cut to exactly 1,048,576 characters. The divisors are the lengths of the repeated
// pieces, and the extra 1 makes up for the division rounding down: 1,048,576 / 18 gives 58,254,
// and 58,255 pieces have 1,048,590 characters, of which left() drops 14. The second text has no
// space at which a line could be broken.
void TestTaskDetailView::megabyteTextsSaveExactlyAsEdited_data()
{
    constexpr qsizetype megabyte = qsizetype(1) << 20;
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << QStringLiteral("lorem ipsum dolor ").repeated(megabyte / 18 + 1).left(megabyte);
    QTest::newRow("one word")
        << QStringLiteral("abcdefghijklmnopq").repeated(megabyte / 17 + 1).left(megabyte);
}

// A teammate's title and description of a megabyte each open without laying
// out what does not show, and an edit in the middle of either (at a place
// where the editor holds the paragraph in two pieces) saves exactly the text
// as edited.
void TestTaskDetailView::megabyteTextsSaveExactlyAsEdited()
{
    QFETCH(QString, text);
    TaskPanelFixture f;
    f.fake.state.task(f.taskId)->title = text;
    f.fake.state.task(f.taskId)->description = text;
    f.load();
    Panel panel(f);
    auto* area = child<QPlainTextEdit>(panel.find(QStringLiteral("descriptionEditor")),
                                       QStringLiteral("markdownWriteArea"));
    for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(panel.title()), area}) {
        // The text has no line break, so more than one block means that the editor has split the
        // long paragraph by itself.
        QVERIFY(edit->document()->blockCount() > 1);
        QTRY_VERIFY(edit->document()->firstBlock().layout()->lineCount() > 0);
        // The pieces far from the cursor are not laid out.
        const int middle = edit->document()->blockCount() / 2;
        QCOMPARE(edit->document()->findBlockByNumber(middle).layout()->lineCount(), 0);
    }
    QVERIFY(!panel.view->isDirty());

    panel.title()->setFocus();
    panel.title()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(panel.title(), QStringLiteral("x"));
    // Backspace where the second piece starts takes the character before.
    const QTextBlock second = area->document()->findBlockByNumber(1);
    // Counts the characters of the text itself that stand before the second piece. A document
    // position also counts the break between blocks, which the text does not have: after a first
    // piece of 1000 characters the second starts at position 1001, while cut is 1000, and
    // Backspace must remove the character at index 999.
    const qsizetype cut = LongTextEdit::textOf(area->document(), 0, second.position()).size();
    area->setFocus();
    area->setTextCursor(QTextCursor(second));
    QTest::keyClick(area, Qt::Key_Backspace);
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral("y"));

    panel.clickSave();
    // The time limit is set explicitly here, since two texts of a megabyte each go through this
    // save.
    QVERIFY(TaskPanelFixture::waitFor([&] { return panel.closes == 1; }, 30'000));
    const QJsonObject sent = panel.sent();
    QCOMPARE(sent.value(QStringLiteral("title")).toString(), QStringLiteral("x") + text);
    QCOMPARE(sent.value(QStringLiteral("description")).toString(),
             QString(text).remove(cut - 1, 1) + QStringLiteral("y"));
}

// In the text of a Qt button an ampersand makes the next letter an Alt shortcut, which would hide
// the sign and tie "R&D" to Alt+D and "Q&A" to Alt+A. The names must be shown and read out whole,
// and those keys must tick nothing.
void TestTaskDetailView::namesWithAmpersandsStayPlain()
{
    TaskPanelFixture f;
    const QString rd = f.fake.addUser(QStringLiteral("R&D"), QStringLiteral("rd@example.org"));
    f.fake.addMember(f.boardId, rd);
    const QString label = f.fake.addLabel(f.boardId, QStringLiteral("Q&A"), QStringLiteral("#22c55e"));
    f.load();
    Panel panel(f);
    ChoiceList* members = panel.list("assigneesCard");
    ChoiceList* labels = panel.list("labelsCard");
    QAccessibleInterface* people = QAccessible::queryAccessibleInterface(members);
    QAccessibleInterface* tags = QAccessible::queryAccessibleInterface(labels);
    QCOMPARE(people->child(members->rowOf(rd))->text(QAccessible::Name), QStringLiteral("R&D"));
    QCOMPARE(tags->child(labels->rowOf(label))->text(QAccessible::Name), QStringLiteral("Q&A"));
    QVERIFY(choiceTexts(members).contains(QStringLiteral("R&D")));
    QVERIFY(choiceTexts(labels).contains(QStringLiteral("Q&A")));
    // Shortcuts act only in the active window. Without this the key presses could do nothing for
    // that reason alone, and the checks below would prove nothing.
    panel.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.view.get()));
    members->setFocus();
    QTest::keyClick(members, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(members, Qt::Key_A, Qt::AltModifier);
    // A button triggered by a shortcut stays down for a moment before it counts as clicked, so the
    // choices are checked only once no button is down.
    QTRY_VERIFY(noButtonDown(panel.view.get()));
    QVERIFY(!members->isChosen(rd));
    QVERIFY(!labels->isChosen(label));
    QVERIFY(!panel.view->isDirty());
}

void TestTaskDetailView::listsSitOnTheCardColour_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The member and label rows are drawn on their card, not on a band of the
// window colour: beside the last row the list shows what the card's own
// padding shows.
void TestTaskDetailView::listsSitOnTheCardColour()
{
    QFETCH(bool, dark);
    // The palette belongs to the whole application, so it is kept here and put back at the end.
    // The inner block destroys the panel and the fixture before that happens.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark ? darkPalette() : QPalette());
    {
        TaskPanelFixture f;
        Panel panel(f);
        for (const char* name : {"assigneesCard", "labelsCard"}) {
            QWidget* card = panel.find(QString::fromLatin1(name));
            auto* list = card->findChild<ChoiceList*>();
            QVERIFY(list && list->height() > 0);
            const QImage shot = card->grab().toImage();
            const qreal ratio = shot.devicePixelRatio();
            // Points are given in the widget's own units while the picture is in device pixels: at
            // a ratio of 2, the point (10, 20) is read at (20, 40).
            const auto at = [&](QPoint p) {
                return shot.pixelColor(QPoint(int(p.x() * ratio), int(p.y() * ratio)));
            };
            // One sample lies 3 units inside the list's right edge at half its height, beside the
            // rows' text; the other lies in the card's padding, 5 units above its lower edge.
            const QPoint beside = list->mapTo(card, QPoint(list->width() - 3, list->height() / 2));
            const QColor padding = at(QPoint(card->width() / 2, card->height() - 5));
            QCOMPARE(at(beside).name(), padding.name());
            // Without this the comparison above would also hold if the card and the list were both
            // painted in the window colour.
            QVERIFY(padding != QApplication::palette().color(QPalette::Window));
        }
    }
    QApplication::setPalette(before);
}

// Reads the panel through the accessibility interface, as a screen reader does: the view must
// present itself as a dialog named "Edit Task", and its section titles must have the heading role,
// not just look like headings.
void TestTaskDetailView::readsAsADialogWithHeadings()
{
    TaskPanelFixture f;
    Panel panel(f);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel.view.get());
    QCOMPARE(face->role(), QAccessible::Dialog);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Edit Task"));
    QStringList headings;
    for (QLabel* label : panel.view->findChildren<QLabel*>()) {
        if (QAccessibleInterface* l = QAccessible::queryAccessibleInterface(label);
            l->role() == QAccessible::Heading)
            headings << l->text(QAccessible::Name);
    }
    // Further headings are allowed; the test only requires that these are among those found, and
    // names the missing one when it fails.
    for (const char* title : {"Edit Task", "Title", "Description", "Organization", "Assignees", "Labels"})
        QVERIFY2(headings.contains(QString::fromLatin1(title)), title);
}

} // namespace tst_TaskDetailView

// The test class with Q_OBJECT is defined in a .cpp file, so moc's output is included after it, at
// the very end, where the class is complete.
ZELVANE_TEST_MAIN(tst_TaskDetailView::TestTaskDetailView)
#include "tst_TaskDetailView.moc"
