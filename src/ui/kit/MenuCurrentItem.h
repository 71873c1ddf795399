#pragma once

class QAction;
class QMenu;

namespace zelvane {

// A menu opened from the keyboard starts on a current item, as desktop menus
// do: its checked entry, else its first enabled one that destroys nothing.
// Screen readers hear that item as the menu opens, and the arrows start from
// it. Opened with the pointer, it starts on none, under the pointer's own
// hover.
void openOnCurrentItem(QMenu* menu);

// An entry that deletes or removes: never the item a menu opens on, so that
// Return right after opening cannot choose it (a menu whose only enabled
// entry destroys opens on none).
void markDestructive(QAction* entry);
bool isDestructive(const QAction* entry);

} // namespace zelvane
