/*
 * Checks small rules on plain task and board values: when two dates clash, how edit fields are
 * filled from a task and compared to find what changed, how statuses, members and reviewers are
 * put into words, and which chosen ids go once the board no longer lists them. Dates and card
 * titles are tested by table rows, the rest by direct calls. The last test carries one object
 * through several list loads, and what it expects later rests on the earlier calls, so its steps
 * must keep their order.
 */
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/task/ChoicesThatLeft.h"
#include "core/task/ReviewerRules.h"
#include "core/task/TaskDates.h"
#include "core/task/TaskEditFields.h"
#include "core/task/TaskText.h"

#include <QJsonArray>
#include <QTest>

using namespace zelvane;

namespace tst_TaskRules {

namespace {
// A name left out and a blank name are different inputs to the naming rules, so the name is passed
// as an optional and stored untouched.
BoardMember member(const QString& id, std::optional<QString> name,
                   std::optional<QString> email = std::nullopt)
{
    BoardMember m;
    m.id = id;
    m.name = std::move(name);
    m.email = std::move(email);
    return m;
}
} // namespace

class TestTaskRules : public QObject {
    Q_OBJECT

private slots:
    void dateRange_data();
    void dateRange();
    void editFieldsSeedFromTheTask();
    void changesHoldOnlyDifferingKeys();
    void cardTitle_data();
    void cardTitle();
    void switchedKeepsOtherIds();
    void texts();
    void choicesThatLeft();
};

void TestTaskRules::dateRange_data()
{
    // Qt Test checks that a streamed value has exactly the column's type, so a missing date is
    // written as std::optional<QString>() and not as std::nullopt.
    QTest::addColumn<std::optional<QString>>("start");
    QTest::addColumn<std::optional<QString>>("end");
    QTest::addColumn<bool>("problem");
    const auto d = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    QTest::newRow("end before start") << d("2024-05-10") << d("2024-05-09") << true;
    QTest::newRow("same day") << d("2024-05-10") << d("2024-05-10") << false;
    QTest::newRow("end after start") << d("2024-05-10") << d("2024-06-01") << false;
    QTest::newRow("no start") << std::optional<QString>() << d("2024-05-09") << false;
    QTest::newRow("no end") << d("2024-05-10") << std::optional<QString>() << false;
    // An empty string counts as a date that is set and comes before the start, unlike a missing
    // end, which is no problem.
    QTest::newRow("empty end") << d("2024-05-10") << d("") << true;
}

void TestTaskRules::dateRange()
{
    QFETCH(std::optional<QString>, start);
    QFETCH(std::optional<QString>, end);
    QFETCH(bool, problem);
    // The result tests false when the dates are fine, so its text is read only after that check.
    const auto message = dateRangeProblem(start, end);
    QCOMPARE(bool(message), problem);
    if (message)
        QCOMPARE(*message, QStringLiteral("End date cannot be before the start date."));
}

void TestTaskRules::editFieldsSeedFromTheTask()
{
    Task task;
    task.title = QStringLiteral("T");
    task.labels = QStringList{QStringLiteral("l1")};
    // A task with neither status nor description still gives usable fields: "pending" and an empty
    // text.
    TaskEditFields fields = TaskEditFields::of(task);
    QCOMPARE(fields.status, QStringLiteral("pending"));
    QCOMPARE(fields.description, QString());
    QCOMPARE(fields.labelIds, (QSet<QString>{QStringLiteral("l1")}));
    // Label objects win over the id list, even when empty.
    task.labelObjects = QList<TaskLabel>{};
    QVERIFY(TaskEditFields::of(task).labelIds.isEmpty());
    // The task has no assignees list here, so the single assignee fills the set.
    task.assignee = QStringLiteral("legacy");
    QCOMPARE(TaskEditFields::of(task).assignees, (QSet<QString>{QStringLiteral("legacy")}));
}

void TestTaskRules::changesHoldOnlyDifferingKeys()
{
    Task task;
    task.title = QStringLiteral("T");
    task.startDate = QStringLiteral("2026-01-01");
    task.assignees = QStringList{QStringLiteral("b"), QStringLiteral("a")};
    const TaskEditFields base = TaskEditFields::of(task);
    TaskEditFields edited = base;
    QVERIFY(edited.changes(base).isEmpty());
    // The task listed b before a. Ids are held as sets, so their order makes no change.
    edited.assignees = {QStringLiteral("a"), QStringLiteral("b")};
    QVERIFY(edited.changes(base).isEmpty());
    // A cleared date must be told apart from an untouched one: it appears as null, while an
    // untouched field has no key at all.
    edited.startDate.reset();
    edited.endDate = QStringLiteral("2026-02-01");
    // An empty link on a task that had none is no difference, so no prUrl key is expected.
    edited.prUrl = QString();
    // A QSet has no fixed order, yet the array is compared in order; the ids are expected sorted,
    // y before z.
    edited.reviewers = {QStringLiteral("z"), QStringLiteral("y")};
    const QJsonObject expected{
        {QStringLiteral("startDate"), QJsonValue::Null},
        {QStringLiteral("endDate"), QStringLiteral("2026-02-01")},
        {QStringLiteral("reviewers"), QJsonArray{QStringLiteral("y"), QStringLiteral("z")}}};
    QCOMPARE(edited.changes(base), expected);
}

void TestTaskRules::cardTitle_data()
{
    QTest::addColumn<QStringList>("reviewers");
    QTest::addColumn<QString>("title");
    // Qt Test turns a plain literal into a QString, so it fits the title column.
    QTest::newRow("none") << QStringList{} << "Assign reviewer";
    QTest::newRow("one member") << QStringList{QStringLiteral("b")} << QStringLiteral("Bob");
    QTest::newRow("one member, one stranger")
        << QStringList{QStringLiteral("x"), QStringLiteral("b")} << QStringLiteral("Bob");
    // With no known member to name, the ids themselves are counted. In the row above, x is passed
    // over because Bob can be named.
    QTest::newRow("one stranger") << QStringList{QStringLiteral("x")} << QStringLiteral("1 reviewers");
    QTest::newRow("two members") << QStringList{QStringLiteral("b"), QStringLiteral("e")}
                                 << QStringLiteral("2 reviewers");
    // The card title takes a blank name as it is, whereas TaskText::memberName() falls back to the
    // e-mail.
    QTest::newRow("blank name kept") << QStringList{QStringLiteral("s")} << QStringLiteral(" ");
    QTest::newRow("e-mail only") << QStringList{QStringLiteral("e")} << QStringLiteral("eve@example.org");
    QTest::newRow("nameless") << QStringList{QStringLiteral("n")} << QStringLiteral("Reviewer");
}

void TestTaskRules::cardTitle()
{
    QFETCH(QStringList, reviewers);
    QFETCH(QString, title);
    // One member for each naming case: a name, an e-mail only, a blank name, nothing. The id x
    // must stay out, as the rows use it for a stranger.
    const QList<BoardMember> members{
        member(QStringLiteral("b"), QStringLiteral("Bob")),
        member(QStringLiteral("e"), std::nullopt, QStringLiteral("eve@example.org")),
        member(QStringLiteral("s"), QStringLiteral(" ")), member(QStringLiteral("n"), std::nullopt)};
    QCOMPARE(ReviewerRules::cardTitle(reviewers, members), title);
}

void TestTaskRules::switchedKeepsOtherIds()
{
    // Switching off removes every copy of the id, here both x, and leaves the others.
    QCOMPARE(ReviewerRules::switched({QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("x")},
                                     QStringLiteral("x"), false),
             (QStringList{QStringLiteral("a")}));
    // Switching on appends at the end and keeps the order of the rest, even of ids no member list
    // has confirmed.
    QCOMPARE(ReviewerRules::switched({QStringLiteral("x"), QStringLiteral("a")}, QStringLiteral("b"), true),
             (QStringList{QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b")}));
    // An id that is already there is not added a second time and does not move.
    QCOMPARE(ReviewerRules::switched({QStringLiteral("x"), QStringLiteral("a")}, QStringLiteral("a"), true),
             (QStringList{QStringLiteral("x"), QStringLiteral("a")}));
}

void TestTaskRules::texts()
{
    QCOMPARE(TaskText::statusTitle(QStringLiteral("changes_requested")), QStringLiteral("Changes Requested"));
    // Underscores become spaces, and each word gets a capital first letter with the rest in lower
    // case, whatever the input's case.
    QCOMPARE(TaskText::statusTitle(QStringLiteral("IN_progress")), QStringLiteral("In Progress"));
    QCOMPARE(TaskText::memberName(member(QStringLiteral("m"), QStringLiteral("  Ann \n"))),
             QStringLiteral("Ann"));
    // A name of blanks counts as none once trimmed, so the e-mail is next; with neither, the word
    // "Member" stands in.
    QCOMPARE(
        TaskText::memberName(member(QStringLiteral("m"), QStringLiteral("  "), QStringLiteral("a@x.org"))),
        QStringLiteral("a@x.org"));
    QCOMPARE(TaskText::memberName(member(QStringLiteral("m"), std::nullopt)), QStringLiteral("Member"));
}

// Chosen ids the board lost leave their sets; only those a list named
// before are told, several that went at once by name order.
void TestTaskRules::choicesThatLeft()
{
    // One object serves the whole test, because it has to remember names from earlier lists to
    // tell who left later.
    ChoicesThatLeft choices;
    const BoardMember ann = member(QStringLiteral("a"), QStringLiteral("Ann"));
    const BoardMember bo = member(QStringLiteral("b"), QStringLiteral("bo"));
    const BoardMember cy = member(QStringLiteral("c"), QStringLiteral("Cy"));
    // "ghost" was never on the board: it goes without a word.
    QSet<QString> assignees{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ghost")};
    QSet<QString> reviewers{QStringLiteral("c")};
    QSet<QString> before{QStringLiteral("a"), QStringLiteral("c")};
    // The sets are changed in place through the pointers. True means that something was taken out,
    // here "ghost", even though there is nothing to tell.
    QVERIFY(choices.membersLoaded({ann, bo, cy}, {&assignees, &reviewers}, {&before}));
    QCOMPARE(assignees, (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(choices.line(), QString());
    // The same list again finds nothing to remove, so the answer is false.
    QVERIFY(!choices.membersLoaded({ann, bo, cy}, {&assignees, &reviewers}, {&before}));

    // What only `alsoFrom` held goes quietly.
    assignees.remove(QStringLiteral("a"));
    // Only Cy is left on the board: b leaves the assignees and is told, a leaves `before` alone,
    // and c stays in both of its sets.
    QVERIFY(choices.membersLoaded({cy}, {&assignees, &reviewers}, {&before}));
    QCOMPARE(assignees, QSet<QString>());
    QCOMPARE(reviewers, QSet<QString>{QStringLiteral("c")});
    QCOMPARE(before, QSet<QString>{QStringLiteral("c")});
    QCOMPARE(choices.line(), QStringLiteral("\"bo\" is no longer a member of this board."));

    TaskLabel bug{QStringLiteral("l1"), QStringLiteral("Bug"), std::nullopt};
    // Without a name this label is told as "Label" in the last line of the test.
    TaskLabel unnamed{QStringLiteral("l2"), std::nullopt, std::nullopt};
    QSet<QString> labels{QStringLiteral("l1"), QStringLiteral("l2")};
    // A set that keeps every id is not even detached: the panel's edited
    // and starting sets go on sharing their data, so comparing them stays
    // cheap with a hundred thousand labels on one task.
    QSet<QString> startingLabels = labels;
    // This load also makes the two labels known; without it the empty list below would remove them
    // without a word.
    QVERIFY(!choices.labelsLoaded({bug, unnamed}, {&labels}, {&startingLabels}));
    // The two sets share one block of data. Had either been detached, labels would be the sole
    // owner and this check would fail.
    QVERIFY(!labels.isDetached());
    // An empty list is taken as a board with no labels left, so both ids go.
    QVERIFY(choices.labelsLoaded({}, {&labels}));
    QVERIFY(choices.membersLoaded({}, {&reviewers}));
    // The line gathers up: "bo" left two member loads ago and is still named, so reading the line
    // earlier did not clear it. Labels are told before members, and the wording turns plural now
    // that two have gone.
    QCOMPARE(choices.line(), QStringLiteral("The labels \"Bug\", \"Label\" were deleted by a teammate. "
                                            "\"bo\", \"Cy\" are no longer members of this board."));
}

} // namespace tst_TaskRules

ZELVANE_TEST_MAIN(tst_TaskRules::TestTaskRules)
#include "tst_TaskRules.moc"
