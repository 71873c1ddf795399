#pragma once

namespace zelvane {

struct ContentViewParts;

// Installs the task panels the main window shows (the edit-task panel).
void installTaskPanels(ContentViewParts& parts);

} // namespace zelvane
