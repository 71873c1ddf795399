#pragma once

#include <QMargins>

namespace zelvane {

// The measures of the account screens, in device-independent pixels.
namespace AccountStyle {

// The settings panel: its title row, and the sidebar's search over the rows.
inline constexpr QMargins settingsHeaderPadding{14, 14, 14, 14};
inline constexpr int settingsSidebarSpacing = 4;
inline constexpr int settingsSearchGap = 8;

// The GitHub sheet: connected or not, each state a column under the title.
inline constexpr QMargins gitHubPadding{20, 20, 20, 20};
inline constexpr int gitHubSpacing = 14;
inline constexpr int gitHubStatusSpacing = 6;
inline constexpr int gitHubStatusSymbol = 16;
inline constexpr int repoListMinHeight = 120;

} // namespace AccountStyle

} // namespace zelvane
