#pragma once

class QApplication;
class QWidget;

namespace zelvane {

// The Menu key and Shift+F10 open the menu of what has the keyboard, in every
// window, as in the other programs of a Linux desktop: a menu button (the
// kit's Menu, a tool or push button with a menu) opens its menu, and any
// other widget gets a context menu request from the keyboard (a board row,
// a card list, a text field). X11 and Wayland turn the Menu key into such a
// request themselves; Qt turns neither key into one anywhere else, and a
// button drops the request unless it is told what to do with it.
void installMenuKeyOpensMenus(QApplication* app);

// Opens the menu of a menu button; false for any other widget.
bool openButtonMenu(QWidget* widget);

} // namespace zelvane
