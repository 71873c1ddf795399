#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace zelvane {

// Where the main window opens: where it was last closed on the same screen
// set-up (size, position and maximised state, as Linux programs keep them),
// else at its default size made to fit the screen's available area and
// centred in it. A laptop alone and the laptop with a monitor are two
// set-ups, each with its own place.
namespace WindowPlacement {

// The name of the current screen set-up: every screen's name, geometry and
// scale.
QString screenSetup();

// Places `window` (not yet shown) before it is first shown.
void restore(QWidget& window, QSize defaultSize);

// Keeps the window's place for the current screen set-up.
void save(const QWidget& window);

} // namespace WindowPlacement

} // namespace zelvane
