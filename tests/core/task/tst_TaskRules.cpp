#include "core/board/BoardStore.h"
#include "core/task/ChoicesThatLeft.h"
#include "core/task/ReviewerRules.h"
#include "core/task/TaskDates.h"
#include "core/task/TaskEditFields.h"
#include "core/task/TaskText.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {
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
    QTest::addColumn<std::optional<QString>>("start");
    QTest::addColumn<std::optional<QString>>("end");
    QTest::addColumn<bool>("problem");
    const auto d = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    QTest::newRow("end before start") << d("2024-05-10") << d("2024-05-09") << true;
    QTest::newRow("same day") << d("2024-05-10") << d("2024-05-10") << false;
    QTest::newRow("end after start") << d("2024-05-10") << d("2024-06-01") << false;
    QTest::newRow("no start") << std::optional<QString>() << d("2024-05-09") << false;
    QTest::newRow("no end") << d("2024-05-10") << std::optional<QString>() << false;
    QTest::newRow("empty end") << d("2024-05-10") << d("") << true;
}

void TestTaskRules::dateRange()
{
    QFETCH(std::optional<QString>, start);
    QFETCH(std::optional<QString>, end);
    QFETCH(bool, problem);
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
    TaskEditFields fields = TaskEditFields::of(task);
    QCOMPARE(fields.status, QStringLiteral("pending"));
    QCOMPARE(fields.description, QString());
    QCOMPARE(fields.labelIds, (QSet<QString>{u"l1"_s}));
    // Label objects win over the id list, even when empty.
    task.labelObjects = QList<TaskLabel>{};
    QVERIFY(TaskEditFields::of(task).labelIds.isEmpty());
    task.assignee = QStringLiteral("legacy");
    QCOMPARE(TaskEditFields::of(task).assignees, (QSet<QString>{u"legacy"_s}));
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
    edited.assignees = {QStringLiteral("a"), QStringLiteral("b")};
    QVERIFY(edited.changes(base).isEmpty());
    edited.startDate.reset();
    edited.endDate = QStringLiteral("2026-02-01");
    edited.prUrl = QString();
    edited.reviewers = {QStringLiteral("z"), QStringLiteral("y")};
    const QJsonObject expected{{u"startDate"_s, QJsonValue::Null},
                               {u"endDate"_s, u"2026-02-01"_s},
                               {u"reviewers"_s, QJsonArray{u"y"_s, u"z"_s}}};
    QCOMPARE(edited.changes(base), expected);
}

void TestTaskRules::cardTitle_data()
{
    QTest::addColumn<QStringList>("reviewers");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << QStringList{} << "Assign reviewer";
    QTest::newRow("one member") << QStringList{u"b"_s} << u"Bob"_s;
    QTest::newRow("one member, one stranger") << QStringList{u"x"_s, u"b"_s} << u"Bob"_s;
    QTest::newRow("one stranger") << QStringList{u"x"_s} << u"1 reviewers"_s;
    QTest::newRow("two members") << QStringList{u"b"_s, u"e"_s} << u"2 reviewers"_s;
    QTest::newRow("blank name kept") << QStringList{u"s"_s} << u" "_s;
    QTest::newRow("e-mail only") << QStringList{u"e"_s} << u"eve@example.org"_s;
    QTest::newRow("nameless") << QStringList{u"n"_s} << u"Reviewer"_s;
}

void TestTaskRules::cardTitle()
{
    QFETCH(QStringList, reviewers);
    QFETCH(QString, title);
    const QList<BoardMember> members{member(u"b"_s, QStringLiteral("Bob")),
                                     member(u"e"_s, std::nullopt, QStringLiteral("eve@example.org")),
                                     member(u"s"_s, QStringLiteral(" ")), member(u"n"_s, std::nullopt)};
    QCOMPARE(ReviewerRules::cardTitle(reviewers, members), title);
}

void TestTaskRules::switchedKeepsOtherIds()
{
    QCOMPARE(ReviewerRules::switched({u"x"_s, u"a"_s, u"x"_s}, u"x"_s, false), (QStringList{u"a"_s}));
    QCOMPARE(ReviewerRules::switched({u"x"_s, u"a"_s}, u"b"_s, true), (QStringList{u"x"_s, u"a"_s, u"b"_s}));
    QCOMPARE(ReviewerRules::switched({u"x"_s, u"a"_s}, u"a"_s, true), (QStringList{u"x"_s, u"a"_s}));
}

void TestTaskRules::texts()
{
    QCOMPARE(TaskText::statusTitle(QStringLiteral("changes_requested")), QStringLiteral("Changes Requested"));
    QCOMPARE(TaskText::statusTitle(QStringLiteral("IN_progress")), QStringLiteral("In Progress"));
    QCOMPARE(TaskText::memberName(member(u"m"_s, QStringLiteral("  Ann \n"))), QStringLiteral("Ann"));
    QCOMPARE(TaskText::memberName(member(u"m"_s, QStringLiteral("  "), QStringLiteral("a@x.org"))),
             QStringLiteral("a@x.org"));
    QCOMPARE(TaskText::memberName(member(u"m"_s, std::nullopt)), QStringLiteral("Member"));
    QVERIFY(TaskText::isOpenableAddress(QStringLiteral("https://github.com/o/r/pull/1")));
    QVERIFY(TaskText::isOpenableAddress(QStringLiteral(" HTTP://gitlab.example/g/p/-/merge_requests/2 ")));
    QVERIFY(!TaskText::isOpenableAddress(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!TaskText::isOpenableAddress(QStringLiteral("zelvane://join?token=x")));
    QVERIFY(!TaskText::isOpenableAddress(QStringLiteral("   ")));
}

// Chosen ids the board lost leave their sets; only those a list named
// before are told, several that went at once by name order.
void TestTaskRules::choicesThatLeft()
{
    ChoicesThatLeft choices;
    const BoardMember ann = member(u"a"_s, u"Ann"_s);
    const BoardMember bo = member(u"b"_s, u"bo"_s);
    const BoardMember cy = member(u"c"_s, u"Cy"_s);
    // "ghost" was never on the board: it goes without a word.
    QSet<QString> assignees{u"a"_s, u"b"_s, u"ghost"_s};
    QSet<QString> reviewers{u"c"_s};
    QSet<QString> before{u"a"_s, u"c"_s};
    QVERIFY(choices.membersLoaded({ann, bo, cy}, {&assignees, &reviewers}, {&before}));
    QCOMPARE(assignees, (QSet<QString>{u"a"_s, u"b"_s}));
    QCOMPARE(choices.line(), QString());
    QVERIFY(!choices.membersLoaded({ann, bo, cy}, {&assignees, &reviewers}, {&before}));

    // What only `alsoFrom` held goes quietly.
    assignees.remove(u"a"_s);
    QVERIFY(choices.membersLoaded({cy}, {&assignees, &reviewers}, {&before}));
    QCOMPARE(assignees, QSet<QString>());
    QCOMPARE(reviewers, QSet<QString>{u"c"_s});
    QCOMPARE(before, QSet<QString>{u"c"_s});
    QCOMPARE(choices.line(), u"\"bo\" is no longer a member of this board."_s);

    TaskLabel bug{u"l1"_s, u"Bug"_s, std::nullopt};
    TaskLabel unnamed{u"l2"_s, std::nullopt, std::nullopt};
    QSet<QString> labels{u"l1"_s, u"l2"_s};
    // A set that keeps every id is not even detached: the panel's edited
    // and starting sets go on sharing their data, so comparing them stays
    // cheap with a hundred thousand labels on one task.
    QSet<QString> startingLabels = labels;
    QVERIFY(!choices.labelsLoaded({bug, unnamed}, {&labels}, {&startingLabels}));
    QVERIFY(!labels.isDetached());
    QVERIFY(choices.labelsLoaded({}, {&labels}));
    QVERIFY(choices.membersLoaded({}, {&reviewers}));
    QCOMPARE(choices.line(), u"The labels \"Bug\", \"Label\" were deleted by a teammate. "
                             u"\"bo\", \"Cy\" are no longer members of this board."_s);
}

QTEST_MAIN(TestTaskRules)
#include "tst_TaskRules.moc"
