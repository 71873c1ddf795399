#pragma once

class QScrollArea;

namespace zelvane {

// Brings a control that takes the keyboard focus inside `area` into its
// view, whatever moved the focus there: Tab from a control outside the
// area, Shift+Tab, a shortcut, a panel that focuses its first field, a
// rebuilt list that hands its focus on. (A scroll area does this by itself
// only for Tab and Shift+Tab between its own controls.) A press of the
// pointer is left alone: the user points at what is in view already. Nested
// areas each bring the control into their own view, the innermost first.
void scrollFocusIntoView(QScrollArea* area);

} // namespace zelvane
