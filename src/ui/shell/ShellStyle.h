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
// The banner's own padding, the gap between its parts, its symbol and its
// close button's cross.
inline constexpr QMargins globalBannerPadding{10, 10, 10, 10};
inline constexpr int globalBannerSpacing = 8;
inline constexpr int globalBannerSymbol = 16;
inline constexpr int globalBannerClose = 12;
// A new-task panel kept from a board that has gone, in a panel of its own.
inline constexpr qreal keptPanelWidth = 560;
inline constexpr qreal keptPanelHeight = 760;

// The screen shown while the stored session is checked: the brand mark over
// the spinner over its line.
inline constexpr int restoringSpacing = 14;
inline constexpr int restoringBrandMark = 48;

// The guided tour's card: its width and padding, the gap between its symbol,
// title, text, counter and buttons, and between the buttons.
inline constexpr int tourWidth = 460;
inline constexpr QMargins tourPadding{24, 24, 24, 24};
inline constexpr int tourSpacing = 16;
inline constexpr int tourSymbol = 40;
inline constexpr int tourTitleSize = 22;
inline constexpr int tourButtonSpacing = 8;

} // namespace ShellStyle

} // namespace zelvane
