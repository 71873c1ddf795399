// The board's task filter: when it counts as set and which tasks pass it.

#include "TestMain.h"
#include "core/board/BoardFilters.h"

#include <QTest>

using namespace zelvane;

namespace tst_BoardFilters {

namespace {

// Checks when a board filter counts as set and which tasks it lets through. Small builders make a
// Task or a BoardFilters with one aspect filled in and the rest left at its default, so a table
// row shows the effect of that aspect. The data functions pair such values with the expected
// answer, and the test functions hand each row to isActive or matches. The two questions are
// separate: a lone "#" counts as set, yet the task it is tried on does not pass.
Task task(const QString& title, std::optional<QString> description = std::nullopt)
{
    Task t;
    t.id = QStringLiteral("t1");
    t.title = title;
    t.description = std::move(description);
    return t;
}

// Fills the list of ids and the embedded label objects separately, so that a row can make them
// disagree. Both are optional because an absent list and an empty one are tried apart.
Task withLabels(std::optional<QStringList> ids, std::optional<QList<TaskLabel>> objects = std::nullopt)
{
    Task t = task(QStringLiteral("Task"));
    t.labels = std::move(ids);
    t.labelObjects = std::move(objects);
    return t;
}

// Sets the assignees list and the single assignee field independently, so that a row can fill one
// without the other.
Task withAssignees(std::optional<QStringList> ids, std::optional<QString> single = std::nullopt)
{
    Task t = task(QStringLiteral("Task"));
    t.assignees = std::move(ids);
    t.assignee = std::move(single);
    return t;
}

// Tells a task with no url (std::nullopt) from one whose url is present but empty.
Task withPR(std::optional<QString> url)
{
    Task t = task(QStringLiteral("Task"));
    t.prUrl = std::move(url);
    return t;
}

BoardFilters searchFor(const QString& text)
{
    BoardFilters f;
    f.search = text;
    return f;
}

// Keeps the text just as typed, with any "#" or spaces, because trimming it is part of what
// matches is tested for.
BoardFilters numbered(const QString& typed)
{
    BoardFilters f;
    f.prNumber = typed;
    return f;
}

// hasPR has three states. Left unset it asks nothing; false asks for tasks without a pull request,
// which is a filter like true.
BoardFilters prState(bool hasPR)
{
    BoardFilters f;
    f.hasPR = hasPR;
    return f;
}

} // namespace

class TestBoardFilters : public QObject {
    Q_OBJECT

private slots:
    void isActive_data()
    {
        QTest::addColumn<BoardFilters>("filters");
        QTest::addColumn<bool>("active");

        QTest::newRow("nothing set") << BoardFilters() << false;
        // The search is not trimmed, so a single space is a real query, here and in the matches
        // rows.
        QTest::newRow("search of one space") << searchFor(QStringLiteral(" ")) << true;
        BoardFilters labels;
        labels.labels = {QStringLiteral("l1")};
        QTest::newRow("a label") << labels << true;
        BoardFilters members;
        members.assignees = {QStringLiteral("u1")};
        QTest::newRow("a member") << members << true;
        // Would fail if isActive looked at the value of hasPR instead of whether it is set.
        QTest::newRow("no PR") << prState(false) << true;
        QTest::newRow("has PR") << prState(true) << true;
        QTest::newRow("lone hash") << numbered(QStringLiteral("#")) << true;
    }
    void isActive()
    {
        QFETCH(BoardFilters, filters);
        QFETCH(bool, active);
        QCOMPARE(filters.isActive(), active);
    }

    void matches_data()
    {
        QTest::addColumn<BoardFilters>("filters");
        QTest::addColumn<Task>("task");
        QTest::addColumn<bool>("passes");

        // The ids are shared by the filters and the tasks below, so a row passes or fails by which
        // list holds them.
        const QString l1 = QStringLiteral("l1"), l2 = QStringLiteral("l2"), u1 = QStringLiteral("u1");
        const TaskLabel bug{l1, QStringLiteral("Bug"), QStringLiteral("#ff0000")};

        QTest::newRow("no filter, bare task") << BoardFilters() << task(QString()) << true;

        // Search: lower-cased both ways, over title and raw description only.
        QTest::newRow("capitals find lower case")
            << searchFor(QStringLiteral("LOGIN")) << task(QStringLiteral("fix login page")) << true;
        // With the row above this shows that both the query and the text are lower-cased; doing it
        // to one side would fail one of the two.
        QTest::newRow("lower case finds capitals")
            << searchFor(QStringLiteral("login")) << task(QStringLiteral("Fix LOGIN Page")) << true;
        QTest::newRow("found in description")
            << searchFor(QStringLiteral("crash"))
            << task(QStringLiteral("Bug"), QStringLiteral("App **crashes** on start")) << true;
        // An absent description simply finds nothing; the title has to match by itself, and "Bug"
        // does not.
        QTest::newRow("absent description")
            << searchFor(QStringLiteral("crash")) << task(QStringLiteral("Bug")) << false;
        QTest::newRow("space matches a space")
            << searchFor(QStringLiteral(" ")) << task(QStringLiteral("two words")) << true;
        QTest::newRow("space needs a space")
            << searchFor(QStringLiteral(" ")) << task(QStringLiteral("oneword")) << false;
        // Trimmed, the query would be found at the very start of the title.
        QTest::newRow("not trimmed") << searchFor(QStringLiteral(" login"))
                                     << task(QStringLiteral("login page")) << false;
        // Needs "Ä" to become "ä", which lower-casing A to Z alone would miss.
        QTest::newRow("full Unicode lower case")
            << searchFor(QStringLiteral("ÄRGER")) << task(QStringLiteral("ärger im büro")) << true;
        // Plain letters in text that is not plain ASCII: the text is still
        // lower-cased as a whole (the Kelvin sign becomes a "k"; a long s
        // stays itself, though a case-insensitive compare would take it for
        // an "s").
        QTest::newRow("Kelvin sign lower-cases to k")
            << searchFor(QStringLiteral("5k")) << task(QStringLiteral("5\u212A resistor")) << true;
        QTest::newRow("ASCII query in accented text")
            << searchFor(QStringLiteral("MENU")) << task(QStringLiteral("Café menu")) << true;
        // U+017F is already lower case and stays so, while Unicode case folding would turn it into
        // "s".
        QTest::newRow("long s is no s")
            << searchFor(QStringLiteral("s")) << task(QStringLiteral("\u017F")) << false;
        // Plain ASCII on both sides: only A to Z differ by case.
        QTest::newRow("found at the very end")
            << searchFor(QStringLiteral("fix")) << task(QStringLiteral("Make a FIX")) << true;
        // The text ends after two of the three letters, so the comparison must stop at its end and
        // report no match.
        QTest::newRow("cut off at the end")
            << searchFor(QStringLiteral("fix")) << task(QStringLiteral("Make a fi")) << false;
        QTest::newRow("query longer than the text")
            << searchFor(QStringLiteral("fixes")) << task(QStringLiteral("fix")) << false;
        // The search must go on after a partial match: "ff" fails at 0, "fi " at 1 and "ff" at 4,
        // before "fix" is found at 5.
        QTest::newRow("after a near miss")
            << searchFor(QStringLiteral("fix")) << task(QStringLiteral("ffi ffix")) << true;
        QTest::newRow("found before accented letters")
            << searchFor(QStringLiteral("fix")) << task(QStringLiteral("FIX the café")) << true;
        // "[" and "{", like "@" and "`", lie 32 apart in ASCII, just as "A" and "a" do. Folding by
        // that one bit without checking for a letter would match them.
        QTest::newRow("brackets are not letters")
            << searchFor(QStringLiteral("[@")) << task(QStringLiteral("{`")) << false;
        // The title is "Task" and there is no description, so "u1" could be found only in the
        // assignees.
        Task assignedOnly = withAssignees(QStringList{u1});
        QTest::newRow("other fields not searched") << searchFor(u1) << assignedOnly << false;

        // Labels: only the ids list counts; chosen labels are alternatives.
        BoardFilters oneLabel;
        oneLabel.labels = {l1};
        BoardFilters twoLabels;
        twoLabels.labels = {l1, l2};
        // The wanted id comes second, so the whole list has to be looked through.
        QTest::newRow("label id present") << oneLabel << withLabels(QStringList{l2, l1}) << true;
        QTest::newRow("no label ids") << oneLabel << withLabels(std::nullopt) << false;
        QTest::newRow("empty label ids") << oneLabel << withLabels(QStringList{}) << false;
        // The embedded object has the wanted id l1, but the ids list holds just l2, and the list
        // decides.
        QTest::newRow("label only embedded")
            << oneLabel << withLabels(QStringList{l2}, QList<TaskLabel>{bug}) << false;
        QTest::newRow("either of two labels") << twoLabels << withLabels(QStringList{l2}) << true;
        QTest::newRow("label ids compare exactly")
            << oneLabel << withLabels(QStringList{QStringLiteral("L1")}) << false;

        // Members: the assignees list only, never the single assignee field.
        BoardFilters oneMember;
        oneMember.assignees = {u1};
        QTest::newRow("member in list")
            << oneMember << withAssignees(QStringList{QStringLiteral("u2"), u1}) << true;
        // An absent list does not fall back on the single assignee, even though that is the member
        // asked for.
        QTest::newRow("single assignee only, list absent")
            << oneMember << withAssignees(std::nullopt, u1) << false;
        QTest::newRow("single assignee only, list empty")
            << oneMember << withAssignees(QStringList{}, u1) << false;

        // A label and a member must both hold.
        BoardFilters labelAndMember;
        labelAndMember.labels = {l1};
        labelAndMember.assignees = {u1};
        // Each builder fills one list, so the labels are added by hand to get a task with both.
        Task both = withAssignees(QStringList{u1});
        both.labels = QStringList{l1};
        QTest::newRow("label and member, both") << labelAndMember << both << true;
        QTest::newRow("label and member, label only")
            << labelAndMember << withLabels(QStringList{l1}) << false;

        // Pull-request state: present and non-empty, spaces included.
        QTest::newRow("no PR passes absent url") << prState(false) << withPR(std::nullopt) << true;
        // An empty url counts as no pull request, the same as an absent one.
        QTest::newRow("no PR passes empty url") << prState(false) << withPR(QString()) << true;
        QTest::newRow("no PR fails linked")
            << prState(false) << withPR(QStringLiteral("https://h/o/r/pull/3")) << false;
        QTest::newRow("has PR passes a space") << prState(true) << withPR(QStringLiteral(" ")) << true;
        QTest::newRow("has PR fails empty url") << prState(true) << withPR(QString()) << false;

        // Pull-request number: "#" and spaces trimmed, compared as text.
        const Task pr12 = withPR(QStringLiteral("https://github.com/o/r/pull/12"));
        QTest::newRow("12") << numbered(QStringLiteral("12")) << pr12 << true;
        QTest::newRow("#12") << numbered(QStringLiteral("#12")) << pr12 << true;
        // "#" and spaces are stripped together from both ends, so " # 12 " leaves "12". Removing
        // one "#" and then nothing more would leave a space behind.
        QTest::newRow("hash and spaces") << numbered(QStringLiteral(" # 12 ")) << pr12 << true;
        // The whole number is compared: 12 is a prefix of 123 and does not match it.
        QTest::newRow("12 is not 123") << numbered(QStringLiteral("12"))
                                       << withPR(QStringLiteral("https://github.com/o/r/pull/123")) << false;
        // Read as numbers, 012 and 12 would be equal; as text they differ.
        QTest::newRow("no numeric comparison") << numbered(QStringLiteral("012")) << pr12 << false;
        // A general whitespace trim would take the tab off and let this pass.
        QTest::newRow("tab stays") << numbered(QStringLiteral("12\t")) << pr12 << false;
        // Trimming leaves nothing to compare, and that does not turn the filter off: a linked task
        // still fails.
        QTest::newRow("lone hash matches nothing") << numbered(QStringLiteral("#")) << pr12 << false;
        QTest::newRow("merge request")
            << numbered(QStringLiteral("7"))
            << withPR(QStringLiteral("https://gitlab.com/g/p/-/merge_requests/7")) << true;
        // The url ends in 12, but not in a pull or merge request path, so it gives no number.
        QTest::newRow("no number in url")
            << numbered(QStringLiteral("12")) << withPR(QStringLiteral("https://example.org/12")) << false;
    }
    void matches()
    {
        QFETCH(BoardFilters, filters);
        QFETCH(Task, task);
        QFETCH(bool, passes);
        QCOMPARE(filters.matches(task), passes);
    }

    void equalityIsFieldByField()
    {
        BoardFilters a;
        QCOMPARE(a, BoardFilters());
        // false differs from unset, so equality has to compare the optional itself.
        a.hasPR = false;
        QVERIFY(a != BoardFilters());
        // Back to the default, so that the next inequality rests on the assignees alone.
        a = BoardFilters();
        a.assignees.insert(QStringLiteral("u1"));
        QVERIFY(a != BoardFilters());
    }
};

} // namespace tst_BoardFilters

ZELVANE_GUILESS_TEST_MAIN(tst_BoardFilters::TestBoardFilters)
#include "tst_BoardFilters.moc"
