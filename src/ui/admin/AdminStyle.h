#pragma once

namespace zelvane {

// The measures of the board administration sheets and pages, in
// device-independent pixels.
namespace AdminStyle {

// Sheets: padding on every side and spacing between parts.
inline constexpr int sheetPadding = 20;
inline constexpr int sheetSpacing = 14;
inline constexpr int newBoardWidth = 420;
inline constexpr int newBoardHeight = 320;
inline constexpr int columnSheetWidth = 440;
inline constexpr int shareSheetWidth = 520;
inline constexpr int sheetTitleSize = 20;
inline constexpr int newBoardTitleSize = 22;

// Settings-like pages: padding, spacing between sections, and the widest
// content column.
inline constexpr int pagePadding = 20;
inline constexpr int pageSpacing = 18;
inline constexpr int membersPageWidth = 820;
inline constexpr int settingsPageWidth = 720;

// The label manager.
inline constexpr int labelManagerWidth = 620;
inline constexpr int labelSwatch = 20;
inline constexpr int labelSwatchCell = 24;
inline constexpr int columnSwatch = 22;

// Member rows.
inline constexpr int avatarSize = 36;
inline constexpr int joinedWidth = 90;

} // namespace AdminStyle

} // namespace zelvane
