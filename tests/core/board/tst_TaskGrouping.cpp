// The group-by choice and the group heading it gives a task.

#include "BoardFixture.h"
#include "core/board/TaskGrouping.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

Q_DECLARE_METATYPE(Task)

class TestTaskGrouping : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> board;

    static Task labelled(std::optional<QList<TaskLabel>> objects,
                         std::optional<QStringList> ids = std::nullopt)
    {
        Task t;
        t.labelObjects = std::move(objects);
        t.labels = std::move(ids);
        return t;
    }

private slots:
    void init() { board = std::make_unique<BoardFixture>(); }
    void cleanup() { board.reset(); }

    void casesAndRawValues()
    {
        QCOMPARE(TaskGrouping::allCases(),
                 (QList<TaskGrouping>{TaskGrouping::none, TaskGrouping::status, TaskGrouping::assignee,
                                      TaskGrouping::label}));
        QStringList titles, ids;
        for (TaskGrouping g : TaskGrouping::allCases()) {
            titles << g.title();
            ids << g.id();
            QCOMPARE(TaskGrouping::fromRawValue(g.rawValue()), std::optional<TaskGrouping>(g));
        }
        QCOMPARE(titles, (QStringList{u"None"_s, u"Status"_s, u"Assignee"_s, u"Label"_s}));
        QCOMPARE(ids, (QStringList{u"none"_s, u"status"_s, u"assignee"_s, u"label"_s}));
        QCOMPARE(TaskGrouping(), TaskGrouping(TaskGrouping::none));
    }

    void rawValueIsExact_data()
    {
        QTest::addColumn<QString>("text");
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
        QTest::newRow("blocked") << std::optional<QString>(u"blocked"_s) << "Blocked";
        QTest::newRow("in_progress") << std::optional<QString>(u"in_progress"_s) << "In Progress";
        QTest::newRow("changes_requested")
            << std::optional<QString>(u"changes_requested"_s) << "Changes Requested";
        QTest::newRow("shouted") << std::optional<QString>(u"IN_REVIEW"_s) << "In Review";
        QTest::newRow("missing") << std::optional<QString>() << "Pending";
    }
    void statusTitle()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, title);
        Task t;
        t.status = status;
        QCOMPARE(TaskGrouping(TaskGrouping::status).title(t, *board->store), title);
        QCOMPARE(TaskGrouping(TaskGrouping::none).title(t, *board->store), QString());
    }

    void labelTitleFollowsFirstEmbeddedLabel_data()
    {
        QTest::addColumn<Task>("task");
        QTest::addColumn<QString>("title");
        const TaskLabel bug{u"l1"_s, QStringLiteral("Bug"), std::nullopt};
        const TaskLabel ui{u"l2"_s, QStringLiteral("UI"), std::nullopt};
        const TaskLabel nameless{u"l3"_s, std::nullopt, std::nullopt};
        QTest::newRow("absent") << labelled(std::nullopt) << "No label";
        QTest::newRow("empty") << labelled(QList<TaskLabel>{}) << "No label";
        QTest::newRow("first of two") << labelled(QList<TaskLabel>{ui, bug}) << "UI";
        QTest::newRow("ids name another")
            << labelled(QList<TaskLabel>{bug}, QStringList{u"l2"_s}) << u"Bug"_s;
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
        const QString grace = board->fake.addUser(u"Grace"_s, u"grace@example.org"_s);
        const QString mailOnly = board->fake.addUser(QString(), u"anon@example.org"_s);
        const QString nobody = board->fake.addUser(QString(), QString());
        for (const QString& id : {grace, mailOnly, nobody})
            board->fake.addMember(board->boardId, id);
        board->load();
        QCOMPARE(board->store->members().size(), 4);

        const TaskGrouping byAssignee(TaskGrouping::assignee);
        const auto titleOf = [&](std::optional<QStringList> assignees, std::optional<QString> single = {}) {
            Task t;
            t.assignees = std::move(assignees);
            t.assignee = std::move(single);
            return byAssignee.title(t, *board->store);
        };
        QCOMPARE(titleOf(std::nullopt), u"Unassigned"_s);
        QCOMPARE(titleOf(QStringList{}), u"Unassigned"_s);
        QCOMPARE(titleOf(QStringList{grace, board->userId}), u"Grace"_s);
        QCOMPARE(titleOf(QStringList{board->userId, grace}), u"Ada"_s);
        QCOMPARE(titleOf(QStringList{}, grace), u"Grace"_s);
        QCOMPARE(titleOf(QStringList{mailOnly}), u"anon@example.org"_s);
        QCOMPARE(titleOf(QStringList{nobody}), u"Unknown member"_s);
        QCOMPARE(titleOf(QStringList{u"not-a-member"_s}), u"Unknown member"_s);
    }
};

QTEST_GUILESS_MAIN(TestTaskGrouping)
#include "tst_TaskGrouping.moc"
