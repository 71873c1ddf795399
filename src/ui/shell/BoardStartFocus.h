#pragma once

class QWidget;

namespace zelvane {

// Where the keyboard starts on the main window when no control of its own
// asks for it (the tour has ended): the open board's first card, entered as
// Tab enters its column; with no card on show, the sidebar's board list on
// the selected board. False when neither shows.
bool focusBoardStart(QWidget* screen);

} // namespace zelvane
