// A long column opens with its cards in view laid out and the rest laid out
// while the event loop is idle; in the end every card has its exact size,
// and a search that hides cards and lets them back lays nothing out again.

#include "BoardScreenFixture.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/kit/TextField.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QScrollBar>
#include <QTest>

using namespace zelvane;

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
    static qreal exactContent(const QList<Task>& tasks, qreal width)
    {
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        qreal content = 2 * ColumnCardList::listPadding + (tasks.size() - 1) * 8;
        for (const Task& task : tasks)
            content += TaskCardLayout::build(task, width, style, false, {}).size.height();
        return content;
    }

    static qreal shownContent(QAbstractScrollArea* area)
    {
        return area->verticalScrollBar()->maximum() + area->viewport()->height();
    }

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

    void searchKeepsTheHeightsOfHiddenCards()
    {
        BoardScreenFixture f;
        addLongColumn(f);
        BoardView* view = f.open(QSize(1100, 600));
        auto* area = f.find<QAbstractScrollArea>(QStringLiteral("columnCards"));
        const QList<Task> tasks = view->store().tasks(f.todo);
        QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(area->viewport());
        const qreal width = cards->child(0)->rect().width();
        const qreal all = exactContent(tasks, width);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(shownContent(area) - all) <= 2, 10000);

        // "Card 1" hides most cards; clearing the search brings them back
        // at their own heights at once, before any idle time.
        auto* search = f.find<TextField>(QStringLiteral("boardSearch"));
        search->setText(QStringLiteral("Card 1"));
        QCoreApplication::sendPostedEvents();
        QVERIFY(shownContent(area) < all);
        search->setText(QString());
        QCoreApplication::sendPostedEvents();
        QVERIFY2(qAbs(shownContent(area) - all) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(shownContent(area)).arg(all)));
    }
};

QTEST_MAIN(TestLongColumnLayout)
#include "tst_LongColumnLayout.moc"
