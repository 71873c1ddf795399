#pragma once

namespace zelvane {

struct ScreenMakers;

// Installs the task panels: the main window's edit-task panel, the board
// screen's new-task and preview side panels, and the reviewer picker of a
// card's reviewer capsule.
void installTaskPanels(ScreenMakers& parts);

} // namespace zelvane
