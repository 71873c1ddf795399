// Which tasks pass the board's filters when asked keystroke by keystroke:
// every answer is the one the filter's own rule gives task by task, however
// the searches before it narrowed or widened.

#include "TestMain.h"
#include "core/board/TaskFilterIndex.h"

#include <QTest>

using namespace zelvane;

namespace tst_TaskFilterIndex {

namespace {

Task task(const QString& id, const QString& title, std::optional<QString> description = std::nullopt,
          std::optional<QStringList> labels = std::nullopt)
{
    Task t;
    t.id = id;
    t.title = title;
    t.description = std::move(description);
    t.labels = std::move(labels);
    return t;
}

const QList<Task>& board()
{
    static const QList<Task> tasks{
        task(QStringLiteral("fix"), QStringLiteral("Fix the login"), QStringLiteral("Users cannot sign in")),
        task(QStringLiteral("fig"), QStringLiteral("Figure out caching"), std::nullopt,
             QStringList{QStringLiteral("l1")}),
        task(QStringLiteral("desc"), QStringLiteral("Unrelated"), QStringLiteral("see the FIXME in code")),
        task(QStringLiteral("edge"), QStringLiteral("Title fi"), QStringLiteral("x in description")),
        task(QStringLiteral("kelvin"), QStringLiteral("\u212Aelvin scale")),
        task(QStringLiteral("umlaut"), QStringLiteral("Grüße aus Köln"), QString(),
             QStringList{QStringLiteral("l1")}),
        task(QStringLiteral("empty"), QString()),
    };
    return tasks;
}

BoardFilters searchFor(QStringView text, const QSet<QString>& labels = {})
{
    BoardFilters f;
    f.search = text.toString();
    f.labels = labels;
    return f;
}

QStringList idsOf(const QList<Task>& tasks, const QList<qsizetype>& indexes)
{
    QStringList out;
    for (const qsizetype i : indexes)
        out.append(tasks[i].id);
    return out;
}

QStringList expected(const QList<Task>& tasks, const BoardFilters& filters)
{
    QStringList out;
    for (const Task& t : tasks)
        if (filters.matches(t))
            out.append(t.id);
    return out;
}

} // namespace

class TestTaskFilterIndex : public QObject {
    Q_OBJECT

private slots:
    void keystrokes_data()
    {
        QTest::addColumn<QList<BoardFilters>>("steps");
        const QSet<QString> l1{QStringLiteral("l1")};
        QTest::newRow("narrowing then widening")
            << QList{searchFor(u"f"),  searchFor(u"fi"), searchFor(u"fix"),
                     searchFor(u"fi"), searchFor(u"f"),  searchFor(u"")};
        // A letter taken from the front widens the search: "i" does not hold "fi".
        QTest::newRow("a letter taken from the front")
            << QList{searchFor(u"fi"), searchFor(u"i"), searchFor(u"xi"), searchFor(u"x")};
        // The title ends in "fi" and the description starts with "x": the
        // two are never searched as one text.
        QTest::newRow("no match across title and description")
            << QList{searchFor(u"fi"), searchFor(u"fix"), searchFor(u"fi x")};
        // "…in code" ends one task and "Title fi" starts the next.
        QTest::newRow("no match across tasks")
            << QList{searchFor(u"codet"), searchFor(u"e"), searchFor(u"codet"), searchFor(u"code")};
        QTest::newRow("case and non-ASCII")
            << QList{searchFor(u"K"),     searchFor(u"KEL"),    searchFor(u"GRÜ"),
                     searchFor(u"grüße"), searchFor(u"\u212A"), searchFor(u"ß")};
        QTest::newRow("another filter beside the search")
            << QList{searchFor(u"fi"),  searchFor(u"fi", l1), searchFor(u"fig", l1),
                     searchFor(u"fig"), searchFor(u"", l1),   searchFor(u"g", l1)};
        QTest::newRow("spaces count") << QList{searchFor(u" "), searchFor(u"  "), searchFor(u" ")};
    }

    void keystrokes()
    {
        QFETCH(QList<BoardFilters>, steps);
        TaskFilterIndex index;
        for (const BoardFilters& filters : steps) {
            const QStringList want = expected(board(), filters);
            QCOMPARE(idsOf(board(), index.matching(board(), filters)), want);
            // Asked again, as every column of the screen does.
            QCOMPARE(idsOf(board(), index.matching(board(), filters)), want);
        }
    }

    // A column's cards: its own tasks by order value (none counts as 0),
    // ties in list order, narrowed by the filters and following them as
    // they change.
    void columnOrder()
    {
        const auto inColumn = [](const QString& id, const QString& column, std::optional<double> order) {
            Task t = task(id, id == QStringLiteral("b") ? QStringLiteral("Fix b") : QStringLiteral("Other"));
            t.columnId = column;
            t.order = order;
            return t;
        };
        const QList<Task> tasks{inColumn(QStringLiteral("c"), QStringLiteral("A"), 2),
                                inColumn(QStringLiteral("x"), QStringLiteral("B"), 0),
                                inColumn(QStringLiteral("a"), QStringLiteral("A"), std::nullopt),
                                inColumn(QStringLiteral("b"), QStringLiteral("A"), 1),
                                inColumn(QStringLiteral("a2"), QStringLiteral("A"), 0),
                                task(QStringLiteral("none"), QStringLiteral("Fix nowhere"))};
        TaskFilterIndex index;
        const QString a = QStringLiteral("A");
        QCOMPARE(idsOf(tasks, index.inColumn(tasks, a, {})),
                 (QStringList{QStringLiteral("a"), QStringLiteral("a2"), QStringLiteral("b"),
                              QStringLiteral("c")}));
        QCOMPARE(idsOf(tasks, index.inColumn(tasks, a, searchFor(u"fix"))), QStringList{QStringLiteral("b")});
        QCOMPARE(idsOf(tasks, index.inColumn(tasks, a, searchFor(u"oth"))),
                 (QStringList{QStringLiteral("a"), QStringLiteral("a2"), QStringLiteral("c")}));
        QCOMPARE(idsOf(tasks, index.inColumn(tasks, QStringLiteral("B"), searchFor(u"oth"))),
                 QStringList{QStringLiteral("x")});
        QVERIFY(index.inColumn(tasks, QStringLiteral("gone"), {}).isEmpty());
    }

    // The list replaced (a reload, a teammate's edit):
    // a narrowing search starts over from the new list, not from what
    // passed in the old one.
    void changedTasksStartOver()
    {
        TaskFilterIndex index;
        QList<Task> tasks = board();
        QCOMPARE(idsOf(tasks, index.matching(tasks, searchFor(u"fi"))), expected(tasks, searchFor(u"fi")));
        // Replaced as the store replaces its list: a changed copy.
        QList<Task> changed = tasks;
        changed[4].title = QStringLiteral("Now a fix too");
        QCOMPARE(idsOf(changed, index.matching(changed, searchFor(u"fix"))),
                 expected(changed, searchFor(u"fix")));
        QList<Task> longer = changed;
        longer.append(task(QStringLiteral("new"), QStringLiteral("Fixed later")));
        QCOMPARE(idsOf(longer, index.matching(longer, searchFor(u"fixe"))),
                 QStringList{QStringLiteral("new")});
        const QList<Task> replaced{task(QStringLiteral("other"), QStringLiteral("Fixes elsewhere"))};
        QCOMPARE(idsOf(replaced, index.matching(replaced, searchFor(u"fixe"))),
                 QStringList{QStringLiteral("other")});
    }
};

} // namespace tst_TaskFilterIndex

ZELVANE_TEST_MAIN(tst_TaskFilterIndex::TestTaskFilterIndex)
#include "tst_TaskFilterIndex.moc"
