#pragma once

#include <QMargins>
#include <QSize>
#include <QtGlobal>

namespace zelvane {

// The measures of the parts the kit builds for many screens, in
// device-independent pixels.
namespace KitStyle {

// A page's header: the title over the line under it, then the trailing
// control, at the top, a little apart.
inline constexpr int pageHeaderSpacing = 12;
inline constexpr int pageHeaderTextSpacing = 4;
inline constexpr int pageHeaderTrailingGap = 8;
inline constexpr int pageTitleSize = 24;

// An error line with its warning mark before it.
inline constexpr int errorMarkSpacing = 6;
inline constexpr int errorMarkSymbol = 14;

// The hairline a sheet's card or a locked panel draws around its content.
inline constexpr int panelBorder = 1;
// A divider line: its thickness, and its length where nothing stretches it.
inline constexpr int dividerThickness = 1;
inline constexpr int dividerLength = 16;
// A spinner, small (inline with a line of text) or large.
inline constexpr int spinnerSmall = 16;
inline constexpr int spinnerLarge = 28;

// A question asked in a sheet: its padding, its title, the gaps under the
// title and over the buttons and between the buttons, and the bounds of its
// width (past the widest a title wraps rather than widen the card).
inline constexpr int questionPadding = 22;
inline constexpr int questionTitleSize = 17;
inline constexpr int questionTitleToDetail = 8;
inline constexpr int questionTextToButtons = 22;
inline constexpr int questionButtonSpacing = 10;
inline constexpr int questionMinWidth = 340;
inline constexpr int questionMaxWidth = 460;

// A panel standing in for one that cannot show: its padding, the gap
// between its title, line and button, and its title's size.
inline constexpr QMargins placeholderPadding{24, 22, 24, 20};
inline constexpr int placeholderSpacing = 10;
inline constexpr int placeholderTitleSize = 17;
inline constexpr QSize placeholderSize{420, 200};

// An area's empty state: its padding and the gap between its lines, its
// symbol, and the extra room under the symbol and over the action.
inline constexpr int unavailablePadding = 16;
inline constexpr int unavailableSpacing = 6;
inline constexpr int unavailableSymbol = 40;
inline constexpr int unavailableExtraGap = 6;
inline constexpr int unavailableTitleSize = 17;

// A control's symbol is drawn this much larger than its text's pixel size:
// an icon font's glyph leaves room around it in its square, and at the
// text's own size it looks smaller than the letters beside it.
inline constexpr int symbolOverTextSize = 2;
// A button's icon before its title.
inline constexpr int buttonIconSpacing = 6;
// A chip's text inside its capsule.
inline constexpr int chipPaddingX = 8;
inline constexpr int chipPaddingY = 3;
// A row of labels: each name inside its capsule, and the gap between two.
inline constexpr qreal labelPaddingX = 8;
inline constexpr qreal labelPaddingY = 3;
inline constexpr qreal labelSpacing = 6;
// A menu button: the gap between its icon, title and chevron, the chevron's
// width, and the least room that keeps the chevron at the trailing edge.
inline constexpr qreal menuPartSpacing = 7;
inline constexpr qreal menuChevronWidth = 9;
inline constexpr qreal menuMinFlexibleSpace = 4;
// A control's menu opens this far under the control's bottom edge, so that
// the menu's shadow and frame do not cover the control's focus ring.
inline constexpr int menuDropGap = 2;
// A choice list's row: its mark and the gap after it, its colour dot and the
// gap after that, and its inset from the list's edges in a menu, where it
// is lit.
inline constexpr int choiceMarkSide = 16;
inline constexpr int choiceMarkSpacing = 8;
inline constexpr int choiceDotSide = 8;
inline constexpr int choiceDotSpacing = 6;
inline constexpr int choiceMenuInset = 8;
// The room a row gives its text over the text's own height, more in a menu;
// and the bounds of a list's width.
inline constexpr int choiceRowRoom = 2;
inline constexpr int choiceMenuRowRoom = 8;
inline constexpr int choiceListMinWidth = 120;
// Room past the widest choice's whole-pixel advance, which can fall short of
// the painted line by a pixel: without it that choice would elide.
inline constexpr int choiceTextSlack = 2;
inline constexpr int choiceListMaxWidth = 360;
// A segmented control's segments inside its track.
inline constexpr int segmentTrackInset = 2;
// Room a segment's title leaves for the chosen segment's hairline, a pixel
// on each side.
inline constexpr int segmentOutlineRoom = 2;
// Qt's line edit keeps this much between its frame and its text, a margin of
// its own that no style metric reports.
inline constexpr int lineEditTextMargin = 2;
// Room left around a control scrolled into view for the keyboard, so that
// its focus ring and a line of what surrounds it show too.
inline constexpr int focusViewMargin = 16;

} // namespace KitStyle

} // namespace zelvane
