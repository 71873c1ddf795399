#pragma once

#include <QMargins>

namespace zelvane {

// The measures of the full task view, in device-independent pixels.
namespace WorkspaceStyle {

// The summary beside the cards: its title, then titled sections.
inline constexpr int summarySpacing = 18;
inline constexpr int summaryHeaderSpacing = 4;
inline constexpr int summaryTitleSize = 18;
inline constexpr QMargins summarySectionPadding{14, 14, 14, 14};
inline constexpr int summarySectionSpacing = 10;
// Between the assignees and the contributors under them.
inline constexpr int summaryListGap = 4;
inline constexpr int summaryTileSpacing = 10;

} // namespace WorkspaceStyle

} // namespace zelvane
