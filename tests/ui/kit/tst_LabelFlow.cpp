// A task's labels drawn by one widget however many there are: what fits of
// them and "+N" for the rest, in a row or one under another.

#include "TestMain.h"
#include "ui/kit/LabelFlow.h"
#include "ui/kit/Theme.h"

#include <QAccessible>
#include <QTest>

using namespace zelvane;

namespace tst_LabelFlow {

namespace {

QList<TaskLabel> labels(int count, const QString& name = QStringLiteral("Label"))
{
    QList<TaskLabel> out;
    for (int i = 1; i <= count; ++i)
        out.append({.id = QStringLiteral("l%1").arg(i), .name = name, .color = QStringLiteral("#22c55e")});
    return out;
}

} // namespace

class TestLabelFlow : public QObject {
    Q_OBJECT

private slots:
    // Whatever the count, a row shows what its width holds and counts the
    // rest; a column shows its lines and counts the rest.
    void showsWhatFitsAndCountsTheRest_data()
    {
        QTest::addColumn<bool>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("more");
        QTest::newRow("row of two") << false << 2 << 2 << QString();
        QTest::newRow("row of a hundred thousand") << false << 100'000 << -1 << QString();
        QTest::newRow("column of three") << true << 3 << 3 << QString();
        QTest::newRow("column of a hundred thousand") << true << 100'000 << 12 << QStringLiteral("+99988");
    }
    void showsWhatFitsAndCountsTheRest()
    {
        QFETCH(bool, column);
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(QString, more);
        LabelFlow flow(column ? LabelFlow::Direction::column : LabelFlow::Direction::row);
        flow.setLabels(labels(count));
        flow.resize(300, column ? flow.heightForWidth(300) : flow.sizeHint().height());
        if (shown < 0) {
            // As many as a row of 300 holds: some, and the rest counted.
            QVERIFY(flow.shownCount() > 1 && flow.shownCount() < 20);
            QCOMPARE(flow.moreText(), QStringLiteral("+") + QString::number(count - flow.shownCount()));
        } else {
            QCOMPARE(flow.shownCount(), shown);
            QCOMPARE(flow.moreText(), more);
        }
        QVERIFY(flow.sizeHint().width() <= 600);
    }

    // A name longer than the row still shows, cut, with the count beside it;
    // a reader hears what shows.
    void longNameIsCutBesideTheCount()
    {
        LabelFlow flow(LabelFlow::Direction::row);
        QList<TaskLabel> list = labels(3);
        list[0].name = QStringLiteral("x").repeated(1'000'000);
        flow.setLabels(list);
        flow.resize(200, flow.sizeHint().height());
        QCOMPARE(flow.shownCount(), 1);
        QCOMPARE(flow.moreText(), QStringLiteral("+2"));
        QVERIFY(flow.accessibleName().endsWith(QStringLiteral(", +2")));
        QVERIFY(flow.accessibleName().size() < 3'000);
    }

    // The name reads on every colour a label can have: black on the
    // palette's white, white on the rest.
    void nameReadsOnItsColour_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("darkText");
        QTest::newRow("white") << QStringLiteral("#FFFFFF") << true;
        QTest::newRow("green") << QStringLiteral("#22c55e") << false;
    }
    void nameReadsOnItsColour()
    {
        QFETCH(QString, color);
        QFETCH(bool, darkText);
        LabelFlow flow(LabelFlow::Direction::row);
        flow.setLabels({{.id = QStringLiteral("l"), .name = QStringLiteral("MMMM"), .color = color}});
        flow.resize(flow.sizeHint());
        const QImage image = flow.grab().toImage();
        int dark = 0;
        int light = 0;
        const QColor fill = *colorFromHex(color);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 255 || qAbs(c.lightness() - fill.lightness()) < 40)
                    continue; // the capsule, its edge, or nothing
                (c.lightness() < fill.lightness() ? dark : light) += 1;
            }
        QVERIFY2(darkText ? dark > 20 : light > 20,
                 qPrintable(QStringLiteral("%1 dark, %2 light").arg(dark).arg(light)));
    }
};

} // namespace tst_LabelFlow

ZELVANE_TEST_MAIN(tst_LabelFlow::TestLabelFlow)
#include "tst_LabelFlow.moc"
