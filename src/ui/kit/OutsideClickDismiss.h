#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace zelvane {

// Closes an in-window panel when the user presses the left or right mouse button
// in the panel's window outside the panel: the action runs once and the press is
// swallowed, so the control under the pointer never sees it (nor opens its
// context menu for a right press). Presses inside the
// panel, in other windows, with other buttons, while disabled, while a modal
// dialog is up or while an overlay lies over the panel are delivered normally,
// and so is the second press of a double click (Qt's double-click event): a
// click that opened the panel is not taken for one outside it.
//
// The monitor is a child of the panel; it watches the whole application (an
// application event filter) only while the panel is shown, and its dynamic
// property "monitoring" says whether it does.
//
// For sheets presented on the OverlayHost the same behaviour is the overlay's
// `dismissOnOutsideClick` option: a press on the backdrop closes the sheet.
class PanelOutsideClickMonitor : public QObject {
    Q_OBJECT

public:
    PanelOutsideClickMonitor(QWidget* panel, std::function<void()> onDismiss, bool enabled = true);
    ~PanelOutsideClickMonitor() override;

    // Read at each press: switching neither installs nor removes anything.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Also asked at each press, while enabled: false lets the press through.
    void setCondition(std::function<bool()> condition) { m_condition = std::move(condition); }
    void setOnDismiss(std::function<void()> onDismiss) { m_onDismiss = std::move(onDismiss); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMonitoring(bool on);
    bool handlePress(QObject* receiver, QEvent* event);

    QPointer<QWidget> m_panel;
    std::function<void()> m_onDismiss;
    std::function<bool()> m_condition;
    bool m_enabled;
    bool m_monitoring = false;
};

// Attaches a monitor to `panel` (owned by it) and returns it. The action should
// hide the panel or delete it later (deleteLater), not delete it on the spot.
PanelOutsideClickMonitor* dismissPanelOnOutsideClick(QWidget* panel, std::function<void()> perform,
                                                     bool isEnabled = true);

} // namespace zelvane
