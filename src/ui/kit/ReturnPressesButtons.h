#pragma once

class QApplication;

namespace zelvane {

// Return and Enter press the push button that has keyboard focus, as Space
// does, in every window: a keyboard user who tabbed to "Continue", "Save" or
// "Open" expects Return to press it. Qt's own push buttons do this only as a
// dialog's default; this program's buttons, links and tool buttons not at
// all. A focused button takes the key before a window's Return shortcut.
// Toggles (check boxes, checkable buttons) keep Space alone.
void installReturnPressesButtons(QApplication* app);

} // namespace zelvane
