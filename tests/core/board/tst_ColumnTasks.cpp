// What a column shows and where a drop on it goes: the visible list with its
// group headings, the next visible card, and the rules that complete task and
// column drops, over a board loaded from the in-process service.

#include "BoardFixture.h"
#include "core/board/ColumnTasks.h"

#include <QMimeData>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

class TestColumnTasks : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;

    void addTask(const QString& id, const QString& column, double order, const QString& status = {},
                 const std::optional<QString>& prUrl = {})
    {
        f->addTask(id, column, order, prUrl, status.isEmpty() ? std::nullopt : std::optional(status));
    }
    Column column(const QString& id) const
    {
        for (const Column& c : f->store->columns())
            if (c.id == id)
                return c;
        qFatal("no column");
    }
    QStringList columnOrder(const QString& column) const { return ids(f->store->tasks(column)); }
    // Starts a drag of the item, as its drag source does.
    void drag(BoardDragPayload::Kind kind, const QString& id) { delete f->store->beginDrag(kind, id); }
    // Lets a started move reach the service and the reload land.
    void settle()
    {
        QTRY_VERIFY(f->store->pendingWrites() == 0);
        QVERIFY(f->settle());
    }

private slots:
    void init()
    {
        f = std::make_unique<BoardFixture>();
        f->addColumn(u"A"_s, u"Backlog"_s);
        f->addColumn(u"B"_s, u"Doing"_s);
        f->addColumn(u"PR"_s, u"Review"_s, QStringLiteral("pull_request"));
        f->addColumn(u"M"_s, u"Merged"_s, QStringLiteral("pr_merged"));
        addTask(u"a0"_s, u"A"_s, 0, u"pending"_s);
        addTask(u"a1"_s, u"A"_s, 1, u"in_progress"_s);
        addTask(u"a2"_s, u"A"_s, 2, u"blocked"_s, QStringLiteral("https://github.com/o/r/pull/9"));
        addTask(u"a3"_s, u"A"_s, 3, u"pending"_s);
        addTask(u"b0"_s, u"B"_s, 0);
        f->load();
    }
    void cleanup() { f.reset(); }

    // Filtered and grouped: the kept tasks sorted stably by group title,
    // with a heading where a group begins.
    void visibleListAndHeadings()
    {
        BoardFilters filters;
        ColumnTasks plain = ColumnTasks::build(*f->store, u"A"_s, filters, TaskGrouping::none);
        QCOMPARE(ids(plain.tasks), (QStringList{u"a0"_s, u"a1"_s, u"a2"_s, u"a3"_s}));
        QVERIFY(!plain.startsGroup(u"a0"_s));

        filters.search = QStringLiteral("a");
        ColumnTasks grouped = ColumnTasks::build(*f->store, u"A"_s, filters, TaskGrouping::status);
        QCOMPARE(ids(grouped.tasks), (QStringList{u"a2"_s, u"a1"_s, u"a0"_s, u"a3"_s}));
        QCOMPARE(grouped.headings,
                 (QList<std::optional<QString>>{u"Blocked"_s, u"In Progress"_s, u"Pending"_s, std::nullopt}));
        QCOMPARE(grouped.nextVisibleId(u"a0"_s), std::optional<QString>(u"a3"_s));
        QCOMPARE(grouped.nextVisibleId(u"a3"_s), std::nullopt);

        filters.search = QStringLiteral("a1");
        QCOMPARE(ids(ColumnTasks::build(*f->store, u"A"_s, filters, TaskGrouping::none).tasks),
                 QStringList{u"a1"_s});
    }

    // Where a dropped task lands, by the card's half it was dropped on and
    // the visible neighbours (a filtered-out task is skipped).
    void taskDropPositions_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("column");
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper half of a1") << u"b0"_s << u"A"_s << std::optional<QString>(u"a1"_s)
                                          << QStringList{u"a0"_s, u"b0"_s, u"a1"_s, u"a2"_s, u"a3"_s};
        QTest::newRow("end of column (gap, header, last card)")
            << u"b0"_s << u"A"_s << std::optional<QString>()
            << QStringList{u"a0"_s, u"a1"_s, u"a2"_s, u"a3"_s, u"b0"_s};
        QTest::newRow("within the column, upwards") << u"a3"_s << u"A"_s << std::optional<QString>(u"a0"_s)
                                                    << QStringList{u"a3"_s, u"a0"_s, u"a1"_s, u"a2"_s};
        QTest::newRow("on its own upper half: nothing")
            << u"a1"_s << u"A"_s << std::optional<QString>(u"a1"_s)
            << QStringList{u"a0"_s, u"a1"_s, u"a2"_s, u"a3"_s};
    }
    void taskDropPositions()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, column);
        QFETCH(std::optional<QString>, before);
        QFETCH(QStringList, expected);
        drag(BoardDragPayload::Kind::task, dragged);
        ColumnDrop::dropTask(*f->store, this->column(column), before);
        settle();
        QCOMPARE(columnOrder(column), expected);
        // The service holds the order the screen shows.
        QList<Task> service;
        for (const Task& t : f->serviceBoard().tasks)
            if (t.columnId == column)
                service.append(t);
        std::stable_sort(service.begin(), service.end(), [](const Task& x, const Task& y) {
            return x.order.value_or(0) < y.order.value_or(0);
        });
        QCOMPARE(ids(service), expected);
    }

    // With a2 hidden by the filter, the lower half of a1 means "before a3",
    // which puts the task after a2.
    void lowerHalfSkipsHiddenNeighbour()
    {
        BoardFilters withoutPR;
        withoutPR.hasPR = false; // hides a2
        const ColumnTasks visible = ColumnTasks::build(*f->store, u"A"_s, withoutPR, TaskGrouping::none);
        QCOMPARE(ids(visible.tasks), (QStringList{u"a0"_s, u"a1"_s, u"a3"_s}));
        drag(BoardDragPayload::Kind::task, u"b0"_s);
        ColumnDrop::dropTask(*f->store, column(u"A"_s), visible.nextVisibleId(u"a1"_s));
        settle();
        QCOMPARE(columnOrder(u"A"_s), (QStringList{u"a0"_s, u"a1"_s, u"a2"_s, u"b0"_s, u"a3"_s}));
    }

    // The pull-request prompt comes before the move rule; managed columns
    // refuse with the rule's text; nothing moves while a write is pending.
    void dropRules()
    {
        drag(BoardDragPayload::Kind::task, u"a0"_s);
        Task prompted;
        QCOMPARE(ColumnDrop::dropTask(*f->store, column(u"PR"_s), std::nullopt, &prompted),
                 ColumnDropOutcome::needsPullRequest);
        QCOMPARE(prompted.id, QStringLiteral("a0"));
        QVERIFY(!f->store->error());

        QCOMPARE(ColumnDrop::dropTask(*f->store, column(u"M"_s), std::nullopt), ColumnDropOutcome::refused);
        QCOMPARE(f->store->error(), std::optional<QString>(u"Merged is managed by pull request activity."_s));

        auto gate = f->hold("PATCH", u"/api/brevant/tasks"_s);
        QCOMPARE(ColumnDrop::dropTask(*f->store, column(u"B"_s), std::nullopt), ColumnDropOutcome::started);
        QTRY_VERIFY(f->store->pendingWrites() > 0);
        drag(BoardDragPayload::Kind::task, u"a1"_s);
        QCOMPARE(ColumnDrop::dropTask(*f->store, column(u"B"_s), std::nullopt), ColumnDropOutcome::refused);
        gate->open();
        settle();
        QCOMPARE(columnOrder(u"B"_s), (QStringList{u"b0"_s, u"a0"_s}));
    }

    // Columns go before or after the column dropped on; on itself, nowhere.
    void columnDrops()
    {
        drag(BoardDragPayload::Kind::column, u"A"_s);
        QCOMPARE(ColumnDrop::dropColumn(*f->store, column(u"A"_s), true), ColumnDropOutcome::refused);
        QCOMPARE(ColumnDrop::dropColumn(*f->store, column(u"B"_s), true), ColumnDropOutcome::started);
        settle();
        QStringList order;
        for (const Column& c : f->store->columns())
            order << c.id;
        QCOMPARE(order, (QStringList{u"B"_s, u"A"_s, u"PR"_s, u"M"_s}));
        QStringList service;
        for (const Column& c : f->serviceBoard().columns)
            service << c.id;
        QCOMPARE(service, order);
    }

    // A teammate deletes a column during a drag. A drop on a column that is
    // gone, judged by the column the screen still shows, is refused and sends
    // nothing (no pull-request prompt for it); a card whose own column went
    // still lands where it is dropped.
    void dropsAfterAColumnWent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("lands");
        const int task = int(BoardDragPayload::Kind::task);
        const int column = int(BoardDragPayload::Kind::column);
        QTest::newRow("task onto a deleted column") << task << "a0"
                                                    << "B"
                                                    << "B" << false;
        QTest::newRow("task onto a deleted pull-request column") << task << "a0"
                                                                 << "PR"
                                                                 << "PR" << false;
        QTest::newRow("column onto a deleted column") << column << "A"
                                                      << "B"
                                                      << "B" << false;
        QTest::newRow("deleted column onto another") << column << "B"
                                                     << "A"
                                                     << "B" << false;
        QTest::newRow("task out of a deleted column") << task << "b0"
                                                      << "A"
                                                      << "B" << true;
    }
    void dropsAfterAColumnWent()
    {
        QFETCH(int, kind);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, deleted);
        QFETCH(bool, lands);
        const Column shown = column(target);
        drag(BoardDragPayload::Kind(kind), dragged);
        f->fake.state.columns.removeIf([&](const FakeColumn& c) { return c.id == deleted; });
        f->load();
        f->server.clearRequests();
        Task prompted;
        const ColumnDropOutcome outcome =
            kind == int(BoardDragPayload::Kind::task)
                ? ColumnDrop::dropTask(*f->store, shown, std::nullopt, &prompted)
                : ColumnDrop::dropColumn(*f->store, shown, true);
        QVERIFY(prompted.id.isEmpty());
        QVERIFY(!f->store->error());
        if (lands) {
            QCOMPARE(outcome, ColumnDropOutcome::started);
            settle();
            QCOMPARE(columnOrder(target).last(), dragged);
            QCOMPARE(f->fake.state.task(dragged)->columnId, std::optional<QString>(target));
            return;
        }
        QCOMPARE(outcome, ColumnDropOutcome::refused);
        QVERIFY(f->settle());
        QVERIFY2(f->server.requests().isEmpty(), qPrintable(f->log().join(u", "_s)));
    }

    // An unchanged reload announces no change of tasks, columns, labels or
    // members, and still marks the sync time.
    void unchangedReloadIsQuiet()
    {
        QSignalSpy tasks(f->store.get(), &BoardStore::tasksChanged);
        QSignalSpy columns(f->store.get(), &BoardStore::columnsChanged);
        QSignalSpy labels(f->store.get(), &BoardStore::labelsChanged);
        QSignalSpy members(f->store.get(), &BoardStore::membersChanged);
        QSignalSpy synced(f->store.get(), &BoardStore::lastSyncedAtChanged);
        f->load();
        QCOMPARE(tasks.count() + columns.count() + labels.count() + members.count(), 0);
        QCOMPARE(synced.count(), 1);
        f->fake.addTask(f->boardId, u"B"_s, QStringLiteral("new"));
        f->load();
        QCOMPARE(tasks.count(), 1);
    }
};

QTEST_MAIN(TestColumnTasks)
#include "tst_ColumnTasks.moc"
