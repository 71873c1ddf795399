/*
 * Drives the checklist editor and the optional date field the way a user would, with key presses,
 * clicks and focus changes, then checks the values they hold and the signals they send. Child
 * widgets are looked up by object name, so the strings used here must match the names the widgets
 * carry. Each test builds its own view or field on the stack, so no state passes from one test to
 * the next. The checklist tests weigh two things against each other: items(), which follows typing
 * at once, and the count of committed signals, which grows only when an edit is finished.
 */
#include "AnnouncementLog.h"
#include "QuietWaits.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "ui/task/ChecklistEditorView.h"
#include "ui/task/OptionalDateField.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace zelvane;

namespace tst_TaskFieldEditors {

namespace {

// Leaves id and text unset. Without done, completed stays unset too, which is a different state
// from false.
ChecklistItem item(const QString& content, std::optional<bool> done = std::nullopt)
{
    ChecklistItem i;
    i.content = content;
    i.completed = done;
    return i;
}

// Needs a shown view, because isVisible() is false for children of a hidden one and the list would
// be empty. Hidden rows are skipped, so a replaced row that still exists but is hidden is not
// counted. The order is that of the child list, not of the layout.
QList<QWidget*> rows(ChecklistEditorView& view)
{
    QList<QWidget*> out;
    for (QWidget* row : view.findChildren<QWidget*>(QStringLiteral("checklistRow")))
        if (row->isVisible())
            out.append(row);
    return out;
}

// Gives null when the row has no descendant of type T with that name, so callers must pass a name
// the row really has.
template <typename T> T* in(QWidget* row, const char* name)
{
    return row->findChild<T*>(QString::fromLatin1(name));
}

// Comparing the whole list checks order and number of items in one go.
QStringList labels(const ChecklistEditorView& view)
{
    QStringList out;
    for (const ChecklistItem& i : view.items())
        out << i.label();
    return out;
}

} // namespace

// QtTest runs each private slot as a test, so a new test has to be declared here as well as
// defined.
class TestTaskFieldEditors : public QObject {
    Q_OBJECT

private slots:
    void addTrimsSpacesAndCommitsOnce();
    void typingCommitsOnlyOnReturnOrLeaving();
    void toggleMoveAndDeleteEachCommit();
    void disabledEditorLocksEveryControl();
    void checklistReadsInRowOrderWithNames();
    void dateFieldSwitchesTodayOnAndOff();
    void dateFieldKeepsAnUnreadableTextUntilPicked();
    void wheelOverADateScrollsTheFormInstead();
};

void TestTaskFieldEditors::addTrimsSpacesAndCommitsOnce()
{
    ChecklistEditorView view;
    view.show();
    QSignalSpy commits(&view, &ChecklistEditorView::committed);
    auto* field = view.findChild<QLineEdit*>(QStringLiteral("newChecklistItem"));
    auto* add = view.findChild<QAbstractButton*>(QStringLiteral("addChecklistItem"));
    QTest::keyClicks(field, QStringLiteral("   "));
    // The button and the Return key are two ways to add, so blank input is tried against both.
    QVERIFY(!add->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(commits.count(), 0);
    QVERIFY(view.items().isEmpty());
    // Every kind of space counts, a no-break or an em space as well.
    field->setText(QStringLiteral("\u00a0\u2003\t"));
    QVERIFY(!add->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(view.items().isEmpty());

    field->clear();
    QTest::keyClicks(field, QStringLiteral("  Buy milk  "));
    QVERIFY(add->isEnabled());
    AnnouncementLog log;
    QTest::keyClick(field, Qt::Key_Return);
    // The keys stay in the emptied field: the row that came is told.
    QCOMPARE(log.announced(), QStringList{QStringLiteral("Added Buy milk")});
    // The spy has been counting since before the blank attempts, so 1 also shows that those sent
    // nothing.
    QCOMPARE(commits.count(), 1);
    QCOMPARE(view.items().size(), 1);
    QCOMPARE(view.items().first().content, std::optional<QString>(QStringLiteral("Buy milk")));
    // An added item starts as false, not unset, and has no id yet.
    QCOMPARE(view.items().first().completed, std::optional<bool>(false));
    QVERIFY(!view.items().first().id);
    QVERIFY(field->text().isEmpty());
}

void TestTaskFieldEditors::typingCommitsOnlyOnReturnOrLeaving()
{
    ChecklistEditorView view;
    // Has text but no content, unlike the second item. The checks below show that an edit goes
    // into content ("AB") while the old text ("A") and the id stay as they were.
    ChecklistItem older;
    older.text = QStringLiteral("A");
    older.id = QStringLiteral("c1");
    view.setItems({older, item(QStringLiteral("B"))});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy commits(&view, &ChecklistEditorView::committed);
    // Used until the end of the test, across several commits, so the test relies on text commits
    // leaving the row widgets in place.
    auto* text = in<QLineEdit>(rows(view)[0], "checklistText");
    QCOMPARE(text->text(), QStringLiteral("A"));
    text->setFocus();
    // Puts the cursor after the A with nothing selected, so that typing B gives "AB".
    text->end(false);
    QTest::keyClicks(text, QStringLiteral("B"));
    QCOMPARE(commits.count(), 0);
    QCOMPARE(view.items()[0].content, std::optional<QString>(QStringLiteral("AB")));
    QCOMPARE(view.items()[0].text, std::optional<QString>(QStringLiteral("A")));
    QCOMPARE(view.items()[0].id, std::optional<QString>(QStringLiteral("c1")));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(commits.count(), 1);

    // Leaving a changed row commits it; leaving an unchanged one does not.
    QTest::keyClicks(text, QStringLiteral("C"));
    in<QLineEdit>(rows(view)[1], "checklistText")->setFocus();
    QTRY_COMPARE(commits.count(), 2);
    auto* newItem = view.findChild<QLineEdit*>(QStringLiteral("newChecklistItem"));
    newItem->setFocus();
    QTRY_VERIFY(newItem->hasFocus());
    // A commit that must not happen cannot be waited for, so pending events are run first and the
    // count is read after them.
    drainEvents();
    QCOMPARE(commits.count(), 2);

    // An emptied row stays, with empty content.
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(view.items().size(), 2);
    // The optional holds an empty string; it does not go back to unset.
    QCOMPARE(view.items()[0].content, std::optional<QString>(QString()));
}

void TestTaskFieldEditors::toggleMoveAndDeleteEachCommit()
{
    ChecklistEditorView view;
    view.setItems({item(QStringLiteral("one")), item(QStringLiteral("two")), item(QStringLiteral("three"))});
    view.show();
    QSignalSpy commits(&view, &ChecklistEditorView::committed);
    QVERIFY(!in<QAbstractButton>(rows(view)[0], "moveUp")->isEnabled());
    QVERIFY(!in<QAbstractButton>(rows(view)[2], "moveDown")->isEnabled());

    in<QCheckBox>(rows(view)[0], "checklistDone")->click();
    QCOMPARE(view.items()[0].completed, std::optional<bool>(true));
    QCOMPARE(commits.count(), 1);

    // Moves "two" above "one", giving two, one, three. Rows are looked up afresh for every step,
    // since a pointer from before a move may no longer belong to the same place.
    in<QAbstractButton>(rows(view)[1], "moveUp")->click();
    QCOMPARE(labels(view),
             (QStringList{QStringLiteral("two"), QStringLiteral("one"), QStringLiteral("three")}));
    QCOMPARE(commits.count(), 2);
    QTRY_COMPARE(rows(view).size(), 3);

    in<QAbstractButton>(rows(view)[2], "deleteItem")->click();
    QCOMPARE(labels(view), (QStringList{QStringLiteral("two"), QStringLiteral("one")}));
    QCOMPARE(commits.count(), 3);

    // A single row is first and last at once, so both move buttons must be off.
    view.setItems({item(QStringLiteral("solo"))});
    QTRY_COMPARE(rows(view).size(), 1);
    QVERIFY(!in<QAbstractButton>(rows(view)[0], "moveUp")->isEnabled());
    QVERIFY(!in<QAbstractButton>(rows(view)[0], "moveDown")->isEnabled());
}

// Rows made after the editor (each add rebuilds them) are reached before the
// field that adds one, and every field says which place it holds.
void TestTaskFieldEditors::checklistReadsInRowOrderWithNames()
{
    ChecklistEditorView view;
    view.setItems({item(QStringLiteral("one")), item(QStringLiteral("two"))});
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* adder = view.findChild<QLineEdit*>(QStringLiteral("newChecklistItem"));
    QTest::keyClicks(adder, QStringLiteral("three"));
    QTest::keyClick(adder, Qt::Key_Return);
    QTRY_COMPARE(rows(view).size(), 3);
    QLineEdit* first = in<QLineEdit>(rows(view)[0], "checklistText");
    QTest::keyClicks(first, QStringLiteral("!"));
    in<QCheckBox>(rows(view)[0], "checklistDone")->setFocus(Qt::TabFocusReason);
    const QList<TabStop> stops = walkTabStops(&view);
    QVERIFY2(tabWalkProblems(&view, stops).isEmpty(), qPrintable(tabWalkProblems(&view, stops).join(u'\n')));
    // Disabled buttons are no tab stops: row 1 lacks "Move up", row 3 lacks "Move down", and the
    // add button is missing because its field is empty again. That makes 4 + 5 + 4 stops for the
    // rows and 1 for the field.
    QCOMPARE(tabStopNames(stops),
             (QStringList{QStringLiteral("Complete one!"), QStringLiteral("Checklist item 1 of 3"),
                          QStringLiteral("Move down"), QStringLiteral("Delete item"),
                          QStringLiteral("Complete two"), QStringLiteral("Checklist item 2 of 3"),
                          QStringLiteral("Move up"), QStringLiteral("Move down"),
                          QStringLiteral("Delete item"), QStringLiteral("Complete three"),
                          QStringLiteral("Checklist item 3 of 3"), QStringLiteral("Move up"),
                          QStringLiteral("Delete item"), QStringLiteral("Add an item")}));
    // The field's text is its value: typing changed that, not its name.
    QCOMPARE(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Value), QStringLiteral("one!"));
}

void TestTaskFieldEditors::disabledEditorLocksEveryControl()
{
    ChecklistEditorView view;
    view.setItems({item(QStringLiteral("one"))});
    // Disabling the view is enough, as Qt passes the state on to its children.
    view.setEnabled(false);
    view.show();
    QSignalSpy commits(&view, &ChecklistEditorView::committed);
    QTest::mouseClick(in<QCheckBox>(rows(view)[0], "checklistDone"), Qt::LeftButton);
    QTest::keyClicks(view.findChild<QLineEdit*>(QStringLiteral("newChecklistItem")), QStringLiteral("x"));
    QCOMPARE(commits.count(), 0);
    // Still unset; a click that got through would have stored a value.
    QCOMPARE(view.items().first().completed, std::nullopt);
    QVERIFY(view.findChild<QLineEdit*>(QStringLiteral("newChecklistItem"))->text().isEmpty());
}

void TestTaskFieldEditors::dateFieldSwitchesTodayOnAndOff()
{
    OptionalDateField field(QStringLiteral("Start date"));
    field.show();
    auto* toggle = field.findChild<QCheckBox*>(QStringLiteral("dateToggle"));
    auto* picker = field.findChild<QDateEdit*>(QStringLiteral("datePicker"));
    QCOMPARE(toggle->text(), QStringLiteral("Start date"));
    QVERIFY(!picker->isVisible());
    toggle->click();
    QCOMPARE(field.value(),
             std::optional<QString>(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    QVERIFY(picker->isVisible());
    // Single-digit months and days are padded, so 9 May 2024 reads "2024-05-09".
    picker->setDate(QDate(2024, 5, 9));
    QCOMPARE(field.value(), std::optional<QString>(QStringLiteral("2024-05-09")));
    toggle->click();
    // Switched off means no value at all, not an empty string.
    QCOMPARE(field.value(), std::nullopt);
    QVERIFY(!picker->isVisible());
}

void TestTaskFieldEditors::dateFieldKeepsAnUnreadableTextUntilPicked()
{
    OptionalDateField field(QStringLiteral("End date"));
    // Set up before setValue(), so the count of 0 below covers loading the text as well as showing
    // the field.
    QSignalSpy changes(&field, &OptionalDateField::valueChanged);
    field.setValue(QStringLiteral("someday"));
    field.show();
    auto* picker = field.findChild<QDateEdit*>(QStringLiteral("datePicker"));
    QVERIFY(field.findChild<QCheckBox*>(QStringLiteral("dateToggle"))->isChecked());
    // The picker can only show a real date, so it shows today while value() still returns
    // "someday". The picker's date is therefore not always the field's value.
    QCOMPARE(picker->date(), QDate::currentDate());
    QCOMPARE(field.value(), std::optional<QString>(QStringLiteral("someday")));
    QCOMPARE(changes.count(), 0);
    picker->setDate(QDate(2025, 1, 2));
    QCOMPARE(field.value(), std::optional<QString>(QStringLiteral("2025-01-02")));
}

// Scrolling a form past a date must not change the date under the pointer:
// the picker declines the wheel, which then goes on to the form's scroll area.
void TestTaskFieldEditors::wheelOverADateScrollsTheFormInstead()
{
    OptionalDateField field(QStringLiteral("End date"));
    field.setValue(QStringLiteral("2026-12-20"));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    auto* picker = field.findChild<QDateEdit*>(QStringLiteral("datePicker"));
    // With focus set, the refusal cannot be put down to the picker merely being unfocused.
    picker->setFocus();
    const QPoint at = picker->rect().center();
    // An angle delta of -120 is one notch of a common mouse wheel, turned down.
    QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent() delivers before it returns and leaves ownership here, so the accepted flag can
    // be read right after.
    QApplication::sendEvent(picker, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(field.value(), std::optional<QString>(QStringLiteral("2026-12-20")));
}

} // namespace tst_TaskFieldEditors

// The class name is qualified because this stands outside the namespace. The moc include that
// follows is needed as the Q_OBJECT class is declared in a .cpp file, and it must come after the
// class.
ZELVANE_TEST_MAIN(tst_TaskFieldEditors::TestTaskFieldEditors)
#include "tst_TaskFieldEditors.moc"
