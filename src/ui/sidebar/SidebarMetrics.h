#pragma once

#include <QtGlobal>

namespace zelvane::SidebarMetrics {

// One left edge for everything in the sidebar: frames and selection
// backgrounds start `gutter` from the sidebar's edge, and the first icon or
// letter of every row, header and button sits `inset` further in.
constexpr int gutter = 10;
constexpr int inset = 8;

// A board row's height until the first rows are measured.
constexpr int estimatedRowHeight = 32;
// A board's row: its padding over and under its texts, its symbol and the
// gap after it, the share button at its trailing end, the gap between the
// name and the repository under it, the selection's corners, and the bar
// that shows where a dragged row will land.
constexpr int rowPaddingY = 5;
constexpr int rowIcon = 16;
constexpr int rowSpacing = 6;
constexpr int rowShareSymbol = 18;
constexpr int rowLineSpacing = 2;
constexpr qreal selectionRadius = 6;
constexpr int dropBarHeight = 2;
// The width a board's row asks for: the list lays its rows out at its own
// width, so any width does.
constexpr int rowHintWidth = 200;
// The area a row is dropped on: its least height and its corners.
constexpr int dropAreaMinHeight = 24;
constexpr qreal dropAreaRadius = 4;
// A text button ("New Folder", "Connect GitHub"): its symbol, the gap after
// it, and the padding over and under it.
constexpr int textButtonSymbol = 15;
constexpr int textButtonSpacing = 6;
constexpr int textButtonPaddingY = 3;
// Room past the title's whole-pixel advance, which can fall short of the
// painted line by a pixel: without it the title would elide at its own width.
constexpr int textButtonTextSlack = 2;
// A folder's toggle: its chevron and the gap after it.
constexpr int folderChevron = 12;
constexpr int folderChevronSpacing = 4;
// The board list: the space over and under its rows, and between two.
constexpr int listTop = 4;
constexpr int listBottom = 8;
constexpr int listRowSpacing = 1;
// A folder's header: the room over it and at its trailing end, the gap
// between its toggle and its options button, and that button's symbol.
constexpr int headerTop = 8;
constexpr int headerTrailing = 2;
constexpr int headerBottom = 2;
constexpr int headerSpacing = 4;
constexpr int headerOptionsIcon = 14;
// The footer: the gap between its rows, between the user's name and e-mail
// and the account button, that button's width and its symbol.
constexpr int footerRowSpacing = 8;
constexpr int footerAccountSpacing = 6;
constexpr int accountButtonWidth = 30;
constexpr int accountIcon = 20;
// The folder editor's card: its padding, the gap between its title, field
// and buttons and between the buttons, and its title's size.
constexpr int folderEditorLeft = 20;
constexpr int folderEditorTop = 18;
constexpr int folderEditorRight = 20;
constexpr int folderEditorBottom = 16;
constexpr int folderEditorSpacing = 12;
constexpr int folderEditorButtonSpacing = 8;
constexpr int folderEditorTitleSize = 15;

} // namespace zelvane::SidebarMetrics
