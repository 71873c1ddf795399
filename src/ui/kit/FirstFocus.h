#pragma once

class QWidget;

namespace zelvane {

// Where the keyboard lands when a sheet, panel or page opens. Every opening
// asks firstFocus(), so the rule is one: the control marked as the screen's
// start (the field to type into, not the close button before it), else the
// first Tab stop, passing over an action that cannot be taken back
// (Disconnect, Delete), which stays one Tab away and is never where the
// keyboard starts.

// Marks `control` as where the keyboard starts in the screen that holds it.
void setFirstFocus(QWidget* control);

// Marks `control` as never where the keyboard starts.
void setNeverFirstFocus(QWidget* control);

// The control the keyboard starts on inside `root`: the first marked one on
// show, else the first Tab stop in Tab order that may start; none when
// there is no such control.
QWidget* firstFocus(QWidget* root);

} // namespace zelvane
