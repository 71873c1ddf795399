// The card cache: heights outlive the layouts dropped for cards far from
// the view, and a changed task, width or zoom is never answered from it,
// nor laid out again with the texts of its former revision.

#include "TestMain.h"
#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardPainter.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

using namespace zelvane;

namespace tst_TaskCardCache {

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

    // A card with every part a card can show.
    static Task richTask()
    {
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
        rich.createdAt = QStringLiteral("2024-03-05T10:00:00Z");
        rich.endDate = QStringLiteral("2025-05-01");
        return rich;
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
        // Kept narrower where it fits, and read back whole.
        Task accents = a;
        accents.description = QStringLiteral(u"Café **crème** à la carte, über alles");
        QTest::newRow("description in Latin-1") << accents;
        Task wide = a;
        wide.description = QStringLiteral(u"Überprüfen — 確認する *bitte* ✓ 🎉 before the release");
        QTest::newRow("description beyond Latin-1") << wide;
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

    // A card is never painted from what it showed before its task changed:
    // each field the card shows, changed under a card already laid out and
    // drawn, gives the pixels of the changed task drawn afresh.
    // Either from tasks of no list the cache holds (it keeps copies) or from
    // the board's list as a reload replaces it (the cache refers to the
    // records of the list it holds).
    void changedFieldIsPaintedAnew_data()
    {
        QTest::addColumn<Task>("edited");
        QTest::addColumn<bool>("held");
        const Task base = richTask();
        const auto row = [&](const char* name, auto change) {
            Task edited = base;
            change(edited);
            QTest::newRow(name) << edited << false;
            QTest::newRow(QByteArray(name).append(", reloaded").constData()) << edited << true;
        };
        row("title", [](Task& t) { t.title = QStringLiteral("A locked task with everything on its cart"); });
        row("description", [](Task& t) {
            t.description = QStringLiteral("Some **bold** words that wrap over the card's two lines of test");
        });
        row("label name", [](Task& t) { (*t.labelObjects)[0].name = QStringLiteral("Bag"); });
        row("label colour", [](Task& t) { (*t.labelObjects)[1].color = QStringLiteral("#00ff00"); });
        row("label added", [](Task& t) {
            t.labelObjects->append({QStringLiteral("l3"), QStringLiteral("Docs"), QStringLiteral("#0000ff")});
        });
        row("status", [](Task& t) { t.status = QStringLiteral("blocked"); });
        row("assignees gone", [](Task& t) { t.assignees.reset(); });
        row("single assignee", [](Task& t) {
            t.assignees.reset();
            t.assignee = QStringLiteral("u2");
        });
        row("reviewer", [](Task& t) { t.reviewers = QStringList{QStringLiteral("u2")}; });
        row("created, no due date", [](Task& t) {
            t.endDate.reset();
            t.createdAt = QStringLiteral("2023-11-20T10:00:00Z");
        });
        row("due date", [](Task& t) { t.endDate = QStringLiteral("2025-06-11"); });
        row("pull request", [](Task& t) { t.prUrl = QStringLiteral("https://github.com/o/r/pull/43"); });
        row("no pull request", [](Task& t) { t.prUrl.reset(); });
        row("checklist item ticked", [](Task& t) { (*t.checklist)[1].completed = true; });
        row("checklist item added", [](Task& t) { t.checklist->append(ChecklistItem{}); });
        row("author", [](Task& t) {
            t.createdBy = TaskAuthor{std::nullopt, QStringLiteral("Bea"), std::nullopt};
        });
        row("unlocked", [](Task& t) { t.isLocked = false; });
    }
    void changedFieldIsPaintedAnew()
    {
        QFETCH(Task, edited);
        QFETCH(bool, held);
        const Task base = richTask();
        const QList<BoardMember> members{
            {QStringLiteral("u1"), std::nullopt, QStringLiteral("Grace"), {}, {}},
            {QStringLiteral("u2"), std::nullopt, QStringLiteral("Alan"), {}, {}},
            {QStringLiteral("u3"), std::nullopt, QStringLiteral("Zoe"), {}, {}}};
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        const QPalette palette;
        const QColor background = palette.color(QPalette::Base);
        const qreal width = 260;
        const QPointF origin(4, 4);
        const auto direct = [&](const Task& task) {
            QImage image(320, 480, QImage::Format_ARGB32_Premultiplied);
            image.fill(background);
            QPainter painter(&image);
            TaskCardPainter::paint(painter, origin, TaskCardLayout::build(task, width, style, true, members),
                                   task, style, palette, false);
            return image;
        };
        TaskCardCache cache;
        const auto cached = [&](const Task& task) {
            QImage image(320, 480, QImage::Format_ARGB32_Premultiplied);
            image.fill(background);
            QPainter painter(&image);
            cache.paint(painter, origin, task, width, style, true, members, palette, false, background);
            return image;
        };
        // Each revision as a reload brings it: the board's new list, held by
        // the cache from then on, the one before let go.
        QList<Task> board;
        const auto reloaded = [&](const Task& task) -> const Task& {
            if (!held)
                return task;
            board = QList<Task>{task};
            cache.holdRecords(board);
            // Read as the cards read it: a write would copy the list first.
            return board.constFirst();
        };
        // The change shows on the card, or the row would prove nothing.
        QVERIFY(direct(edited) != direct(base));
        QCOMPARE(cached(reloaded(base)), direct(base));
        QVERIFY(cache.exactHeight(held ? board.constFirst() : base, width, style, true, members));

        const Task& now = reloaded(edited);
        QVERIFY(!cache.exactHeight(now, width, style, true, members));
        QVERIFY(!cache.estimatedHeight(now, 1.0));
        QCOMPARE(cached(now), direct(edited));
        // And back again, as an undone edit would.
        QCOMPARE(cached(reloaded(base)), direct(base));
    }

    // A reload that changed one task: the others keep their heights and
    // layouts from the list the cache held, wherever their place in the new
    // one; a task the new list lacks (a filter hides it from the cards
    // shown) keeps its height for when it is back.
    void reloadKeepsWhatDidNotChange()
    {
        TaskCardCache cache;
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        QList<Task> before;
        for (const char* id : {"a", "b", "c", "d"})
            before.append(task(QString::fromLatin1(id), QStringLiteral("Card ") + QString::fromLatin1(id)));
        cache.holdRecords(before);
        for (const Task& t : std::as_const(before))
            (void)cache.layout(t, 200, style, false, {});
        QCOMPARE(cache.layoutsKept(), 4);

        // Each a record of its own, as a reload decodes them; "b" changed,
        // "c" moved to the front, "d" no longer among them.
        QList<Task> after{before[2], before[0], before[1]};
        after[1].title = QStringLiteral("Card a");
        after[2].title = QStringLiteral("Card b, renamed and now long enough to wrap onto two lines");
        const Task hidden = before[3];
        cache.holdRecords(after);
        before.clear();
        // Read as the cards read it: a write would copy the list first.
        const QList<Task>& now = after;

        QCOMPARE(cache.exactHeight(now[0], 200, style, false, {}),
                 TaskCardLayout::build(now[0], 200, style, false).size.height());
        QVERIFY(cache.exactHeight(now[1], 200, style, false, {}));
        QVERIFY(!cache.exactHeight(now[2], 200, style, false, {}));
        QVERIFY(!cache.estimatedHeight(now[2], 1.0));
        QCOMPARE(cache.exactHeight(hidden, 200, style, false, {}),
                 TaskCardLayout::build(hidden, 200, style, false).size.height());
        QCOMPARE(cache.layoutsKept(), 4);
        QCOMPARE(cache.layout(now[2], 200, style, false, {}).titleLines.first().text,
                 TaskCardLayout::build(now[2], 200, style, false).titleLines.first().text);
        QCOMPARE(cache.layoutsKept(), 4);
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
        const Task rich = richTask();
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

} // namespace tst_TaskCardCache

ZELVANE_TEST_MAIN(tst_TaskCardCache::TestTaskCardCache)
#include "tst_TaskCardCache.moc"
