#pragma once

namespace zelvane {

struct ScreenMakers;

// Sets every maker of `makers`: the board screen and its pieces, the task
// panels, the full task view, the account, admin and pull-request screens and
// the notification bell. The screens made keep a reference to `makers` for
// the screens they open in turn, so it must outlive the window.
void installScreens(ScreenMakers& makers);

} // namespace zelvane
