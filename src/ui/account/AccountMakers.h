#pragma once

namespace zelvane {

struct ScreenMakers;

// Installs the account and settings screens into the main window's makers:
// the settings panel, the board popups, the GitHub panel and the join sheet.
void installAccountMakers(ScreenMakers& parts);

} // namespace zelvane
