#pragma once

class QWidget;

namespace zelvane {

// A text field that takes the focus moves its caret and selects its text
// (Tab selects all) while Qt handles the focus, before Qt tells screen
// readers of the new focus. Orca takes such a caret move in a focused field
// as the focus itself, quietly, and then hears nothing new in the focus
// event: the field went unannounced whenever its caret landed somewhere
// other than where Orca last saw a caret. Called as `field` takes the focus,
// this holds the field's caret and selection events back until the focus
// has been told (at the latest once the focus change is through), so that
// readers hear the field first and then its text.
void holdTextEventsUntilFocusTold(QWidget* field);

} // namespace zelvane
