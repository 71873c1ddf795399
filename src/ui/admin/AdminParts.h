#pragma once

namespace zelvane {

struct ContentViewParts;

// Installs the board administration screens the window and the board screen
// open through makers: the new-board and share sheets, the column editor and
// deletion sheets, and the label manager.
void installAdminParts(ContentViewParts& parts);

} // namespace zelvane
