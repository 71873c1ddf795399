/*
 * Runs an action when the left or right button is pressed outside a panel but within the panel's
 * own window. The monitor filters the panel's events to learn when it is shown or hidden, and
 * while it is shown it also filters those of the whole application. A press then passes a chain of
 * checks that either let it through or run the action and swallow the press.
 */
#include "shell/OutsideClickDismiss.h"

#include "shell/OverlayHost.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

PanelOutsideClickMonitor::PanelOutsideClickMonitor(QWidget* panel, std::function<void()> onDismiss,
                                                   bool enabled)
    : QObject(panel), m_panel(panel), m_onDismiss(std::move(onDismiss)), m_enabled(enabled)
{
    panel->installEventFilter(this);
    // A panel that is already visible sends no further Show event, so monitoring has to start
    // here.
    setMonitoring(panel->isVisible());
}

PanelOutsideClickMonitor::~PanelOutsideClickMonitor()
{
    setMonitoring(false);
}

void PanelOutsideClickMonitor::setMonitoring(bool on)
{
    // The equality test keeps installing and removing the filter paired; without an application
    // object there is nothing to filter.
    if (on == m_monitoring || !qApp)
        return;
    m_monitoring = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PanelOutsideClickMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A press delivered to the panel itself is inside it, so this branch can return before the
    // press check.
    if (watched == m_panel) {
        if (event->type() == QEvent::Show)
            setMonitoring(true);
        else if (event->type() == QEvent::Hide)
            setMonitoring(false);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return handlePress(watched, event);
    return false;
}

bool PanelOutsideClickMonitor::handlePress(QObject* receiver, QEvent* event)
{
    // Widgets only: the press reaches the native window first, then the widget.
    auto* target = qobject_cast<QWidget*>(receiver);
    QWidget* panel = m_panel;
    if (!target || !panel || !m_enabled || !m_onDismiss)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return false;
    if (!panel->isVisible() || target->window() != panel->window())
        return false;
    // A dialog or an overlay sheet over the panel's window takes its clicks.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != panel->window())
        return false;
    if (const OverlayHost* host = OverlayHost::of(panel); host && host->coversWidget(panel))
        return false;
    // The receiver may be any widget in the window, so the global position is mapped into the
    // panel: a press 10 pixels left of its edge gives x = -10, which is outside.
    const QPointF local = panel->mapFromGlobal(mouse->globalPosition());
    if (QRectF(panel->rect()).contains(local))
        return false;
    // The action may delete the panel and this monitor with it: copy it first.
    const std::function<void()> dismiss = m_onDismiss;
    dismiss();
    // Swallows the press, so the widget under it does not react as well. No member may be touched
    // after the action has run.
    return true;
}

PanelOutsideClickMonitor* dismissPanelOnOutsideClick(QWidget* panel, std::function<void()> perform,
                                                     bool isEnabled)
{
    return new PanelOutsideClickMonitor(panel, std::move(perform), isEnabled);
}
