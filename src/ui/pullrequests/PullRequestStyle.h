#pragma once

#include <QMargins>

namespace zelvane {

// The measures of the pull-request sheets and controls, in device-independent
// pixels.
namespace PullRequestStyle {

// A sheet (linking a request, confirming a merge): its padding, the gap
// between its blocks and between its buttons, and its title's size.
inline constexpr QMargins sheetPadding{20, 20, 20, 20};
inline constexpr int sheetSpacing = 12;
inline constexpr int sheetButtonSpacing = 8;
inline constexpr int sheetTitleSize = 20;
inline constexpr int linkSheetWidth = 520;
inline constexpr int mergeSheetWidth = 420;
// The open requests listed in the link sheet, tall enough for a few rows.
inline constexpr int pullListMinimumHeight = 180;
// The merge code's field, in the title-3 size.
inline constexpr int mergeCodeSize = 20;
inline constexpr int mergeCodeHeight = 36;

} // namespace PullRequestStyle

} // namespace zelvane
