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
// A repository's row in the list: its symbol, the link button at its end,
// and the gap between two rows.
inline constexpr int repoSymbol = 14;
inline constexpr int repoLinkSymbol = 16;
inline constexpr int repoRowSpacing = 8;
// A row stands this much taller than the taller of its text and its link
// symbol, so that neither touches the row's edge.
inline constexpr int repoRowRoom = 2;

// The security page's passkeys: the list and its rows, the line that adds
// one, and the key's prompts with their controls under them.
inline constexpr int passkeySpacing = 10;
inline constexpr int passkeyLineSpacing = 8;
inline constexpr int passkeyPromptSpacing = 6;
inline constexpr int passkeyTextSpacing = 2;
inline constexpr int passkeySymbol = 16;
inline constexpr int passkeyNameWidth = 320;
inline constexpr int passkeyPinWidth = 200;

// The security page's pictures: its heading, the lines under it, and the
// gap between two trusted sites.
inline constexpr int pictureHeadingSize = 15;
inline constexpr int pictureSpacing = 8;
inline constexpr int pictureRowSpacing = 4;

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

// A settings page: its padding and the gap between its parts.
inline constexpr QMargins pagePadding{20, 20, 20, 20};
inline constexpr int pageSpacing = 14;
// The profile page: as wide as this at most, a little tighter; a field under
// its caption, and the gap between two fields.
inline constexpr int profileMaxWidth = 560;
inline constexpr int profileSpacing = 12;
inline constexpr int fieldLabelSpacing = 4;
inline constexpr int fieldGap = 8;
// The settings panel's list of pages: the gap between rows, and between
// groups (a divider's room where the list is compact).
inline constexpr int settingsRowSpacing = 4;
inline constexpr int settingsGroupGap = 8;
inline constexpr QMargins settingsGroupDividerInset{0, 4, 0, 4};
// A page's row in that list: its padding, its symbol and the gap after it.
inline constexpr int settingsRowPaddingX = 10;
inline constexpr int settingsRowPaddingY = 7;
inline constexpr int settingsRowSymbol = 16;
inline constexpr int settingsRowGap = 8;

// The legal page: as wide as this at most, its headings, a document's row
// (its symbol, its title over its line, the mark that it opens in the
// browser) and the support card.
inline constexpr int legalMaxWidth = 720;
inline constexpr int legalHeadingSize = 16;
inline constexpr QMargins documentRowInset{0, 10, 0, 10};
inline constexpr int documentRowSpacing = 10;
inline constexpr int documentSymbol = 18;
inline constexpr int documentTextSpacing = 2;
inline constexpr int documentOpensGap = 8;
inline constexpr int documentOpensSymbol = 16;
inline constexpr int supportSpacing = 10;

// The join sheet.
inline constexpr int joinSpacing = 12;
inline constexpr int joinTitleSize = 20;

// The board's popups: the labels popup's close button, and the placeholder
// shown while no board is selected.
inline constexpr QMargins popupHeaderInset{14, 14, 14, 0};
inline constexpr QMargins popupPlaceholderPadding{16, 16, 16, 16};

} // namespace AccountStyle

} // namespace zelvane
