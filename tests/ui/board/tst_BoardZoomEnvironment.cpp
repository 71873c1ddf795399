// The zoom factor that the widgets of a board area read.

#include "TestMain.h"
#include "core/board/BoardZoom.h"
#include "ui/board/BoardZoomEnvironment.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

using namespace zelvane;

namespace tst_BoardZoomEnvironment {

namespace {

// Remakes its size from the factor when told, as a card does.
class Sized : public QWidget {
public:
    using QWidget::QWidget;
    qreal seenFactor = 0;
    int changes = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == BoardZoomEnvironment::changeEventType()) {
            ++changes;
            seenFactor = BoardZoomEnvironment::factor(this);
        }
        return QWidget::event(e);
    }
};

} // namespace

class TestBoardZoomEnvironment : public QObject {
    Q_OBJECT

private slots:
    void outsideAnyAreaReadsOne()
    {
        QWidget lone;
        QCOMPARE(BoardZoomEnvironment::factor(&lone), 1.0);
        QCOMPARE(BoardZoomEnvironment::factor(nullptr), 1.0);
    }

    void nearestAreaDecides()
    {
        QWidget screen;
        auto* area = new QWidget(&screen);
        auto* column = new QWidget(area);
        auto* card = new QWidget(column);
        auto* sidePanel = new QWidget(&screen);
        BoardZoomEnvironment::set(area, BoardZoom::factor(150));
        QCOMPARE(BoardZoomEnvironment::factor(area), 1.5);
        QCOMPARE(BoardZoomEnvironment::factor(card), 1.5);
        QCOMPARE(BoardZoomEnvironment::factor(sidePanel), 1.0);
        QCOMPARE(BoardZoomEnvironment::factor(&screen), 1.0);

        // An inner area at the standard factor shields what it holds.
        BoardZoomEnvironment::set(column, 1.0);
        QCOMPARE(BoardZoomEnvironment::factor(card), 1.0);

        // A widget moved out of the area reads the default again.
        card->setParent(sidePanel);
        QCOMPARE(BoardZoomEnvironment::factor(card), 1.0);
    }

    void changeReachesTheWidgetsInside()
    {
        QWidget area;
        auto* holder = new QWidget(&area);
        auto* card = new Sized(holder);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        BoardZoomEnvironment::set(&area, BoardZoom::factor(50));
        QCOMPARE(card->changes, 1);
        QCOMPARE(card->seenFactor, 0.5);
        // Setting the same factor again tells nobody.
        BoardZoomEnvironment::set(&area, 0.5);
        QCOMPARE(card->changes, 1);
        BoardZoomEnvironment::set(&area, BoardZoom::factor(200));
        QCOMPARE(card->changes, 2);
        QCOMPARE(card->seenFactor, 2.0);
    }
};

} // namespace tst_BoardZoomEnvironment

ZELVANE_TEST_MAIN(tst_BoardZoomEnvironment::TestBoardZoomEnvironment)
#include "tst_BoardZoomEnvironment.moc"
