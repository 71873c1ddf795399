/*
 * Checks on shown widgets that the bars are gone while scrolling still works. Qt Test runs
 * initTestCase before the other slots, so the style put on the application there is in force for
 * each widget made later. The data-driven test builds one overflowing widget per row, compares its
 * viewport with its whole rectangle and then sends it a wheel event; the last test scrolls a list
 * by key. Both read the position from the scroll bar objects, which keep value and range even
 * without a size on screen.
 */
#include "TestMain.h"
#include "ui/kit/AppStyle.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace zelvane;

namespace tst_HideScrollBars {

// With the application-wide style no scroll bar takes room or paints, also in
// scroll areas made after it was installed, while wheel, keys and code scroll.
class TestHideScrollBars : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppStyle::install();
        // Keeping the pointer shows whether the second install put another style object in place.
        QStyle* first = QApplication::style();
        AppStyle::install(); // a second install changes nothing
        QCOMPARE(QApplication::style(), first);
        QVERIFY(AppStyle::isInstalled());
    }

    void barsTakeNoRoomAndPaintNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("scroll area") << "area";
        QTest::newRow("list") << "list";
        QTest::newRow("text") << "text";
    }
    void barsTakeNoRoomAndPaintNothing()
    {
        QFETCH(QString, kind);
        // Made after the install, like every screen of the application.
        QAbstractScrollArea* area = nullptr;
        if (kind == QStringLiteral("area")) {
            auto* a = new QScrollArea;
            auto* big = new QLabel(QStringLiteral("content"));
            // Larger than the 300 by 200 area both ways: the vertical range becomes 1000 - 200 =
            // 800.
            big->setMinimumSize(1000, 1000);
            big->setAutoFillBackground(true);
            QPalette p = big->palette();
            p.setColor(QPalette::Window, Qt::white);
            big->setPalette(p);
            a->setWidget(big);
            area = a;
        } else if (kind == QStringLiteral("list")) {
            auto* l = new QListWidget;
            for (int i = 0; i < 300; ++i)
                l->addItem(QStringLiteral("Row %1 with a rather long text that does not fit the width at all")
                               .arg(i));
            area = l;
        } else {
            auto* t = new QPlainTextEdit;
            // Wrapped lines would fit the width and leave the horizontal bar nothing to scroll.
            t->setLineWrapMode(QPlainTextEdit::NoWrap);
            QString text;
            for (int i = 0; i < 300; ++i)
                text += QStringLiteral("Line %1 ").arg(i).repeated(20) + u'\n';
            t->setPlainText(text);
            area = t;
        }
        std::unique_ptr<QAbstractScrollArea> owner(area);
        // A frame would inset the viewport, and the comparison with rect() below would fail for
        // that reason alone.
        area->setFrameShape(QFrame::NoFrame);
        area->resize(300, 200);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area));

        // Without overflow a missing bar would prove nothing, and the wheel could not move the
        // value.
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            QVERIFY(!bar->isVisible() || bar->width() == 0 || bar->height() == 0);
        // The viewport keeps the whole area: no room is set aside for bars.
        QCOMPARE(area->viewport()->geometry(), area->rect());

        // Wheel scrolls.
        const int before = area->verticalScrollBar()->value();
        // An angle delta of -240 is two wheel notches of 120 down, so the value must grow.
        QWheelEvent wheel(QPointF(150, 100), area->viewport()->mapToGlobal(QPointF(150, 100)), QPoint(),
                          QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QVERIFY(area->verticalScrollBar()->value() > before);
    }

    void keysStillScroll()
    {
        QListWidget list;
        for (int i = 0; i < 200; ++i)
            list.addItem(QStringLiteral("Row %1").arg(i));
        list.resize(200, 150);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentRow(0);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_End);
        QCOMPARE(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
        // Rules out a list that fits, where the comparison above would hold as 0 == 0.
        QVERIFY(list.verticalScrollBar()->maximum() > 0);
    }
};

} // namespace tst_HideScrollBars

ZELVANE_TEST_MAIN(tst_HideScrollBars::TestHideScrollBars)
#include "tst_HideScrollBars.moc"
