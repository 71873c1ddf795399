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

} // namespace zelvane
