#pragma once

class QWidget;

namespace zelvane {

// Where the keyboard starts on the main window when no control of its own
// asks for it (the tour has ended): the open board's first card, entered as
// Tab enters its column. An empty board starts with its first column's
// "+", or with no column, the bar's "Add Column"; with no board on show, the
// sidebar's board list on the selected board, or its "New Board" when the
// list is empty. False when none shows.
bool focusBoardStart(QWidget* screen);

} // namespace zelvane
