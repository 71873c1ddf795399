#pragma once

namespace zelvane {

// The application shows no scroll bars: a process-wide style gives every scroll
// bar no extent and no paint, so scroll areas lose the room a bar would take,
// also those created later, while wheel, trackpad, keys and code still scroll.
namespace HideAppScrollBars {

// Installs the style over the application's current one. Needs a QApplication;
// calls after the first do nothing.
void install();

bool isInstalled();

} // namespace HideAppScrollBars

} // namespace zelvane
