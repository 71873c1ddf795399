// The card cache: heights outlive the layouts dropped for cards far from
// the view, and a changed task, width or zoom is never answered from it,
// nor laid out again with the texts of its former revision.

#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardPainter.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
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

    // A zoom step back finds the card as it was at the zoom it left: its
    // height and its layout. Two steps on, or once the task changed, that
    // zoom is laid out anew.
    void stepBackFindsTheFormerZoom()
    {
        TaskCardCache cache;
        const Task a =
            task(QStringLiteral("a"), QStringLiteral("A title long enough to wrap onto two lines"));
        const TaskCardStyle one = TaskCardStyle::forZoom(1.0);
        const TaskCardStyle more = TaskCardStyle::forZoom(1.1);
        const qreal atOne = cache.layout(a, 200, one, false, {}).size.height();
        const qreal atMore = cache.layout(a, 200, more, false, {}).size.height();
        QCOMPARE(cache.exactHeight(a, 200, one, false, {}), atOne);
        QCOMPARE(cache.layout(a, 200, one, false, {}).size, TaskCardLayout::build(a, 200, one, false).size);
        QCOMPARE(cache.exactHeight(a, 200, more, false, {}), atMore);
        QCOMPARE(cache.layoutsKept(), 1);

        (void)cache.measure(a, 200, TaskCardStyle::forZoom(1.2), false, {});
        QCOMPARE(cache.exactHeight(a, 200, one, false, {}), atOne);
        QVERIFY(!cache.exactHeight(a, 200, more, false, {}));
        QCOMPARE(cache.layoutsKept(), 0);

        Task edited = a;
        edited.title = QStringLiteral("Another title");
        (void)cache.layout(edited, 200, more, false, {});
        QVERIFY(!cache.exactHeight(edited, 200, one, false, {}));
        QCOMPARE(cache.layout(edited, 200, one, false, {}).titleLines.first().text,
                 QStringLiteral("Another title"));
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

    // A card painted from its kept picture gives the very pixels of the card
    // drawn directly, at any fraction of a device pixel and pixel ratio: at
    // its first place (the picture made), moved by whole device pixels (the
    // picture reused), at another fraction, and back at the first.
    void pictureMatchesDirectDrawing_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<bool>("selected");
        for (const qreal ratio : {1.0, 2.0})
            for (const qreal zoom : {1.0, 1.1}) {
                const QByteArray name = QByteArray::number(ratio) + "x, zoom " + QByteArray::number(zoom);
                QTest::newRow(name.constData()) << ratio << zoom << false;
                const QByteArray selectedName = name + ", selected";
                QTest::newRow(selectedName.constData()) << ratio << zoom << true;
            }
    }
    void pictureMatchesDirectDrawing()
    {
        QFETCH(qreal, ratio);
        QFETCH(qreal, zoom);
        QFETCH(bool, selected);
        Task rich = task(QStringLiteral("r"), QStringLiteral("A locked task with everything on its card"));
        rich.isLocked = true;
        rich.status = QStringLiteral("in_progress");
        rich.prUrl = QStringLiteral("https://github.com/o/r/pull/42");
        rich.assignees = QStringList{QStringLiteral("u1"), QStringLiteral("u2")};
        rich.reviewers = QStringList{QStringLiteral("u1")};
        rich.labelObjects =
            QList<TaskLabel>{{QStringLiteral("l1"), QStringLiteral("Bug"), QStringLiteral("#d73a4a")},
                             {QStringLiteral("l2"), QStringLiteral("UI"), QStringLiteral("#ffffff")}};
        ChecklistItem done;
        done.completed = true;
        rich.checklist = QList<ChecklistItem>{done, ChecklistItem{}, done};
        rich.createdBy = TaskAuthor{std::nullopt, QStringLiteral("Ada"), std::nullopt};
        rich.endDate = QStringLiteral("2025-05-01");
        const QList<BoardMember> members{
            {QStringLiteral("u1"), std::nullopt, QStringLiteral("Grace"), {}, {}}};
        const TaskCardStyle style = TaskCardStyle::forZoom(zoom);
        const QPalette palette;
        const QColor background = palette.color(QPalette::Base);
        const qreal width = 260;
        const TaskCardLayout layout = TaskCardLayout::build(rich, width, style, true, members);

        const auto canvas = [&] {
            QImage image(QSize(320, 480) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(background);
            return image;
        };
        TaskCardCache cache;
        for (const QPointF origin :
             {QPointF(4, 4.3), QPointF(7, 11.3), QPointF(4.25, 17.61), QPointF(4, 4.3)}) {
            QImage direct = canvas();
            {
                QPainter painter(&direct);
                TaskCardPainter::paint(painter, origin, layout, rich, style, palette, selected);
            }
            QImage cached = canvas();
            {
                QPainter painter(&cached);
                cache.paint(painter, origin, rich, width, style, true, members, palette, selected,
                            background);
            }
            QCOMPARE(cached, direct);
        }
    }
};

QTEST_MAIN(TestTaskCardCache)
#include "tst_TaskCardCache.moc"
