#pragma once

#include <functional>

class QAccessibleEvent;
class QWidget;

namespace zelvane {

// Tells screen readers that the keyboard moved to item `child` of a painted
// list: `list` is the widget whose accessible interface holds the items as
// children. The item is heard as focused and, where the keyboard's item is
// the list's choice too (`selects`), as selected. Every painted list
// announces its items through here, once per move.
void announceListItem(QWidget* list, int child, bool selects = true);

// The platform's accessibility bridge runs only while a screen reader
// listens, and not at all on the offscreen platform: a listener set here
// hears every announcement made above as well. Empty: none.
void setListAnnouncementListener(std::function<void(QAccessibleEvent*)> listener);

} // namespace zelvane
