#pragma once

class QWidget;

namespace zelvane {

// Lets the surface a text field sits on show through the field (a title on
// its tinted box, a checklist item on its row). Only the field's base colour
// is its own: its text, selection and placeholder follow the window's
// palette, also when the desktop turns dark or light while it is on show. (A
// style sheet would fix the whole palette as it was when the sheet applied,
// leaving dark text on a field turned dark.)
void seeThrough(QWidget* field);

} // namespace zelvane
