/*
 * Follows one press from begin() through drag() to end() and turns its sideways movement into
 * scroll offsets. begin() records the pointer and the scroll origin, and drag() does nothing
 * without them, so a press that begin() turned down never pans. Each drag works from those two
 * starting values, not from the previous move. Wheel scrolling uses the same surface but none of
 * the press state.
 */
#include "core/board/BoardPanController.h"

#include <algorithm>
#include <cmath>

namespace zelvane {

BoardPanController::BoardPanController(QObject* parent) : QObject(parent) {}

void BoardPanController::addExcludedView(QObject* view)
{
    if (!view)
        return;
    // Entries of destroyed views have turned null and are swept out only here; excludedViews()
    // merely skips them.
    m_excludedViews.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
    for (const QPointer<QObject>& existing : std::as_const(m_excludedViews)) {
        if (existing == view)
            return;
    }
    m_excludedViews.append(view);
}

QList<QObject*> BoardPanController::excludedViews() const
{
    QList<QObject*> views;
    for (const QPointer<QObject>& view : m_excludedViews) {
        if (view)
            views.append(view.data());
    }
    return views;
}

bool BoardPanController::contains(QPointF point, const QObject* window) const
{
    return m_surface && window && m_surface->contains(point, window);
}

void BoardPanController::begin(QPointF point, const QObject* window)
{
    end();
    if (!contains(point, window))
        return;
    for (QObject* view : excludedViews()) {
        if (m_surface->blocks(view, point, window))
            return;
    }
    m_start = point;
    m_originalOrigin = m_surface->origin();
}

bool BoardPanController::drag(QPointF point)
{
    if (!m_start || !m_originalOrigin || !m_surface)
        return false;
    const auto span = m_surface->documentSpan();
    if (!span)
        return false;

    // Only sideways movement counts; vertical movement is ignored throughout.
    const double dx = point.x() - m_start->x();
    if (!m_moved) {
        if (std::abs(dx) < panThreshold)
            return false;
        // Stays set until end(), so moving back to within 3 points of the start keeps panning.
        m_moved = true;
    }

    // With content from 0 to 1000 and a visible width of 400, offsets run from 0 to 600; content
    // narrower than the view leaves only its left edge.
    const double lower = span->first;
    const double upper = std::max(lower, span->second - m_surface->visibleWidth());
    // The content follows the pointer: dragging right reveals columns further left.
    const double x = std::min(std::max(lower, m_originalOrigin->x() - dx), upper);
    m_surface->scrollTo(QPointF(x, m_surface->origin().y()));
    return true;
}

bool BoardPanController::end()
{
    const bool panned = m_moved;
    m_start.reset();
    m_originalOrigin.reset();
    m_moved = false;
    return panned;
}

bool BoardPanController::isHorizontal(const Scroll& scroll)
{
    // Trackpads report precise pixel deltas; wheels only angles.
    const QPoint delta = scroll.pixelDelta.isNull() ? scroll.angleDelta : scroll.pixelDelta;
    // Equal parts count as vertical: (5, 5) is horizontal only with Shift held.
    return std::abs(delta.x()) > std::abs(delta.y()) || (scroll.shift && delta.y() != 0);
}

bool BoardPanController::forwardHorizontalScroll(const Scroll& scroll)
{
    if (!contains(scroll.location, scroll.window))
        return false;
    if (!isHorizontal(scroll))
        return false;
    m_surface->scrollHorizontally(scroll);
    return true;
}

} // namespace zelvane
