#include "TestMain.h"
#include "core/media/PictureBudget.h"

#include <QTest>
#include <memory>

using namespace zelvane;

namespace tst_PictureBudget {

namespace {

// A picture view as the budget sees it: in view or not, holding what it
// told the budget, and giving back what it is asked to.
struct View : PictureBudget::Holder {
    QString name;
    bool inView = false;
    // Points at the test's list and has to be set before the budget can reach the view, since
    // dropPicture uses it unchecked.
    QStringList* drops = nullptr;

    bool pictureInView() const override { return inView; }
    void dropPicture(Drop drop) override
    {
        drops->append(name + (drop == Drop::everything ? QStringLiteral(" all") : QStringLiteral(" bytes")));
    }
};

} // namespace

class TestPictureBudget : public QObject {
    Q_OBJECT

private slots:
    // Steps are "view picture bytes in|out" (that view now holds so much)
    // or "view seen"; after them, what was dropped, in order, and what the
    // budget holds. The limit is 100.
    void dropsInOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("drops");
        QTest::addColumn<qint64>("used");
        // 40 + 10 + 30 + 20 is exactly 100: reaching the limit drops nothing, only going past it
        // does.
        QTest::newRow("within the limit")
            << QStringList{QStringLiteral("a 40 10 out"), QStringLiteral("b 30 20 in")} << QStringList{}
            << 100LL;
        // The first three views hold 100 together; d brings 120, and dropping the 30 of a leaves
        // 90, so b may stay.
        QTest::newRow("out of view first, seen longest ago first")
            << QStringList{QStringLiteral("a 20 10 out"), QStringLiteral("b 20 10 out"),
                           QStringLiteral("c 30 10 in"), QStringLiteral("d 10 10 in")}
            << QStringList{QStringLiteral("a all")} << 90LL;
        QTest::newRow("a view seen again goes later")
            << QStringList{QStringLiteral("a 20 10 out"), QStringLiteral("b 20 10 out"),
                           QStringLiteral("a seen"), QStringLiteral("c 30 10 in"),
                           QStringLiteral("d 10 10 in")}
            << QStringList{QStringLiteral("b all")} << 90LL;
        // Two separate drops: c brings the total to 130 and costs a its 30, then d brings it from
        // 100 back to 130 and costs b its 30.
        QTest::newRow("as many as it takes")
            << QStringList{QStringLiteral("a 20 10 out"), QStringLiteral("b 20 10 out"),
                           QStringLiteral("c 50 20 in"), QStringLiteral("d 30 0 in")}
            << QStringList{QStringLiteral("a all"), QStringLiteral("b all")} << 100LL;
        // At 150, dropping a leaves 140, the bytes of b 110 and those of c 80. The view that has
        // just reported is not spared.
        QTest::newRow("then the bytes of views in view")
            << QStringList{QStringLiteral("a 10 0 out"), QStringLiteral("b 40 30 in"),
                           QStringLiteral("c 40 30 in")}
            << QStringList{QStringLiteral("a all"), QStringLiteral("b bytes"), QStringLiteral("c bytes")}
            << 80LL;
        // Giving up the 5 bytes of b takes 135 to 130. What is left is pictures in view, so the
        // total stays over the limit.
        QTest::newRow("never a picture in view")
            << QStringList{QStringLiteral("a 60 0 in"), QStringLiteral("b 70 5 in")}
            << QStringList{QStringLiteral("b bytes")} << 130LL;
        // With a picture size of 0, a has only its 30 bytes to decode from, so they stay although
        // the total is 120.
        QTest::newRow("not the bytes of a picture still to be decoded")
            << QStringList{QStringLiteral("a 0 30 in"), QStringLiteral("b 90 0 in")} << QStringList{}
            << 120LL;
        // A second report replaces the first instead of adding to it: a goes from 80 to 5, and
        // with the 20 of b that makes 25.
        QTest::newRow("a view that holds less")
            << QStringList{QStringLiteral("a 60 20 in"), QStringLiteral("b 10 10 out"),
                           QStringLiteral("a 5 0 in")}
            << QStringList{} << 25LL;
    }
    void dropsInOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, drops);
        QFETCH(qint64, used);
        PictureBudget budget(100);
        QStringList dropped;
        std::map<QString, std::unique_ptr<View>> views;
        for (const QString& step : steps) {
            const QStringList parts = step.split(QLatin1Char(' '));
            // The first mention of a name creates an empty entry, filled in just below. The budget
            // is given plain pointers, so a later step has to reach the same View object.
            std::unique_ptr<View>& view = views[parts.at(0)];
            if (!view) {
                view = std::make_unique<View>();
                view->name = parts.at(0);
                view->drops = &dropped;
            }
            // A "seen" step has just two parts, so it must leave the loop before parts 2 and 3 are
            // read.
            if (parts.at(1) == QLatin1String("seen")) {
                budget.seen(view.get());
                continue;
            }
            // Set before hold(), which may drop at once and has to find the view's new state when
            // it asks.
            view->inView = parts.at(3) == QLatin1String("in");
            budget.hold(view.get(), parts.at(1).toLongLong(), parts.at(2).toLongLong());
        }
        QCOMPARE(dropped, drops);
        QCOMPARE(budget.used(), used);
    }

    // A view that goes gives its share back; a lower limit drops at once.
    void forgetAndLimit()
    {
        PictureBudget budget(100);
        QStringList dropped;
        View a, b;
        a.name = QStringLiteral("a");
        b.name = QStringLiteral("b");
        a.drops = b.drops = &dropped;
        b.inView = true;
        budget.hold(&a, 30, 10);
        budget.hold(&b, 40, 10);
        budget.forget(&a);
        // 40 + 50 held, less the 40 of a.
        QCOMPARE(budget.used(), 50);
        budget.hold(&a, 30, 10);
        // The total is 90 again; a is out of view and gives up its 40, which brings it under the
        // new limit without touching b.
        budget.setLimit(60);
        QCOMPARE(dropped, QStringList{QStringLiteral("a all")});
        QCOMPARE(budget.used(), 50);
        budget.forget(&b);
        // Forgetting a view twice must not subtract its share twice: the total stays at 0.
        budget.forget(&b);
        QCOMPARE(budget.used(), 0);
    }
};

} // namespace tst_PictureBudget

ZELVANE_TEST_MAIN(tst_PictureBudget::TestPictureBudget)
#include "tst_PictureBudget.moc"
