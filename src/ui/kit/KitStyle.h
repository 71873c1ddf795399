#pragma once

namespace zelvane {

// The measures of the parts the kit builds for many screens, in
// device-independent pixels.
namespace KitStyle {

// A page's header: the title over the line under it, then the trailing
// control, at the top, a little apart.
inline constexpr int pageHeaderSpacing = 12;
inline constexpr int pageHeaderTextSpacing = 4;
inline constexpr int pageHeaderTrailingGap = 8;
inline constexpr int pageTitleSize = 24;

// An error line with its warning mark before it.
inline constexpr int errorMarkSpacing = 6;
inline constexpr int errorMarkSymbol = 14;

// The hairline a sheet's card or a locked panel draws around its content.
inline constexpr int panelBorder = 1;

} // namespace KitStyle

} // namespace zelvane
