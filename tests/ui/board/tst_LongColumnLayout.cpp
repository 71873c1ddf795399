// A long column opens with its cards in view laid out and the rest laid out
// while the event loop is idle; in the end every card has its exact size,
// and a search that hides cards and lets them back lays nothing out again.

#include "BoardScreenFixture.h"
#include "PaintCount.h"
#include "TestMain.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/kit/TextField.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QScrollBar>
#include <QTest>

using namespace zelvane;

namespace tst_LongColumnLayout {

class TestLongColumnLayout : public QObject {
    Q_OBJECT

    // Titles of many lengths, so that a guessed height is often wrong.
    static void addLongColumn(BoardScreenFixture& f)
    {
        for (int i = 0; i < 150; ++i)
            f.addTask(f.todo, QStringLiteral("Card %1 ").arg(i) +
                                  QStringLiteral("with more words ").repeated((i * 7) % 11));
    }

    // The height of the list's content with every card at its exact size.
    static qreal exactContent(const QList<Task>& tasks, qreal width, qreal zoom = 1.0)
    {
        const TaskCardStyle style = TaskCardStyle::forZoom(zoom);
        qreal content = 2 * ColumnCardList::listPadding + (tasks.size() - 1) * 8 * zoom;
        for (const Task& task : tasks)
            content += TaskCardLayout::build(task, width, style, false, {}).size.height();
        return content;
    }

    static qreal shownContent(QAbstractScrollArea* area)
    {
        return area->verticalScrollBar()->maximum() + area->viewport()->height();
    }

    // A board of one long column, opened in a small window.
    struct LongColumn {
        BoardScreenFixture f;
        BoardView* view;
        QAbstractScrollArea* area;
        QList<Task> tasks;
        QAccessibleInterface* cards;

        LongColumn()
        {
            addLongColumn(f);
            view = f.open(QSize(1100, 600));
            area = f.find<QAbstractScrollArea>(QStringLiteral("columnCards"));
            tasks = view->store().tasks(f.todo);
            cards = QAccessible::queryAccessibleInterface(area->viewport());
        }
        // Whether every card shows at its own height at this card width.
        bool laidOut(qreal width, qreal zoom = 1.0) const
        {
            return qAbs(shownContent(area) - exactContent(tasks, width, zoom)) <= 2;
        }
    };

private slots:
    void openingLaysOutTheCardsInViewFirst()
    {
        BoardScreenFixture f;
        addLongColumn(f);
        BoardView* view = f.open(QSize(1100, 600));
        auto* area = f.find<QAbstractScrollArea>(QStringLiteral("columnCards"));
        QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(area->viewport());
        const QList<Task> tasks = view->store().tasks(f.todo);
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        QVERIFY(cards->childCount() > 0);
        for (int i = 0; i < cards->childCount(); ++i) {
            const QRect rect = cards->child(i)->rect();
            const Task& task = tasks[i];
            QCOMPARE(cards->child(i)->text(QAccessible::Name), task.title);
            const qreal exact = TaskCardLayout::build(task, rect.width(), style, false, {}).size.height();
            QVERIFY2(
                qAbs(rect.height() - exact) <= 2,
                qPrintable(QStringLiteral("%1: %2 vs %3").arg(task.title).arg(rect.height()).arg(exact)));
        }
        const qreal width = cards->child(0)->rect().width();
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(shownContent(area) - exactContent(tasks, width)) <= 2,
            qPrintable(QStringLiteral("%1 vs %2").arg(shownContent(area)).arg(exactContent(tasks, width))),
            10000);
        // Laying out below the view moved nothing in it.
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QCOMPARE(cards->child(0)->text(QAccessible::Name), tasks.first().title);
    }

    // Whoever measures what follows an opening or a zoom step waits for
    // the list's "layingOut" to end: by then every card has its own height,
    // not a guessed or scaled one.
    void layingOutEndsWhenEveryCardHasItsHeight()
    {
        LongColumn c;
        const qreal width = c.cards->child(0)->rect().width();
        QTRY_VERIFY_WITH_TIMEOUT(!c.area->property("layingOut").toBool(), 10000);
        QVERIFY2(c.laidOut(width), qPrintable(QString::number(shownContent(c.area))));

        c.f.find<QAbstractButton>(QStringLiteral("zoomInButton"))->click();
        QVERIFY(c.area->property("layingOut").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!c.area->property("layingOut").toBool(), 10000);
        QVERIFY2(c.laidOut(c.cards->child(0)->rect().width(), 1.1),
                 qPrintable(QString::number(shownContent(c.area))));
        // The zoom is kept for the next board opened.
        c.f.find<QAbstractButton>(QStringLiteral("zoomOutButton"))->click();
    }

    void searchKeepsTheHeightsOfHiddenCards()
    {
        LongColumn c;
        auto* area = c.area;
        const qreal width = c.cards->child(0)->rect().width();
        const qreal all = exactContent(c.tasks, width);
        QTRY_VERIFY_WITH_TIMEOUT(c.laidOut(width), 10000);

        // "Card 1" hides most cards; clearing the search brings them back
        // at their own heights at once, before any idle time.
        auto* search = c.f.find<TextField>(QStringLiteral("boardSearch"));
        search->setText(QStringLiteral("Card 1"));
        QCoreApplication::sendPostedEvents();
        QVERIFY(shownContent(area) < all);
        search->setText(QString());
        QCoreApplication::sendPostedEvents();
        QVERIFY2(qAbs(shownContent(area) - all) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(shownContent(area)).arg(all)));
    }

    // A search picks the cards again with the heights they were laid out
    // at; a task that a reload changed is laid out anew, not given the
    // height its old text had.
    void reloadedTaskTakesItsNewHeight()
    {
        LongColumn c;
        const qreal width = c.cards->child(0)->rect().width();
        QTRY_VERIFY_WITH_TIMEOUT(!c.area->property("layingOut").toBool(), 10000);
        auto* search = c.f.find<TextField>(QStringLiteral("boardSearch"));
        search->setText(QStringLiteral("Card"));
        QCoreApplication::sendPostedEvents();

        c.f.app.service.state.task(c.tasks[2].id)->title =
            QStringLiteral("Card 2 ") + QStringLiteral("now much longer than before ").repeated(6);
        awaitTask(c.view->store().refresh());
        c.tasks = c.view->store().tasks(c.f.todo);
        search->setText(QStringLiteral("Car"));
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!c.area->property("layingOut").toBool(), 10000);
        QVERIFY2(c.laidOut(width),
                 qPrintable(
                     QStringLiteral("%1 vs %2").arg(shownContent(c.area)).arg(exactContent(c.tasks, width))));
    }

    // After a teammate's change in one column, every column reads its cards
    // from the store's new list, those whose cards did not change too: the
    // list before is let go of, not kept in memory beside the new one.
    void reloadLetsGoOfTheBoardsPreviousList()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Stays as it was"));
        const QString changed = f.addTask(f.doing, QStringLiteral("Changes"));
        BoardView* view = f.open();
        QTRY_VERIFY_WITH_TIMEOUT(
            !f.find<QAbstractScrollArea>(QStringLiteral("columnCards"))->property("layingOut").toBool(),
            10000);
        const QList<Task> previous = view->store().tasks();

        f.app.service.state.task(changed)->title = QStringLiteral("Changed");
        awaitTask(view->store().refresh());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(view->store().tasks().size(), 2);
        QVERIFY(!previous.isSharedWith(view->store().tasks()));
        QVERIFY(previous.isDetached());
    }

    // After a zoom step on a column scrolled halfway, the cards above the
    // view are laid out while idle and the view follows them: the cards on
    // screen stay where they are, and nothing is repainted for it.
    void idleLayoutAboveTheViewRepaintsNothing()
    {
        LongColumn c;
        QAbstractScrollArea* area = c.area;
        QAccessibleInterface* cards = c.cards;
        QTRY_VERIFY_WITH_TIMEOUT(c.laidOut(cards->child(0)->rect().width()), 10000);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        c.f.find<QAbstractButton>(QStringLiteral("zoomInButton"))->click();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QString firstShown = cards->child(0)->text(QAccessible::Name);
        const int firstTop = cards->child(0)->rect().top();
        const qreal width = cards->child(0)->rect().width();
        QVERIFY(!c.laidOut(width, 1.1));

        PaintCount paints(area->viewport());
        QTRY_VERIFY_WITH_TIMEOUT(c.laidOut(width, 1.1), 10000);
        // The zoom step's own last frame (its header grows, and the column
        // is laid out and painted once more at the window's next frame) may
        // come after the events above; the idle layout's slices, three or
        // more here, add nothing to it.
        QVERIFY2(paints.seen <= 1, qPrintable(QString::number(paints.seen)));
        QCOMPARE(cards->child(0)->text(QAccessible::Name), firstShown);
        QVERIFY(qAbs(cards->child(0)->rect().top() - firstTop) <= 1);
    }
};

} // namespace tst_LongColumnLayout

ZELVANE_TEST_MAIN(tst_LongColumnLayout::TestLongColumnLayout)
#include "tst_LongColumnLayout.moc"
