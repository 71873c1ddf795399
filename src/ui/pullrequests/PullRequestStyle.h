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

// The picker of a task's request and the checks under it: the gap between
// their lines.
inline constexpr int pickerSpacing = 6;
inline constexpr int checksSpacing = 6;
// The picker's face: the gap between its parts, and its chevron's width.
inline constexpr int pickerPartSpacing = 8;
inline constexpr int pickerChevron = 9;
// A request in the picker's list: its padding, and the gap between its
// title and the line under it.
inline constexpr int optionRowPaddingX = 10;
inline constexpr int optionRowPaddingY = 6;
inline constexpr int optionRowLineGap = 2;
// The width a request's row asks for: the list lays its rows out at its own
// width, so any width does.
inline constexpr int optionRowHintWidth = 200;
// A check's row: its status symbol, the gap between the symbol, the name and
// the button, and between two rows.
inline constexpr int checkIcon = 14;
inline constexpr int checkGap = 8;
inline constexpr int checkRowGap = 6;
// A check's name is taken to fit its room when its letters' summed advances,
// this much larger, do: rounding and hinting in the shaped line stay under it.
inline constexpr qreal checkNameBoundScale = 1.04;
inline constexpr int checkNameBoundSlack = 2;

// The page that opens a request: its padding and the gap between its blocks
// and between the form's fields, a caption beside its control.
inline constexpr QMargins pagePadding{20, 20, 20, 20};
inline constexpr int pageSpacing = 16;
inline constexpr int formSpacing = 16;
inline constexpr int labelSpacing = 8;
// The provider buttons after their caption, the card shown while the
// provider is not connected.
inline constexpr int providerCaptionGap = 8;
inline constexpr int providerButtonGap = 4;
inline constexpr int notConnectedPadding = 12;
// The two branches with the arrow between them, and what the head holds
// beyond the base: a summary over the first few commits.
inline constexpr int branchSpacing = 8;
inline constexpr int branchArrowSymbol = 14;
inline constexpr int comparisonSpacing = 4;
inline constexpr int comparisonCommitLines = 5;
// The card shown once the request is made: the gap between its lines and
// inside each, and its symbol.
inline constexpr int successCardSpacing = 12;
inline constexpr int successSpacing = 8;
inline constexpr int successSymbol = 18;

} // namespace PullRequestStyle

} // namespace zelvane
