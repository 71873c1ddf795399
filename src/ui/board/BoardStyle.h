#pragma once

#include <QMargins>
#include <QSize>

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
// The most of the header's width a long board name asks before the tools
// give up their titles.
inline constexpr int headerTitleWidth = 480;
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
// How much a column widens or narrows at each key press: small enough to
// choose a width, large enough to see.
inline constexpr qreal columnWidthStep = 20;
// The strip at the side panel's leading edge that resizes it.
inline constexpr int sidePanelHandleWidth = 8;

// The board exported as a picture or a document: the margin around it, the
// gap under its title and between its columns, a column's padding and the
// gap between its cards.
inline constexpr qreal exportMargin = 24;
inline constexpr qreal exportTitleGap = 14;
inline constexpr qreal exportColumnGap = 14;
inline constexpr qreal exportColumnPadding = 10;
inline constexpr qreal exportCardGap = 8;

// What floats over the board: the error banner, centred over its bottom edge
// (as wide as the screen leaves room for, between its bounds), and the zoom
// control in the board area's bottom trailing corner.
inline constexpr int bannerMaxWidth = 560;
inline constexpr int bannerMinWidth = 200;
inline constexpr int bannerSideRoom = 20;
inline constexpr int bannerBottom = 20;
inline constexpr int zoomControlInset = 14;
// The banner's padding, the gap between its parts and its warning symbol.
inline constexpr QMargins bannerPadding{10, 10, 10, 10};
inline constexpr int bannerSpacing = 8;
inline constexpr int bannerSymbol = 16;
// The banner's message shows two lines at the most, with this much room
// under them so the second line's descenders are not cut.
inline constexpr int bannerTextLines = 2;
inline constexpr int bannerTextRoom = 2;
// The zoom control: its padding, the gap between its buttons, the minus and
// plus buttons and their symbols, and the wider percentage between them.
inline constexpr QMargins zoomControlPadding{4, 4, 4, 4};
inline constexpr int zoomButtonSpacing = 2;
inline constexpr QSize zoomStepButton{24, 24};
inline constexpr int zoomSymbol = 14;
inline constexpr QSize zoomResetButton{40, 24};

} // namespace BoardStyle

} // namespace zelvane
