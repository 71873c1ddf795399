/*
 * Checks that dragging or wheeling over a board canvas scrolls it sideways, while clicks, small
 * moves and presses on marked views still reach the widgets beneath. Each test builds a shown
 * window, sends it hand-made events as the windowing system would, and compares the scroll offset
 * with what the recording widgets got. The surface sits on the scroll area and sees the events
 * first; it shares the state of a pan with the controller. The last two tests end the scroll area
 * or the controller early, to show that the one left behind copes.
 */
#include "TestMain.h"
#include "core/board/BoardPanController.h"
#include "ui/board/BoardPanSurface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace zelvane;

namespace tst_BoardPanningSurface {

namespace {

// A view that notes the mouse events it gets, as a card or the board
// background would handle them.
class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<QEvent::Type> events;

protected:
    // Accepted in record(), so Qt makes this widget the holder of the pointer: the moves and the
    // release that follow come here too, even outside its bounds. An ignored press would climb to
    // the parent instead.
    void mousePressEvent(QMouseEvent* e) override { record(e); }
    void mouseMoveEvent(QMouseEvent* e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record(e); }
    void enterEvent(QEnterEvent*) override { entered = true; }
    // Counted but ignored, so the wheel goes on to the scroll area around this widget, as it would
    // from a plain card.
    void wheelEvent(QWheelEvent* e) override
    {
        ++wheels;
        e->ignore();
    }

public:
    bool entered = false;
    int wheels = 0;

private:
    void record(QMouseEvent* e)
    {
        events.append(e->type());
        e->accept();
    }
};

// What a view gets when nothing is held back from it.
const QList<QEvent::Type> pressMoveRelease{QEvent::MouseButtonPress, QEvent::MouseMove,
                                           QEvent::MouseButtonRelease};

} // namespace

// A window with a horizontal board canvas: 400 points visible of 1000, at
// (50, 50) in the window. On the canvas a card and a column that scrolls
// vertically. Events go to the window as the windowing system delivers them;
// Qt hands them on to the views.
class TestBoardPanningSurface : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // These belong to the window through their Qt parents. They dangle once it is gone, until
    // init() sets them again.
    QScrollArea* m_board = nullptr;
    Recorder* m_background = nullptr;
    Recorder* m_card = nullptr;
    QScrollArea* m_column = nullptr;
    Recorder* m_columnContent = nullptr;
    std::unique_ptr<BoardPanController> m_controller;

    // The handle exists once the window has been shown, so this is of use only after init().
    QWindow* window() const { return m_window->windowHandle(); }
    int boardOffset() const { return m_board->horizontalScrollBar()->value(); }

    // The point is in window coordinates, and the window is the receiver, so it serves as local
    // and as scene position. A move names no button of its own; buttons is the state after the
    // event, which is why release() passes none.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, QWindow* target = nullptr)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, m_window->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&event); // as from the windowing system
        QCoreApplication::sendEvent(target ? target : window(), &event);
    }
    void press(QPointF at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveTo(QPointF at) { mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void wheel(QPointF at, QPoint angleDelta, QPoint pixelDelta = {}, Qt::KeyboardModifiers modifiers = {})
    {
        QWheelEvent event(at, m_window->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        // Spontaneous, so that an ignored wheel climbs to the parents as a
        // real one does.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QCoreApplication::sendEvent(window(), &event);
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 400);
        m_board = new QScrollArea(m_window.get());
        // The board covers x from 50 to 450 and y from 50 to 350. With no frame and no visible
        // bars the viewport is the full 400 wide, so the offset runs from 0 to 1000 - 400 = 600. A
        // window point x lies at x - 50 + offset on the canvas.
        m_board->setGeometry(50, 50, 400, 300);
        m_board->setFrameShape(QFrame::NoFrame);
        m_board->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_board->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_background = new Recorder;
        m_background->resize(1000, 300);
        m_card = new Recorder(m_background);
        m_card->setGeometry(20, 20, 100, 60);
        m_column = new QScrollArea(m_background);
        m_column->setGeometry(220, 0, 100, 300);
        m_columnContent = new Recorder;
        auto* columnContent = m_columnContent;
        // Far higher than the column's 300, so the column has something to scroll vertically.
        columnContent->resize(100, 2000);
        m_column->setWidget(columnContent);
        m_board->setWidget(m_background);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        m_controller = std::make_unique<BoardPanController>();
        // Not kept in a member: the surface becomes a child of the scroll area and goes with it.
        new BoardPanSurface(m_board, m_controller.get());
        boardPanExcluded(m_card, m_controller.get());
        // Starts away from both ends, with 100 to the left and 500 to the right, so a pan or a
        // wheel can show either direction.
        m_board->horizontalScrollBar()->setValue(100);
    }
    void cleanup()
    {
        // The window goes first and takes the surface along while the controller it uses still
        // exists.
        m_window.reset();
        m_controller.reset();
    }

    void clickReachesViews()
    {
        // With the board at 100 this is 350 on the canvas, right of the column, so the background
        // gets the press. The 2 points of movement stay under the pan threshold.
        press({300, 200});
        moveTo({302, 201});
        release({302, 201});
        QCOMPARE(boardOffset(), 100);
        QCOMPARE(m_background->events, pressMoveRelease);
    }

    void dragOnBackgroundPans()
    {
        press({300, 200});
        moveTo({302, 200});
        moveTo({320, 230});
        // The offset follows the distance from the press, not from where the pan began: 100 - (340
        // - 300) = 60. The 30 points down in the step before have no effect.
        moveTo({340, 200});
        QCOMPARE(boardOffset(), 60);
        release({340, 200});
        // Only the move under the threshold got through; the release was used up.
        QCOMPARE(m_background->events, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseMove}));

        // The next click is a click again.
        m_background->events.clear();
        press({420, 200});
        release({420, 200});
        QCOMPARE(m_background->events,
                 (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
        QCOMPARE(boardOffset(), 60);
    }

    // The release must not leave the background holding the pointer: moving
    // over a card afterwards enters the card, after a pan as after a click.
    void hoverAfterRelease_data()
    {
        QTest::addColumn<int>("dx");
        QTest::newRow("click") << 0;
        QTest::newRow("pan") << -40;
    }
    void hoverAfterRelease()
    {
        QFETCH(int, dx);
        m_board->horizontalScrollBar()->setValue(0);
        // With the board at its start this is 250 on the canvas, which falls on the column, so the
        // pan begins over a column's content.
        press({300, 200});
        moveTo({300.0 + dx, 200});
        release({300.0 + dx, 200});
        QCOMPARE(boardOffset(), -dx);
        m_card->entered = false;
        // The middle of the card where it now lies: its left edge is at 20 on the canvas and has
        // moved along by dx. After the pan that gives x = 50 + 20 - 40 + 50 = 80.
        const QPointF overCard(50 + 20 + dx + 50, 50 + 20 + 30);
        mouse(QEvent::MouseMove, overCard, Qt::NoButton);
        // A second move, one point on, so the enter event may come with either of the two.
        mouse(QEvent::MouseMove, overCard + QPointF(1, 0), Qt::NoButton);
        QVERIFY(m_card->entered);
    }

    void edges_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("expected");
        // From 100, a drag of 300 to the right would lead to -200 and stops at 0; 700 to the left
        // would lead to 800 and stops at 600. That last point is outside the window, and the drag
        // still counts.
        QTest::newRow("not before the left edge") << 300 << 0;
        QTest::newRow("not past the right edge") << -700 << 600;
    }
    void edges()
    {
        QFETCH(int, dx);
        QFETCH(int, expected);
        press({300, 200});
        moveTo({300.0 + dx / 2, 200});
        moveTo({300.0 + dx, 200});
        QCOMPARE(boardOffset(), expected);
        release({300.0 + dx, 200});
    }

    void pressOnExcludedCardNeverPans()
    {
        m_board->horizontalScrollBar()->setValue(0);
        const QPointF cardPoint(50 + 20 + 50, 50 + 20 + 30);
        // The card accepted the press and so keeps the pointer: it gets both moves and the
        // release, though the last point is far off the card. The same 40 points pan the board
        // when the press is elsewhere.
        press(cardPoint);
        moveTo(cardPoint + QPointF(40, 0));
        moveTo(cardPoint + QPointF(200, 0));
        release(cardPoint + QPointF(200, 0));
        QCOMPARE(boardOffset(), 0);
        QCOMPARE(m_card->events, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseMove,
                                                      QEvent::MouseMove, QEvent::MouseButtonRelease}));
    }

    // A marked view that is hidden, lies in another window or is clipped away
    // where the press lands blocks nothing.
    void excludedViewThatDoesNotBlock_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("other window") << "other window";
        QTest::newRow("clipped away") << "clipped";
    }
    void excludedViewThatDoesNotBlock()
    {
        QFETCH(QString, how);
        m_board->horizontalScrollBar()->setValue(0);
        const QPointF at(50 + 60, 50 + 150); // on the background, board at its start
        std::unique_ptr<QWidget> otherWindow;
        auto* marked = new QWidget(m_background);
        marked->setGeometry(40, 120, 80, 80); // covers `at`
        if (how == QStringLiteral("hidden")) {
            marked->hide();
        } else if (how == QStringLiteral("other window")) {
            // Nothing may cover the point in the board's own window. The new view fills a window
            // of the same size, so the point would hit it if the windows were not told apart.
            delete marked;
            otherWindow = std::make_unique<QWidget>();
            otherWindow->resize(600, 400);
            marked = new QWidget(otherWindow.get());
            marked->setGeometry(0, 0, 600, 400);
            otherWindow->show();
            QVERIFY(QTest::qWaitForWindowExposed(otherWindow.get()));
        } else {
            // A parent that shows only its upper 20 points of the marked view.
            auto* clip = new QWidget(m_background);
            // The clip ends at y = 140 on the canvas while the press is at 150, so the marked view
            // covers the point by its geometry but is not to be seen there.
            clip->setGeometry(40, 120, 80, 20);
            // A change of parent hides the widget and leaves its position to be read in the new
            // parent, so the geometry is set again and show() follows below.
            marked->setParent(clip);
            marked->setGeometry(0, 0, 80, 80);
            clip->show();
        }
        // A child added to a window already on screen stays hidden until shown. The hidden case is
        // then hidden again, so that it is marked in that state.
        marked->show();
        if (how == QStringLiteral("hidden"))
            marked->hide();
        boardPanExcluded(marked, m_controller.get());

        press(at);
        // The board is at its start, so the drag must go left to have room.
        moveTo(at + QPointF(-50, 0));
        QCOMPARE(boardOffset(), 50);
        release(at + QPointF(-50, 0));
    }

    void wheel_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("boardDirection"); // -1, 0, 1
        QTest::addColumn<bool>("reachesColumn");
        // At offset 100 the column spans 170 to 270 in the window, and this is its middle. Of the
        // card just 50 to 70 remains in sight.
        const QPointF overColumn(50 + 220 - 100 + 50, 150);
        const QPointF overCard(60, 80); // the part of the card still in sight
        QTest::newRow("shift + wheel down over the background")
            << QPointF(300, 200) << QPoint(0, -120) << QPoint() << true << 1 << false;
        QTest::newRow("shift + wheel up")
            << QPointF(300, 200) << QPoint(0, 120) << QPoint() << true << -1 << false;
        // Mostly sideways with a little vertical drift, and with pixel deltas as a touchpad sends
        // them: the board takes all of it, and the column must not see the drift.
        QTest::newRow("sideways swipe over a column")
            << overColumn << QPoint(-60, 10) << QPoint(-30, 5) << false << 1 << false;
        QTest::newRow("sideways wheel over a card")
            << overCard << QPoint(-120, 0) << QPoint() << false << 1 << false;
        QTest::newRow("vertical wheel over a column reaches the column")
            << overColumn << QPoint(0, -120) << QPoint() << false << 0 << true;
        QTest::newRow("outside the board")
            << QPointF(520, 200) << QPoint(-120, 0) << QPoint() << false << 0 << false;
    }
    void wheel()
    {
        QFETCH(QPointF, at);
        QFETCH(QPoint, angleDelta);
        QFETCH(QPoint, pixelDelta);
        QFETCH(bool, shift);
        QFETCH(int, boardDirection);
        QFETCH(bool, reachesColumn);
        wheel(at, angleDelta, pixelDelta, shift ? Qt::ShiftModifier : Qt::NoModifier);
        const int moved = boardOffset() - 100;
        // Gives -1, 0 or 1. How far one notch scrolls is left open, only the direction is checked.
        QCOMPARE((moved > 0) - (moved < 0), boardDirection);
        QCOMPARE(m_columnContent->wheels > 0, reachesColumn);
    }

    // The filter goes with the board's scroll area; nothing is tracked after.
    void surfaceGoesWithScrollArea()
    {
        QPointer<BoardPanSurface> surface = m_board->findChild<BoardPanSurface*>();
        QVERIFY(surface && surface->isInstalled());
        QCOMPARE(m_controller->surface(), surface.data());
        press({300, 200});
        moveTo({340, 200});
        // The button is still down, so the scroll area is deleted in the middle of a pan.
        QVERIFY(m_controller->moved());

        // Takes the canvas and the surface along. The window stays and still gets events, so the
        // presses below show that no filter is left to track them.
        delete m_board;
        QVERIFY(!surface);
        QVERIFY(!m_controller->surface());
        QVERIFY(!m_controller->moved() && !m_controller->start());
        press({300, 200});
        moveTo({340, 200});
        release({340, 200});
        QVERIFY(!m_controller->start());
    }

    void controllerGoneEventsPass()
    {
        // The reverse of the order in cleanup(): the surface is still in place but has no
        // controller, so it must let the whole drag through to the background.
        m_controller.reset();
        press({300, 200});
        moveTo({340, 200});
        release({340, 200});
        QCOMPARE(boardOffset(), 100);
        QCOMPARE(m_background->events, pressMoveRelease);
    }
};

} // namespace tst_BoardPanningSurface

ZELVANE_TEST_MAIN(tst_BoardPanningSurface::TestBoardPanningSurface)
#include "tst_BoardPanningSurface.moc"
