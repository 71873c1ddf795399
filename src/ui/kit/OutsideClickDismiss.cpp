#include "ui/kit/OutsideClickDismiss.h"

#include "ui/kit/OverlayHost.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace zelvane {

namespace {

// Qt asks for a context menu right after delivering a right press (on release
// where the desktop wants it so), even when an event filter has swallowed the
// press. For a press that dismissed a panel, this eats that request, so no menu
// opens under the pointer. It lives on its own, since the dismissal may take
// the panel and its monitor away, and ends once the click is over: a turn of
// the event loop after the right button's release, or at the next press.
class SwallowedRightClick : public QObject {
public:
    SwallowedRightClick() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu:
            return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            end();
            return false;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && !m_ending) {
                m_ending = true;
                QTimer::singleShot(0, this, [this] { end(); });
            }
            return false;
        default:
            return false;
        }
    }

private:
    void end()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    bool m_ending = false;
};

} // namespace

PanelOutsideClickMonitor::PanelOutsideClickMonitor(QWidget* panel, std::function<void()> onDismiss,
                                                   bool enabled)
    : QObject(panel), m_panel(panel), m_onDismiss(std::move(onDismiss)), m_enabled(enabled)
{
    setProperty("monitoring", false);
    panel->installEventFilter(this);
    setMonitoring(panel->isVisible());
}

PanelOutsideClickMonitor::~PanelOutsideClickMonitor()
{
    setMonitoring(false);
}

void PanelOutsideClickMonitor::setMonitoring(bool on)
{
    if (on == m_monitoring || !qApp)
        return;
    m_monitoring = on;
    setProperty("monitoring", on);
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PanelOutsideClickMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::Show)
            setMonitoring(true);
        else if (event->type() == QEvent::Hide)
            setMonitoring(false);
        return false;
    }
    // Only a first press: the second press of a double click comes as a
    // double click, and belongs to the click its first press began. That
    // press was judged already: it closed the panel, or it was let through
    // (inside the panel, or before the panel opened, say by that very
    // click), and the double click goes the same way.
    if (event->type() == QEvent::MouseButtonPress)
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
    // The window's menu bar is the application's, not part of the content the
    // panel lies over: its menus open as usual and the panel stays.
    for (QWidget* w = target; w; w = w->parentWidget())
        if (qobject_cast<QMenuBar*>(w))
            return false;
    // A dialog or an overlay sheet over the panel's window takes its clicks.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != panel->window())
        return false;
    if (const OverlayHost* host = OverlayHost::of(panel); host && host->coversWidget(panel))
        return false;
    const QPointF local = panel->mapFromGlobal(mouse->globalPosition());
    if (QRectF(panel->rect()).contains(local))
        return false;
    if (m_condition && !m_condition())
        return false;
    if (mouse->button() == Qt::RightButton)
        new SwallowedRightClick;
    // The action may delete the panel and this monitor with it: copy it first.
    const std::function<void()> dismiss = m_onDismiss;
    dismiss();
    return true;
}

PanelOutsideClickMonitor* dismissPanelOnOutsideClick(QWidget* panel, std::function<void()> perform,
                                                     bool isEnabled)
{
    return new PanelOutsideClickMonitor(panel, std::move(perform), isEnabled);
}

} // namespace zelvane
