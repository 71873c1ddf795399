#pragma once

class QMenu;

namespace zelvane {

// A menu opened from the keyboard starts on a current item, as desktop menus
// do: its checked entry, else its first enabled one. Screen readers hear that
// item as the menu opens, and the arrows start from it. Opened with the
// pointer, it starts on none, under the pointer's own hover.
void openOnCurrentItem(QMenu* menu);

} // namespace zelvane
