#pragma once

#include <QString>

class QComboBox;

namespace zelvane {

// Names a picker for screen readers: heard as `name` (a combo box named
// "Column"), its current entry as its value. Qt on Linux names a combo box
// by its current entry and leaves its name to a label's relation, so a
// picker with no label beside it would be heard only as "To Do". The picker
// keeps Qt's behaviour otherwise: its list as its child, and the press and
// show-menu actions.
void nameComboBox(QComboBox* box, const QString& name);

} // namespace zelvane
