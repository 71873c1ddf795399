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

// The security page's passkeys: the list and its rows, the line that adds
// one, and the key's prompts with their controls under them.
inline constexpr int passkeySpacing = 10;
inline constexpr int passkeyLineSpacing = 8;
inline constexpr int passkeyPromptSpacing = 6;
inline constexpr int passkeyTextSpacing = 2;
inline constexpr int passkeySymbol = 16;
inline constexpr int passkeyNameWidth = 320;
inline constexpr int passkeyPinWidth = 200;

// A git provider's card: its mark and title over the box, and in the box
// the connected state (who, the repositories) or the way to connect.
inline constexpr int providerLabelSpacing = 6;
inline constexpr int providerMark = 16;
inline constexpr int providerBoxPadding = 12;
inline constexpr QMargins providerBoxInset{4, 4, 4, 4};
inline constexpr int providerSpacing = 10;
inline constexpr QMargins providerReposInset{0, 6, 0, 0};
inline constexpr int providerReposSpacing = 8;
inline constexpr int providerReposHeight = 240;

} // namespace AccountStyle

} // namespace zelvane
