/*
 * Drives a board's pan controller with made-up presses, moves and wheel turns and reads the
 * outcome from a fake surface. The controller asks the surface where the board lies, which views
 * block a press and how far the document reaches, then scrolls it through scrollTo or
 * scrollHorizontally. A gesture runs begin, drag for each move, then end; drag tells whether the
 * move was used up, and end whether the gesture became a pan. The surface and the windows are
 * members shared by the tests, and init resets the surface and makes a new controller before each
 * run.
 */
#include "TestMain.h"
#include "core/board/BoardPanController.h"

#include <QRectF>
#include <QTest>
#include <map>

using namespace zelvane;

namespace tst_BoardPanningController {

namespace {

// A board canvas in one window: the visible part spans `viewport` in window
// coordinates and scrolls over a document from 0 to `documentWidth`.
class FakeSurface : public BoardPanController::Surface {
public:
    // Windows are told apart by address alone, so plain QObjects can stand for them.
    const QObject* window = nullptr;
    // With 400 visible of a document 1000 wide, the origin can run from 0 to 600.
    QRectF viewport{0, 0, 400, 300};
    QPointF scrollOrigin;
    // Empty stands for a canvas that has no document yet.
    std::optional<double> documentWidth = 1000.0;
    std::map<const QObject*, QRectF> blocking; // excluded views and where they lie
    // Kept apart from scrollOrigin, so a test can tell that no scroll was asked for from one that
    // left the origin where it was.
    QList<QPointF> scrolls;
    QList<BoardPanController::Scroll> wheels;

    bool contains(QPointF point, const QObject* w) const override
    {
        return w == window && viewport.contains(point);
    }
    // Blocks only in the surface's own window and inside the rectangle set for that view; a view
    // without an entry blocks nothing.
    bool blocks(QObject* view, QPointF point, const QObject* w) const override
    {
        auto it = blocking.find(view);
        return w == window && it != blocking.end() && it->second.contains(point);
    }
    QPointF origin() const override { return scrollOrigin; }
    double visibleWidth() const override { return viewport.width(); }
    std::optional<std::pair<double, double>> documentSpan() const override
    {
        if (!documentWidth)
            return std::nullopt;
        return std::make_pair(0.0, *documentWidth);
    }
    // Takes the origin as given, without limiting it, so the limits seen in the drag rows must
    // come from the controller.
    void scrollTo(QPointF origin) override
    {
        scrollOrigin = origin;
        scrolls.append(origin);
    }
    void scrollHorizontally(const BoardPanController::Scroll& scroll) override { wheels.append(scroll); }
};

} // namespace

class TestBoardPanningController : public QObject {
    Q_OBJECT

    QObject m_window;
    QObject m_otherWindow;
    FakeSurface m_surface;
    // Declared after the surface it points to, so it is destroyed first.
    std::unique_ptr<BoardPanController> m_controller;

private slots:
    void init()
    {
        // Assigning a new surface clears the recorded scrolls and blocking views, but also the
        // window, which is why that is set again below.
        m_surface = FakeSurface{};
        m_surface.window = &m_window;
        m_controller = std::make_unique<BoardPanController>();
        m_controller->setSurface(&m_surface);
    }

    void drag_data()
    {
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("documentWidth");
        QTest::addColumn<QList<QPointF>>("moves"); // the press is at (200, 100)
        // One entry per move: whether drag used it up or let it pass.
        QTest::addColumn<QList<bool>>("usedUp");
        QTest::addColumn<double>("finalOrigin");

        // Distance is measured from the press, not from the move before: 202 and 198 are 4 apart,
        // but each is 2 from 200.
        QTest::newRow("click: under the threshold")
            << 100.0 << 1000.0 << QList<QPointF>{{202, 100}, {198, 101}} << QList<bool>{false, false}
            << 100.0;
        // The content follows the pointer, so the origin moves the other way: 100 - (240 - 200) =
        // 60.
        QTest::newRow("40 right scrolls back 40")
            << 100.0 << 1000.0 << QList<QPointF>{{220, 100}, {240, 100}} << QList<bool>{true, true} << 60.0;
        // The threshold includes 3 itself: 200 - 197 = 3, and the origin becomes 100 + 3 = 103.
        QTest::newRow("3 points is a pan")
            << 100.0 << 1000.0 << QList<QPointF>{{197, 100}} << QList<bool>{true} << 103.0;
        QTest::newRow("2.9 points is not")
            << 100.0 << 1000.0 << QList<QPointF>{{202.9, 100}} << QList<bool>{false} << 100.0;
        // The threshold counts only until it is first passed. After 210 has started the pan, 201
        // is used up though just 1 from the press, and 200 brings the origin back to 100.
        QTest::newRow("once panning, small moves pan")
            << 100.0 << 1000.0 << QList<QPointF>{{210, 100}, {201, 100}, {200, 100}}
            << QList<bool>{true, true, true} << 100.0;
        // Vertical distance does not help to reach the threshold: 50 down leaves the sideways 2
        // below 3.
        QTest::newRow("down 50, sideways 2: never")
            << 100.0 << 1000.0 << QList<QPointF>{{201, 120}, {202, 150}} << QList<bool>{false, false}
            << 100.0;
        QTest::newRow("vertical movement ignored while panning")
            << 100.0 << 1000.0 << QList<QPointF>{{190, 40}, {190, 250}} << QList<bool>{true, true} << 110.0;
        // 20 - 100 would be -80, so the origin stops at 0.
        QTest::newRow("not before the left edge")
            << 20.0 << 1000.0 << QList<QPointF>{{300, 100}} << QList<bool>{true} << 0.0;
        // 500 + 300 would be 800, but the last origin is 1000 - 400 = 600.
        QTest::newRow("not past the right edge")
            << 500.0 << 1000.0 << QList<QPointF>{{-100, 100}} << QList<bool>{true} << 600.0;
        // The document is narrower than the 400 visible, so the origin has nowhere to go; the
        // moves still count as a pan and are used up.
        QTest::newRow("all columns fit: stays put")
            << 0.0 << 300.0 << QList<QPointF>{{100, 100}, {260, 100}} << QList<bool>{true, true} << 0.0;
    }
    void drag()
    {
        QFETCH(double, origin);
        QFETCH(double, documentWidth);
        QFETCH(QList<QPointF>, moves);
        QFETCH(QList<bool>, usedUp);
        QFETCH(double, finalOrigin);
        m_surface.scrollOrigin = {origin, 30};
        m_surface.documentWidth = documentWidth;

        m_controller->begin({200, 100}, &m_window);
        QCOMPARE(m_controller->start(), std::optional<QPointF>(QPointF(200, 100)));
        QList<bool> results;
        for (const QPointF& move : moves)
            results.append(m_controller->drag(move));
        QCOMPARE(results, usedUp);
        QCOMPARE(m_surface.scrollOrigin, QPointF(finalOrigin, 30)); // the vertical position never changes
        // One used-up move makes the gesture a pan, and end has to report the same.
        const bool panned = usedUp.contains(true);
        QCOMPARE(m_controller->end(), panned);
        // end clears the whole gesture. A later move passes even though it is 200 from the old
        // press.
        QVERIFY(!m_controller->start() && !m_controller->originalOrigin() && !m_controller->moved());
        QVERIFY(!m_controller->drag({0, 100}));
    }

    // Presses that are never tracked: their drags pass on however far they go.
    void pressNotTracked_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<bool>("otherWindow");
        QTest::addColumn<bool>("noSurface");
        QTest::newRow("outside the board") << QPointF(450, 100) << false << false;
        QTest::newRow("board of another window") << QPointF(200, 100) << true << false;
        // The point lies inside the card's rectangle, 100 to 150 across and 50 to 100 down.
        QTest::newRow("on an excluded view") << QPointF(120, 60) << false << false;
        QTest::newRow("no surface yet") << QPointF(200, 100) << false << true;
    }
    void pressNotTracked()
    {
        QFETCH(QPointF, press);
        QFETCH(bool, otherWindow);
        QFETCH(bool, noSurface);
        QObject card;
        // The card is excluded in each row, but only the press at (120, 60) falls on it.
        m_surface.blocking[&card] = QRectF(100, 50, 50, 50);
        m_controller->addExcludedView(&card);
        if (noSurface)
            m_controller->setSurface(nullptr);

        m_controller->begin(press, otherWindow ? &m_otherWindow : &m_window);
        QVERIFY(!m_controller->start());
        // 100 sideways is far over the threshold, so a false here means the press was not tracked.
        QVERIFY(!m_controller->drag(press + QPointF(100, 0)));
        QVERIFY(!m_controller->end());
        QVERIFY(m_surface.scrolls.isEmpty());
    }

    void excludedViewsLeaveWhenDestroyed()
    {
        QObject kept;
        auto* gone = new QObject;
        m_controller->addExcludedView(&kept);
        m_controller->addExcludedView(gone);
        // Adding a view a second time changes nothing; the list keeps one entry in the order first
        // added.
        m_controller->addExcludedView(&kept);
        QCOMPARE(m_controller->excludedViews(), (QList<QObject*>{&kept, gone}));
        // Blocks the whole board, so the press at the end is tracked only if the destroyed view
        // has left the list.
        m_surface.blocking[gone] = m_surface.viewport;
        delete gone;
        QCOMPARE(m_controller->excludedViews(), QList<QObject*>{&kept});
        m_controller->begin({200, 100}, &m_window);
        QVERIFY(m_controller->start());
    }

    // A new press ends the earlier one: a pan does not carry over.
    void newPressEndsEarlierOne()
    {
        m_surface.scrollOrigin = {100, 0};
        m_controller->begin({200, 100}, &m_window);
        QVERIFY(m_controller->drag({250, 100}));
        m_controller->begin({300, 100}, &m_window);
        QVERIFY(!m_controller->moved());
        // The first pan moved the origin from 100 to 50, and the new press starts from there
        // rather than from the first press's origin.
        QCOMPARE(m_controller->originalOrigin(), std::optional<QPointF>(QPointF(50, 0)));
        // 1 from the new press is under the threshold, which counts afresh even though a pan was
        // under way.
        QVERIFY(!m_controller->drag({301, 100}));
        QVERIFY(!m_controller->end());
    }

    void withoutDocumentDragsPass()
    {
        m_surface.documentWidth.reset();
        m_controller->begin({200, 100}, &m_window);
        // 60 would be enough for a pan, but without a document span there is no range to scroll
        // in, so the move passes.
        QVERIFY(!m_controller->drag({260, 100}));
        QVERIFY(m_surface.scrolls.isEmpty());
    }

    void wheel_data()
    {
        QTest::addColumn<QPointF>("location");
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("forwarded");
        QTest::newRow("vertical wheel") << QPointF(200, 100) << QPoint(0, -120) << QPoint() << false << false;
        QTest::newRow("sideways wheel") << QPointF(200, 100) << QPoint(-120, 0) << QPoint() << false << true;
        // Shift turns a vertical wheel into a sideways one, so a turn with no sideways part is
        // forwarded.
        QTest::newRow("shift + vertical wheel")
            << QPointF(200, 100) << QPoint(0, 120) << QPoint() << true << true;
        // Shift alone is not enough; there has to be some movement.
        QTest::newRow("shift without movement")
            << QPointF(200, 100) << QPoint(0, 0) << QPoint() << true << false;
        QTest::newRow("trackpad, mostly sideways")
            << QPointF(200, 100) << QPoint(-40, 8) << QPoint(-20, 4) << false << true;
        QTest::newRow("trackpad, mostly down")
            << QPointF(200, 100) << QPoint(8, -40) << QPoint(4, -20) << false << false;
        // The pixel delta decides when there is one.
        QTest::newRow("trackpad pixels decide")
            << QPointF(200, 100) << QPoint(-40, 8) << QPoint(2, -20) << false << false;
        // Without shift the sideways part must be larger than the vertical one; 60 against 60 is
        // not.
        QTest::newRow("equal without shift")
            << QPointF(200, 100) << QPoint(60, 60) << QPoint() << false << false;
        QTest::newRow("outside the board")
            << QPointF(450, 100) << QPoint(-120, 0) << QPoint() << false << false;
    }
    void wheel()
    {
        QFETCH(QPointF, location);
        QFETCH(QPoint, angleDelta);
        QFETCH(QPoint, pixelDelta);
        QFETCH(bool, shift);
        QFETCH(bool, forwarded);
        QObject card; // excluded views play no part for wheels
        // The card covers the whole board, so a wheel that respected excluded views would fail the
        // forwarded rows.
        m_surface.blocking[&card] = m_surface.viewport;
        m_controller->addExcludedView(&card);

        const BoardPanController::Scroll scroll{&m_window, location, angleDelta, pixelDelta, shift};
        QCOMPARE(m_controller->forwardHorizontalScroll(scroll), forwarded);
        // The result and the surface must agree: one scroll handed on when true, none when false.
        QCOMPARE(m_surface.wheels.size(), forwarded ? 1 : 0);
    }

    void wheelWithoutWindowOrSurface()
    {
        // The same turn is forwarded in the "sideways wheel" row, so the absent window alone stops
        // it here, and the absent surface below.
        QVERIFY(!m_controller->forwardHorizontalScroll({nullptr, {200, 100}, {-120, 0}, {}, false}));
        m_controller->setSurface(nullptr);
        QVERIFY(!m_controller->forwardHorizontalScroll({&m_window, {200, 100}, {-120, 0}, {}, false}));
        QVERIFY(m_surface.wheels.isEmpty());
    }
};

} // namespace tst_BoardPanningController

ZELVANE_GUILESS_TEST_MAIN(tst_BoardPanningController::TestBoardPanningController)
#include "tst_BoardPanningController.moc"
