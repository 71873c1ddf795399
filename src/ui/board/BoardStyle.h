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

// The header over the board: the title's least inset from the screen's
// edge, the header's inset, the gap between the titles and the tools and
// between two tools, and the search field's width and the least it narrows
// to.
inline constexpr int headerLeading = 18;
inline constexpr QMargins headerInset{headerLeading, 10, 14, 0};
inline constexpr int headerSpacing = 8;
inline constexpr int headerToolSpacing = 6;
inline constexpr int searchWidth = 200;
inline constexpr int searchMinimumWidth = 110;

// The grid view: its padding, the gap under the column picker and how wide
// the picker grows.
inline constexpr QMargins gridPadding{16, 16, 16, 16};
inline constexpr int gridSpacing = 10;
inline constexpr int gridPickerMaximumWidth = 280;

// A column: its padding, the gap under its header at full size, and the
// strip at its trailing edge that resizes it.
inline constexpr int columnPadding = 10;
inline constexpr int columnHeaderGap = 8;
inline constexpr int columnResizeHandleWidth = 8;

// The board exported as a picture or a document: the margin around it, the
// gap under its title and between its columns, a column's padding and the
// gap between its cards.
inline constexpr qreal exportMargin = 24;
inline constexpr qreal exportTitleGap = 14;
inline constexpr qreal exportColumnGap = 14;
inline constexpr qreal exportColumnPadding = 10;
inline constexpr qreal exportCardGap = 8;

} // namespace BoardStyle

} // namespace zelvane
