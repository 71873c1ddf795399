#pragma once

class QFocusEvent;
class QWidget;

namespace zelvane {

// When a control shows the ring that tells where the keyboard is, alike on
// every control: after focus the keyboard or the program gave it (Tab, a
// shortcut, an arrow between choices, a sheet placing it), not after a
// click. Focus coming back with the window or from a closed popup leaves the
// ring as it was, so the control a window hands focus to as it becomes
// active shows none until the keyboard moves. A control holds one, feeds it
// its focus-in events and draws its ring while `shows` says so.
class FocusRing {
public:
    void focusIn(const QFocusEvent* event);
    // A key that moves inside the control (an arrow after a click) shows
    // the ring too.
    void keyUsed() { m_shown = true; }
    // A press of the pointer inside it (on one of its items) hides the ring.
    void pointerUsed() { m_shown = false; }
    bool shows(const QWidget* control) const;

private:
    bool m_shown = false;
};

} // namespace zelvane
