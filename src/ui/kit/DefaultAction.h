#pragma once

class QAbstractButton;
class QWidget;

namespace zelvane {

// Makes `button` the default action of `scope` (a panel, a form): Return or
// Enter pressed on any control inside `scope` that has no use for the key
// presses `button` while it is enabled; while it is disabled the key does
// nothing. One-line fields, toggles, chips, pickers and date fields have no
// use for it. A control that has one keeps it: a multi-line text takes it as
// a line break, a focused push button is pressed itself (see
// installReturnPressesButtons), and a field with an action of its own for
// Return (adding a checklist item) takes the key by accepting the key event.
// Toggles keep Space as their key.
void setDefaultAction(QWidget* scope, QAbstractButton* button);

} // namespace zelvane
