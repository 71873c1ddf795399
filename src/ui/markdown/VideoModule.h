#pragma once

#include "ui/markdown/VideoPlayback.h"

namespace zelvane {

// The video player's maker from the zelvane_video module, loaded on the
// first call and kept for the program's life; null when the module (or Qt
// Multimedia under it) cannot be loaded. It is looked for as already loaded
// or on the library path, next to the program (the build tree), then in the
// installed library folder, found from the program's own (bin/../lib/…).
MakeVideoPlayback videoPlaybackMaker();

} // namespace zelvane
