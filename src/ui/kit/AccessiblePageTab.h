#pragma once

class QAbstractButton;

namespace zelvane {

// Makes a checkable button one page tab of a list of pages (the settings'
// page list, an editor's Write and Preview): heard as a page tab named by
// its text, selected while it is checked (its page shows), pressed to show
// its page. A change of the selection is told as one, which Qt passes on
// only as a selection event.
//
// Orca 43 says nothing of a page tab's selected state (it takes the focused
// tab as the shown one, as arrows choose in most tab lists), so the page
// list whose arrows only move the keyboard would be heard without which page
// shows: the selected tab also reads "Selected" as its description.
void makePageTab(QAbstractButton* tab);

} // namespace zelvane
