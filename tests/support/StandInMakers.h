#pragma once

// Makers for tests that build the window, or one screen, without the areas
// behind the screens they do not exercise: every maker set to a stand-in, over
// which a test sets the makers it needs.

#include "ui/screens/ScreenMakers.h"

namespace zelvane {

// Every maker set to a stand-in: a panel or sheet titled like the screen, whose
// one button closes it (a `ContentPlaceholder`); a page titled like it (an
// `UnavailableContentView`); no notification bell; a card's reviewer capsule
// opens nothing.
ScreenMakers standInMakers();

} // namespace zelvane
