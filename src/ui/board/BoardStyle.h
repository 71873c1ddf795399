#pragma once

#include <QMargins>

namespace zelvane {

// The measures of the board screen's bars and areas, in device-independent
// pixels.
namespace BoardStyle {

// The control bar under the header: its inset in the screen, its controls'
// inset from its rounded edge, the gap between two controls and the least
// room kept between the leading and the trailing group.
inline constexpr QMargins controlBarInset{14, 10, 14, 8};
inline constexpr int controlBarPaddingX = 10;
inline constexpr int controlBarPaddingY = 7;
inline constexpr int controlBarRadius = 16;
inline constexpr int controlSpacing = 6;
inline constexpr int controlGroupsMinSpace = 8;

// The filter bar over the board: its inset, the gaps between its controls
// along a row and between wrapped rows, and the pull-request number field.
inline constexpr QMargins filterBarInset{14, 0, 14, 6};
inline constexpr int filterSpacing = 8;
inline constexpr int filterRowSpacing = 6;
inline constexpr int prNumberWidth = 70;

} // namespace BoardStyle

} // namespace zelvane
