#pragma once

#include <QtGlobal>

namespace zelvane {

// The measures of markdown texts and their editor, in device-independent
// pixels.
namespace MarkdownStyle {

// The blocks of a text, one under the other; the rounded corners of its
// panels, code blocks and videos, and of the editor's text and preview.
inline constexpr int blockSpacing = 8;
inline constexpr qreal corner = 8;

// A list item's marker and the gap after it, the inset of each level of a
// nested list.
inline constexpr int listMarkerGap = 6;
inline constexpr int listLevelIndent = 16;
// A task item's check box stands this much over the text's ascent: its
// outline sits outside the glyph, and at the ascent alone the box reads
// smaller than the capitals beside it.
inline constexpr int taskMarkOverAscent = 2;
// A quote's bar, and its text starting past it; a callout's padding and
// its blocks a little under its title; a collapsible section's blocks
// under its toggle.
inline constexpr int quoteBarWidth = 3;
inline constexpr int quoteIndent = 10;
inline constexpr int calloutPadding = 10;
inline constexpr int calloutTitleGap = 4;
inline constexpr int detailsSpacing = 4;
// A picture that could not load: its symbol before its text; the bar shown
// while one loads.
inline constexpr int imageFailureSpacing = 6;
inline constexpr int imageProgressWidth = 120;
// A picture held back until the user asks for it: the padding of its
// placeholder, and the gap between its lines and between its buttons.
inline constexpr int picturePlaceholderPadding = 10;
inline constexpr int picturePlaceholderSpacing = 8;
// A table: the padding over and under each cell's text (the header's a
// pixel more under it), and the gap after each column.
inline constexpr int tableCellPaddingY = 3;
inline constexpr int tableHeaderPaddingBottom = 4;
inline constexpr int tableColumnGap = 12;
// A video: the picture over the controls, and the gap between the controls.
inline constexpr int videoSpacing = 4;
inline constexpr int videoControlsSpacing = 8;

// The editor: its toolbar, text, uploading line and error one under the
// other, and the toolbar's groups as far apart; the uploading line's
// symbol before its text.
inline constexpr int editorSpacing = 6;
inline constexpr int uploadingSpacing = 4;
// The format tools: their icons, the gap between two, the mention tool
// (held to a tool's width, its menu arrow hidden) and the Write/Preview
// picker.
inline constexpr int toolIconSize = 16;
inline constexpr int toolSpacing = 2;
inline constexpr int mentionToolWidth = 24;
inline constexpr int modePickerWidth = 120;
// The preview's text inside its box, the expanded editor inside its sheet.
inline constexpr int previewPadding = 8;
inline constexpr int expandSheetPadding = 16;
inline constexpr int expandSheetWidth = 760;
inline constexpr int expandSheetHeight = 560;

} // namespace MarkdownStyle

} // namespace zelvane
