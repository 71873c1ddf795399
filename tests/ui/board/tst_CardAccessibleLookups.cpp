// What a screen reader pays to look a card up after it has walked a long
// column: the cards in view, asked for by name and state, once every card of
// the column has been in view. The cost must not grow with the cards the
// reader saw before, only with those in view.

#include "BoardScreenFixture.h"
#include "TestMain.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QScrollBar>
#include <QTest>

using namespace zelvane;

namespace tst_CardAccessibleLookups {

class TestCardAccessibleLookups : public QObject {
    Q_OBJECT

private slots:
    void lookupAfterWalk_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::newRow("100 cards") << 100;
        QTest::newRow("400 cards") << 400;
        QTest::newRow("2,000 cards") << 2000;
    }
    void lookupAfterWalk()
    {
        QFETCH(int, tasks);
        BoardScreenFixture f;
        for (int i = 0; i < tasks; ++i)
            f.addTask(f.todo, QStringLiteral("Card %1").arg(i));
        f.open(QSize(1200, 700));
        auto* area = f.window->findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards")).first();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area->viewport());
        QScrollBar* bar = area->verticalScrollBar();

        // Walk the whole column a page at a time, asking for every card shown.
        QSet<QString> seen;
        for (int at = 0;; at += bar->pageStep()) {
            bar->setValue(qMin(at, bar->maximum()));
            for (int i = 0; i < list->childCount(); ++i)
                seen.insert(list->child(i)->text(QAccessible::Name));
            if (at >= bar->maximum())
                break;
        }
        QCOMPARE(seen.size(), tasks);

        bar->setValue(bar->maximum() / 2);
        QVERIFY(list->childCount() > 0);
        QBENCHMARK
        {
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* card = list->child(i);
                QVERIFY(!card->text(QAccessible::Name).isEmpty());
                QVERIFY(card->state().selectable);
                QCOMPARE(list->indexOfChild(card), i);
            }
        }
    }
};

} // namespace tst_CardAccessibleLookups

ZELVANE_TEST_MAIN(tst_CardAccessibleLookups::TestCardAccessibleLookups)
#include "tst_CardAccessibleLookups.moc"
