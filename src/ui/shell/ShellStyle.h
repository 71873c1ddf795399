#pragma once

#include <QMargins>
#include <QPoint>

namespace zelvane {

// The measures of the window's own screens, in device-independent pixels.
namespace ShellStyle {

// The sign-in screen: a centred column of the header, the card and the footer.
inline constexpr int signInPageMargin = 40;
inline constexpr int signInPageSpacing = 28;
inline constexpr int signInHeaderSpacing = 14;
inline constexpr int signInBrandMark = 52;
inline constexpr int signInCardWidth = 440;
inline constexpr int signInCardPadding = 20;
inline constexpr int signInCardContentWidth = signInCardWidth - 2 * signInCardPadding;
inline constexpr int signInCardSpacing = 14;
inline constexpr int signInStateSpacing = 14;
inline constexpr int signInButtonSpacing = 8;
inline constexpr int signInFooterWidth = 420;
inline constexpr int signInFooterSpacing = 6;
inline constexpr int signInLegalSpacing = 12;

// The main content: the sidebar beside the detail column, the banner over both.
inline constexpr QMargins sidebarMargins{0, 0, 1, 0}; // keeps the sidebar's hairline clear
inline constexpr QMargins sidebarBarMargins{8, 6, 8, 4};
inline constexpr int filterBottom = 6;
inline constexpr int toolIcon = 18;
inline constexpr QPoint detailTogglePosition{8, 6};
inline constexpr int detailStartWidth = 800;
inline constexpr int bannerInsetX = 20;
inline constexpr int bannerInsetTop = 4;

} // namespace ShellStyle

} // namespace zelvane
