#pragma once

#include <QString>

class QAbstractItemView;
class QComboBox;

namespace zelvane {

// Names a picker for screen readers: heard as `name` (a combo box named
// "Column"), its current entry as its value. Qt on Linux names a combo box
// by its current entry and leaves its name to a label's relation, so a
// picker with no label beside it would be heard only as "To Do". The picker
// keeps Qt's behaviour otherwise: its list as its child, and the press and
// show-menu actions.
void nameComboBox(QComboBox* box, const QString& name);

// The list of a drop-down, opened (Alt+Down, F4, a click): its current entry
// is heard as the list takes the keyboard, not only "list with 4 items". Qt
// tells a list's current entry only when it changes while the list has the
// focus, and it sets the entry before the list is on show. AppStyle calls it
// for the list of every drop-down.
void hearCurrentEntryWhenListOpens(QAbstractItemView* list);

// A closed drop-down whose entry the keys change (an arrow, a letter, the
// wheel while it has the keyboard) tells screen readers the new entry as the
// item now under the keyboard. Qt 6.4 tells the change as a new name and a
// selection change of the combo box; Orca takes no name change of a combo
// box and finds the selected entry through a selection interface Qt 6.4
// does not offer, so it said nothing at all. Told as the focused entry of
// the drop-down's list, the entry is heard as in any list. AppStyle calls
// it for every drop-down.
void hearEntryChangesWhileClosed(QComboBox* box);

} // namespace zelvane
