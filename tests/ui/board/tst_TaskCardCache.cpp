// The card cache: heights outlive the layouts dropped for cards far from
// the view, and a changed task, width or zoom is never answered from it,
// nor laid out again with the texts of its former revision.

#include "ui/board/TaskCardCache.h"

#include <QTest>

using namespace zelvane;

Q_DECLARE_METATYPE(Task)

class TestTaskCardCache : public QObject {
    Q_OBJECT

    static Task task(const QString& id, const QString& title)
    {
        Task t;
        t.id = id;
        t.title = title;
        t.description = QStringLiteral("Some **bold** words that wrap over the card's two lines of text");
        return t;
    }

private slots:
    void heightsOutliveDroppedLayouts()
    {
        TaskCardCache cache;
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        const Task a =
            task(QStringLiteral("a"), QStringLiteral("A title long enough to wrap onto two lines"));
        const Task b = task(QStringLiteral("b"), QStringLiteral("Short"));
        const TaskCardLayout exactA = TaskCardLayout::build(a, 200, style, false);
        const TaskCardLayout exactB = TaskCardLayout::build(b, 200, style, false);

        QCOMPARE(cache.layout(a, 200, style, false, {}).size, exactA.size);
        // Measured only: the height is kept, the lines are not.
        QCOMPARE(cache.measure(b, 200, style, false, {}), exactB.size.height());
        QCOMPARE(cache.layoutsKept(), 1);

        cache.dropLayoutsExcept({});
        QCOMPARE(cache.layoutsKept(), 0);
        QCOMPARE(cache.exactHeight(a, 200, style, false, {}), exactA.size.height());
        QCOMPARE(cache.exactHeight(b, 200, style, false, {}), exactB.size.height());
        // Laid out again when needed, as before.
        const TaskCardLayout& again = cache.layout(a, 200, style, false, {});
        QCOMPARE(again.size, exactA.size);
        QCOMPARE(again.titleLines.size(), exactA.titleLines.size());
        QCOMPARE(again.descriptionLines.first().text, exactA.descriptionLines.first().text);
        QCOMPARE(cache.layoutsKept(), 1);
    }

    void changedInputsAreNotAnsweredFromTheCache()
    {
        TaskCardCache cache;
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        const Task a = task(QStringLiteral("a"), QStringLiteral("Title"));
        const qreal height = cache.measure(a, 200, style, false, {});

        QVERIFY(!cache.exactHeight(a, 160, style, false, {}));
        QVERIFY(!cache.exactHeight(a, 200, TaskCardStyle::forZoom(1.5), false, {}));
        QVERIFY(!cache.exactHeight(a, 200, style, true, {}));
        // Another zoom gives the old height scaled, until laid out again.
        QCOMPARE(cache.estimatedHeight(a, 2.0), 2 * height);

        Task edited = a;
        edited.title = QStringLiteral("Another title");
        QVERIFY(!cache.exactHeight(edited, 200, style, false, {}));
        QVERIFY(!cache.estimatedHeight(edited, 1.0));

        cache.prune({});
        QVERIFY(!cache.exactHeight(a, 200, style, false, {}));
        QCOMPARE(cache.size(), 0);
    }

    // A new layout of the same task (another zoom) reuses its converted
    // description and its date; an edited task has them worked out anew.
    void texts_data()
    {
        QTest::addColumn<Task>("edited");
        Task a = task(QStringLiteral("a"), QStringLiteral("Title"));
        a.createdAt = QStringLiteral("2024-03-05T10:00:00Z");
        QTest::newRow("unchanged") << a;
        Task description = a;
        description.description = QStringLiteral("Now *other* words");
        QTest::newRow("description") << description;
        Task due = a;
        due.endDate = QStringLiteral("2024-04-01");
        QTest::newRow("due date") << due;
        Task created = a;
        created.createdAt = QStringLiteral("2023-11-20T10:00:00Z");
        QTest::newRow("created") << created;
    }
    void texts()
    {
        QFETCH(Task, edited);
        TaskCardCache cache;
        Task a = task(QStringLiteral("a"), QStringLiteral("Title"));
        a.createdAt = QStringLiteral("2024-03-05T10:00:00Z");
        (void)cache.layout(a, 200, TaskCardStyle::forZoom(1.0), false, {});

        const TaskCardStyle zoomed = TaskCardStyle::forZoom(1.5);
        const TaskCardLayout& layout = cache.layout(edited, 200, zoomed, false, {});
        const TaskCardLayout expected = TaskCardLayout::build(edited, 200, zoomed, false);
        QCOMPARE(layout.descriptionLines.size(), expected.descriptionLines.size());
        for (qsizetype i = 0; i < expected.descriptionLines.size(); ++i)
            QCOMPARE(layout.descriptionLines[i].text, expected.descriptionLines[i].text);
        QVERIFY(layout.date && expected.date);
        QCOMPARE(layout.date->text, expected.date->text);
        QCOMPARE(layout.size, expected.size);
    }
};

QTEST_MAIN(TestTaskCardCache)
#include "tst_TaskCardCache.moc"
