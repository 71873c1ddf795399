#pragma once

#include <functional>

class QShortcut;
class QWidget;

namespace zelvane {

// Escape for a panel laid over the window (an editor, the preview, the
// sidebar over a narrow window): it calls `close` from anywhere inside
// `panel`. A popup open inside the panel (a drop-down's list, a menu) goes
// first, and the panel stays: Qt hands Escape to a shortcut of the popup's
// owner before the popup sees the key, so without this the one Escape that
// should close the list closed the whole editor.
QShortcut* panelEscape(QWidget* panel, std::function<void()> close);

} // namespace zelvane
