#include "ui/board/BoardPanSurface.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

// The widget that got the last press and so receives the pointer until the
// release (Qt's implicit grab). Exported by Qt Widgets.
extern Q_WIDGETS_EXPORT QWidget* qt_button_down;

namespace zelvane {

BoardPanSurface::BoardPanSurface(QAbstractScrollArea* scrollArea, BoardPanController* controller)
    : QObject(scrollArea), m_scrollArea(scrollArea), m_controller(controller)
{
    install();
}

BoardPanSurface::~BoardPanSurface()
{
    remove();
}

void BoardPanSurface::install()
{
    if (m_controller)
        m_controller->setSurface(this);
    if (m_installed)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void BoardPanSurface::remove()
{
    if (m_installed) {
        qApp->removeEventFilter(this);
        m_installed = false;
    }
    if (m_controller && m_controller->surface() == this) {
        m_controller->setSurface(nullptr);
        m_controller->end();
    }
}

bool BoardPanSurface::eventFilter(QObject* watched, QEvent* event)
{
    // Every input event reaches the window first and is then handed to the
    // views (and maybe their parents); looking at it at the window sees each
    // event once, before any view.
    if (!m_controller || !watched->isWindowType())
        return false;
    const QObject* window = watched;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_controller->begin(mouse->position(), window);
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        return m_controller->drag(mouse->position());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (!m_controller->end())
            return false;
        // The release of a pan reaches no view, so Qt never ends the implicit
        // grab it took at the press: the pressed view would keep every later
        // move, and no other view would see the pointer enter until the next
        // press. End it here, as the release would have.
        if (!mouse->buttons())
            qt_button_down = nullptr;
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        BoardPanController::Scroll scroll;
        scroll.window = window;
        scroll.location = wheel->position();
        scroll.angleDelta = wheel->angleDelta();
        scroll.pixelDelta = wheel->pixelDelta();
        scroll.shift = wheel->modifiers().testFlag(Qt::ShiftModifier);
        return m_controller->forwardHorizontalScroll(scroll);
    }
    default:
        return false;
    }
}

QWidget* BoardPanSurface::topLevel() const
{
    return m_scrollArea ? m_scrollArea->window() : nullptr;
}

bool BoardPanSurface::contains(QPointF point, const QObject* window) const
{
    QWidget* top = topLevel();
    if (!top || !window || top->windowHandle() != window)
        return false;
    QWidget* viewport = m_scrollArea->viewport();
    if (!viewport->rect().contains(viewport->mapFrom(top, point).toPoint()))
        return false;
    // Only the board itself: a sheet, panel or popup laid over it in the same
    // window keeps its presses (selecting text in a field never pans).
    const QWidget* under = top->childAt(point.toPoint());
    return under && (under == m_scrollArea || m_scrollArea->isAncestorOf(under));
}

bool BoardPanSurface::blocks(QObject* view, QPointF point, const QObject* window) const
{
    if (!view || !view->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(view);
    QWidget* top = widget->window();
    if (!widget->isVisible() || !top->windowHandle() || top->windowHandle() != window)
        return false;
    // Only the part not clipped away by its ancestors blocks: a card scrolled
    // half out of its column blocks with its visible half.
    QRect visible(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget* ancestor = widget->parentWidget(); ancestor && ancestor != top;
         ancestor = ancestor->parentWidget())
        visible &= QRect(ancestor->mapTo(top, QPoint(0, 0)), ancestor->size());
    visible &= top->rect();
    if (!QRectF(visible).contains(point))
        return false;
    // A painted area blocks only where it draws something (a card, not the
    // gap below the last one).
    if (auto* area = dynamic_cast<BoardPanExcludedArea*>(widget))
        return area->excludesPanAt(widget->mapFrom(top, point.toPoint()));
    return true;
}

QPointF BoardPanSurface::origin() const
{
    if (!m_scrollArea)
        return {};
    return QPointF(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value());
}

double BoardPanSurface::visibleWidth() const
{
    return m_scrollArea ? m_scrollArea->viewport()->width() : 0;
}

std::optional<std::pair<double, double>> BoardPanSurface::documentSpan() const
{
    if (!m_scrollArea)
        return std::nullopt;
    // A scroll area keeps its content in scroll coordinates: from 0 to the
    // visible width plus the scrollable range.
    const QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    return std::make_pair(double(bar->minimum()), double(bar->maximum()) + visibleWidth());
}

void BoardPanSurface::scrollTo(QPointF origin)
{
    if (!m_scrollArea)
        return;
    m_scrollArea->horizontalScrollBar()->setValue(qRound(origin.x()));
    m_scrollArea->verticalScrollBar()->setValue(qRound(origin.y()));
}

void BoardPanSurface::scrollHorizontally(const BoardPanController::Scroll& scroll)
{
    if (!m_scrollArea)
        return;
    // Turned into a purely sideways scroll for the horizontal scroll bar:
    // a Shift-held vertical wheel moves the board sideways by its vertical
    // amount, and Shift is dropped so the bar steps as for a plain wheel.
    const QPoint scrolling = scroll.pixelDelta.isNull() ? scroll.angleDelta : scroll.pixelDelta;
    const bool alongX = std::abs(scrolling.x()) > std::abs(scrolling.y());
    const auto sideways = [alongX](QPoint delta) { return QPoint(alongX ? delta.x() : delta.y(), 0); };
    QWheelEvent forwarded(scroll.location, scroll.location, sideways(scroll.pixelDelta),
                          sideways(scroll.angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
    QCoreApplication::sendEvent(m_scrollArea->horizontalScrollBar(), &forwarded);
}

void boardPanExcluded(QWidget* view, BoardPanController* controller)
{
    if (controller)
        controller->addExcludedView(view);
}

} // namespace zelvane
