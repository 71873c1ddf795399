#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <optional>

namespace zelvane {

// Pans a board's horizontal column canvas: a left press on empty board
// background turns into a sideways pan once the pointer has moved 3 points
// horizontally, and horizontal wheel or trackpad scrolling anywhere over the
// board scrolls the board even over a column that scrolls vertically.
//
// The controller holds the pan state and the arithmetic; it sees the canvas
// only through a Surface, which the widget layer supplies (BoardPanSurface)
// together with the application event filter that feeds it. One controller
// lives as long as its board screen. Main thread only.
//
// All points are in the coordinates of the event's window.
class BoardPanController : public QObject {
    Q_OBJECT

public:
    // One wheel or trackpad scroll: `pixelDelta` is set for precise
    // (trackpad) scrolling, `angleDelta` always.
    struct Scroll {
        const QObject* window = nullptr;
        QPointF location;
        QPoint angleDelta;
        QPoint pixelDelta;
        bool shift = false;
    };

    // The board's scroll view as the controller needs it.
    class Surface {
    public:
        virtual ~Surface() = default;
        // Whether `point` of `window` lies over the visible part of the board
        // (its viewport), whatever is drawn over it.
        virtual bool contains(QPointF point, const QObject* window) const = 0;
        // Whether the excluded `view` stops a press at `point` of `window`
        // from panning: it is in that window, shown, and the point lies on
        // its visible part.
        virtual bool blocks(QObject* view, QPointF point, const QObject* window) const = 0;
        // The scroll offset: where the visible part begins in the content.
        virtual QPointF origin() const = 0;
        // The width of the visible part.
        virtual double visibleWidth() const = 0;
        // The content's left and right edge in scroll coordinates; none
        // without content.
        virtual std::optional<std::pair<double, double>> documentSpan() const = 0;
        virtual void scrollTo(QPointF origin) = 0;
        // Hands a horizontal scroll to the board's own wheel handling.
        virtual void scrollHorizontally(const Scroll& scroll) = 0;
    };

    // A press that moved at least this far sideways is a pan.
    static constexpr double panThreshold = 3;

    explicit BoardPanController(QObject* parent = nullptr);

    Surface* surface() const { return m_surface; }
    void setSurface(Surface* surface) { m_surface = surface; }

    // Marks `view` as a place where no pan may start (a card, a column header,
    // a resize handle). Adding it again changes nothing; it leaves the list
    // by itself when it is destroyed.
    void addExcludedView(QObject* view);
    QList<QObject*> excludedViews() const;

    // A left press at `point` of `window`: tracked when it lies on the board
    // and on no excluded view. Ends any earlier press first.
    void begin(QPointF point, const QObject* window);
    // The pointer moved to `point` with the button down. True when the board
    // was scrolled and the move is used up.
    bool drag(QPointF point);
    // The button went up. True when the press had panned (the release is
    // then used up). Always resets the state.
    bool end();
    // True when `scroll` was horizontal, over the board, and handed to the
    // board's scroll view (and is used up).
    bool forwardHorizontalScroll(const Scroll& scroll);

    // Whether a scroll counts as horizontal: more sideways than vertical
    // movement, or Shift held with vertical movement.
    static bool isHorizontal(const Scroll& scroll);

    std::optional<QPointF> start() const { return m_start; }
    std::optional<QPointF> originalOrigin() const { return m_originalOrigin; }
    bool moved() const { return m_moved; }

private:
    bool contains(QPointF point, const QObject* window) const;

    Surface* m_surface = nullptr;
    QList<QPointer<QObject>> m_excludedViews;
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_originalOrigin;
    bool m_moved = false;
};

using BoardPanScroll = BoardPanController::Scroll;

} // namespace zelvane
