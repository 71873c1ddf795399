#pragma once

class QAction;
class QMenu;
class QWidget;

namespace zelvane {

// A menu opened from the keyboard starts on a current item, as desktop menus
// do: its checked entry, else its first enabled one that destroys nothing.
// Screen readers hear that item as the menu opens, and the arrows start from
// it. Opened with the pointer, it starts on none, under the pointer's own
// hover. Closed with no choice (Escape, a click elsewhere), it tells
// readers that the keyboard is back where it was.
void openOnCurrentItem(QMenu* menu);

// Only the last part of the above, for a menu that holds a list of its own
// (the list starts on its own item): closed with no choice, it tells
// readers that the keyboard is back where it was.
void tellFocusBackWhenClosedUnchosen(QMenu* menu);

// A widget that tells readers where the keyboard is itself as the focus
// comes back from a closing menu (a painted list tells its card): the menu
// leaves the telling to it.
void tellsFocusBackItself(QWidget* widget);

// An entry that deletes or removes: never the item a menu opens on, so that
// Return right after opening cannot choose it (a menu whose only enabled
// entry destroys opens on none).
void markDestructive(QAction* entry);
bool isDestructive(const QAction* entry);

} // namespace zelvane
