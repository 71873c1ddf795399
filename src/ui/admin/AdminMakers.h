#pragma once

namespace zelvane {

struct ScreenMakers;

// Installs the board administration screens the window, the board screen and
// the settings panel open through makers: the new-board and share sheets, the
// column editor and deletion sheets, the label manager, and the members,
// board settings and Git Connect pages.
void installAdminMakers(ScreenMakers& parts);

} // namespace zelvane
