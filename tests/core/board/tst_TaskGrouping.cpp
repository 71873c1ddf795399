// The group-by choice and the group heading it gives a task.

#include "BoardFixture.h"
#include "TestMain.h"
#include "core/board/TaskGrouping.h"

#include <QTest>

using namespace zelvane;

namespace tst_TaskGrouping {

// The grouping is a value that turns a task into heading text. Its title() takes the store as well
// as the task, because an assignee is held as an id and its name has to be found among the board's
// members.
class TestTaskGrouping : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> board;

    // Both arguments are optional, so a row can tell an absent list from an empty one. The
    // embedded label objects and the plain id list are set apart, which lets a row make them
    // disagree.
    static Task labelled(std::optional<QList<TaskLabel>> objects,
                         std::optional<QStringList> ids = std::nullopt)
    {
        Task t;
        t.labelObjects = std::move(objects);
        t.labels = std::move(ids);
        return t;
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so the users
    // and members that assigneeTitle() adds cannot leak into another case.
    void init() { board = std::make_unique<BoardFixture>(); }
    void cleanup() { board.reset(); }

    void casesAndRawValues()
    {
        // The comparison is of ordered lists, so moving a case fails here just as removing one
        // does.
        QCOMPARE(TaskGrouping::allCases(),
                 (QList<TaskGrouping>{TaskGrouping::none, TaskGrouping::status, TaskGrouping::assignee,
                                      TaskGrouping::label}));
        QStringList titles, ids;
        for (TaskGrouping g : TaskGrouping::allCases()) {
            titles << g.title();
            ids << g.id();
            // Every raw value must lead back to the case it came from; rawValueIsExact() covers
            // the texts that must lead nowhere.
            QCOMPARE(TaskGrouping::fromRawValue(g.rawValue()), std::optional<TaskGrouping>(g));
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("None"), QStringLiteral("Status"),
                                      QStringLiteral("Assignee"), QStringLiteral("Label")}));
        QCOMPARE(ids, (QStringList{QStringLiteral("none"), QStringLiteral("status"),
                                   QStringLiteral("assignee"), QStringLiteral("label")}));
        // A default-constructed grouping means no grouping.
        QCOMPARE(TaskGrouping(), TaskGrouping(TaskGrouping::none));
    }

    void rawValueIsExact_data()
    {
        QTest::addColumn<QString>("text");
        // The display title differs from the raw value "status" by its capital alone, and it is
        // still refused: nothing is trimmed or case-folded before the match.
        QTest::newRow("title") << "Status";
        QTest::newRow("upper case") << "LABEL";
        QTest::newRow("padded") << " none";
        QTest::newRow("empty") << "";
    }
    void rawValueIsExact()
    {
        QFETCH(QString, text);
        QCOMPARE(TaskGrouping::fromRawValue(text), std::nullopt);
    }

    void statusTitle_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("blocked") << std::optional<QString>(QStringLiteral("blocked")) << "Blocked";
        QTest::newRow("in_progress") << std::optional<QString>(QStringLiteral("in_progress"))
                                     << "In Progress";
        QTest::newRow("changes_requested")
            << std::optional<QString>(QStringLiteral("changes_requested")) << "Changes Requested";
        // The heading does not keep the case of the stored text: IN_REVIEW gives "In Review", just
        // as in_progress gives "In Progress".
        QTest::newRow("shouted") << std::optional<QString>(QStringLiteral("IN_REVIEW")) << "In Review";
        QTest::newRow("missing") << std::optional<QString>() << "Pending";
    }
    void statusTitle()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, title);
        Task t;
        t.status = status;
        QCOMPARE(TaskGrouping(TaskGrouping::status).title(t, *board->store), title);
        // The same task, status and all, has an empty heading when nothing is grouped.
        QCOMPARE(TaskGrouping(TaskGrouping::none).title(t, *board->store), QString());
    }

    void labelTitleFollowsFirstEmbeddedLabel_data()
    {
        QTest::addColumn<Task>("task");
        QTest::addColumn<QString>("title");
        const TaskLabel bug{QStringLiteral("l1"), QStringLiteral("Bug"), std::nullopt};
        const TaskLabel ui{QStringLiteral("l2"), QStringLiteral("UI"), std::nullopt};
        const TaskLabel nameless{QStringLiteral("l3"), std::nullopt, std::nullopt};
        QTest::newRow("absent") << labelled(std::nullopt) << "No label";
        QTest::newRow("empty") << labelled(QList<TaskLabel>{}) << "No label";
        QTest::newRow("first of two") << labelled(QList<TaskLabel>{ui, bug}) << "UI";
        // The id list names l2 while the embedded object is l1, "Bug". The heading follows the
        // object, so the ids play no part here.
        QTest::newRow("ids name another")
            << labelled(QList<TaskLabel>{bug}, QStringList{QStringLiteral("l2")}) << QStringLiteral("Bug");
        // A first label without a name is not skipped in favour of the second: the result is "No
        // label", not "Bug".
        QTest::newRow("first has no name") << labelled(QList<TaskLabel>{nameless, bug}) << "No label";
    }
    void labelTitleFollowsFirstEmbeddedLabel()
    {
        QFETCH(Task, task);
        QFETCH(QString, title);
        QCOMPARE(TaskGrouping(TaskGrouping::label).title(task, *board->store), title);
    }

    // Members come from the board as the store last loaded it.
    void assigneeTitle()
    {
        const QString grace =
            board->fake.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        const QString mailOnly = board->fake.addUser(QString(), QStringLiteral("anon@example.org"));
        const QString nobody = board->fake.addUser(QString(), QString());
        for (const QString& id : {grace, mailOnly, nobody})
            board->fake.addMember(board->boardId, id);
        // Members must be added before this load, since the names are looked up in what the store
        // holds.
        board->load();
        // Three members were added above; the fourth is the fixture's own user, who appears below
        // as "Ada".
        QCOMPARE(board->store->members().size(), 4);

        const TaskGrouping byAssignee(TaskGrouping::assignee);
        // Leaving out the second argument leaves the task's single assignee unset, so the first
        // cases exercise the list alone.
        const auto titleOf = [&](std::optional<QStringList> assignees, std::optional<QString> single = {}) {
            Task t;
            t.assignees = std::move(assignees);
            t.assignee = std::move(single);
            return byAssignee.title(t, *board->store);
        };
        QCOMPARE(titleOf(std::nullopt), QStringLiteral("Unassigned"));
        QCOMPARE(titleOf(QStringList{}), QStringLiteral("Unassigned"));
        // The order of the list decides: the same two people give "Grace" here and "Ada" when
        // swapped.
        QCOMPARE(titleOf(QStringList{grace, board->userId}), QStringLiteral("Grace"));
        QCOMPARE(titleOf(QStringList{board->userId, grace}), QStringLiteral("Ada"));
        // An empty list falls back to the single assignee field.
        QCOMPARE(titleOf(QStringList{}, grace), QStringLiteral("Grace"));
        // A member without a name is headed by the e-mail address. With neither, the heading is
        // "Unknown member", the same as for an id that is not on the board.
        QCOMPARE(titleOf(QStringList{mailOnly}), QStringLiteral("anon@example.org"));
        QCOMPARE(titleOf(QStringList{nobody}), QStringLiteral("Unknown member"));
        QCOMPARE(titleOf(QStringList{QStringLiteral("not-a-member")}), QStringLiteral("Unknown member"));
    }
};

} // namespace tst_TaskGrouping

ZELVANE_GUILESS_TEST_MAIN(tst_TaskGrouping::TestTaskGrouping)
#include "tst_TaskGrouping.moc"
