/*
 * Pairs the two clicks of a double click by where the first one landed. An application-wide event
 * filter looks up the card under each left press and keeps a copy of its task with the position
 * and time. When a double click arrives, that record is taken out and compared with it; a match
 * emits the kept task and consumes the event. Presses themselves pass on to the widgets.
 */
#include "ui/board/CardDoubleClicks.h"

#include "ui/board/PaintedCardList.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace zelvane {

CardDoubleClicks::CardDoubleClicks(QWidget* area, QObject* parent) : QObject(parent), m_area(area)
{
    qApp->installEventFilter(this);
}

CardDoubleClicks::~CardDoubleClicks()
{
    // The application object may already be gone at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool CardDoubleClicks::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    // Only the window's own delivery, which comes before any widget's (and
    // before any application filter that takes a press from a widget).
    if (!watched->isWindowType() || !m_area || watched != m_area->window()->windowHandle())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        // The second press of a double click: the double click follows.
        if (mouse->flags() & Qt::MouseEventCreatedDoubleClick)
            return false;
        // Runs only for a fresh press, so a press off the cards leaves nothing to pair with.
        m_press.reset();
        if (mouse->button() != Qt::LeftButton || !m_area->isVisible())
            return false;
        if (std::optional<Task> task = cardUnder(mouse->globalPosition())) {
            m_press = Press{*task, mouse->globalPosition(), mouse->timestamp()};
            emit cardPressed();
        }
        return false;
    }
    // Taking the record out lets one press answer at most one double click, even if the checks
    // below fail.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (mouse->button() != Qt::LeftButton || !press || !pairs(*press, *mouse))
        return false;
    emit cardDoubleClicked(press->task);
    return true;
}

std::optional<Task> CardDoubleClicks::cardUnder(const QPointF& global) const
{
    QWidget* window = m_area->window();
    // The topmost widget there: an overlay over the board hides its cards.
    QWidget* hit = window->childAt(window->mapFromGlobal(global).toPoint());
    // A widget is not its own ancestor, so a hit on the bare area gives no card either.
    if (!hit || !m_area->isAncestorOf(hit))
        return std::nullopt;
    for (QWidget* w = hit; w && w != m_area; w = w->parentWidget()) {
        auto* list = dynamic_cast<PaintedCardList*>(w);
        if (!list)
            continue;
        // A hit on the list outside its viewport, such as its scroll bar, is no card.
        QWidget* viewport = list->cardViewport();
        if (hit != viewport && !viewport->isAncestorOf(hit))
            return std::nullopt;
        const int index = list->cardClickAt(viewport->mapFromGlobal(global).toPoint());
        if (index < 0)
            return std::nullopt;
        return list->cardTask(index);
    }
    return std::nullopt;
}

bool CardDoubleClicks::pairs(const Press& press, const QMouseEvent& doubleClick)
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = doubleClick.globalPosition() - press.global;
    // The times are unsigned, so their order is checked before subtracting: 100 - 150 would wrap
    // to a huge value. Distance counts per axis: with a limit of 5, a move of (5, 5) pairs and (6,
    // 0) does not.
    return doubleClick.timestamp() >= press.timestamp &&
           doubleClick.timestamp() - press.timestamp <= quint64(hints->mouseDoubleClickInterval()) &&
           qAbs(moved.x()) <= hints->mouseDoubleClickDistance() &&
           qAbs(moved.y()) <= hints->mouseDoubleClickDistance();
}

} // namespace zelvane
