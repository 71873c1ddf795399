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

// A card of the view: its corner radius, and the gap between its blocks in
// the header, details, discussion and changed-files cards.
inline constexpr int cardRadius = 14;
inline constexpr int headerCardSpacing = 10;
inline constexpr int detailsCardSpacing = 16;
inline constexpr int discussionSpacing = 16;
inline constexpr int changedFilesSpacing = 12;
// The details card: its title, and the gaps between the columns and the
// rows of its fields.
inline constexpr int detailsTitleSize = 18;
inline constexpr int detailsGridSpacingX = 20;
inline constexpr int detailsGridSpacingY = 16;

// The header card: the task's number capsule, the line of chips, the title
// and the line of who made it and when.
inline constexpr QMargins numberChipPadding{8, 3, 8, 3};
inline constexpr int headerChipSpacing = 8;
inline constexpr int taskTitleSize = 28;
inline constexpr int headerMetaSpacing = 12;

// The details card's checklist progress: the gap over its bar, and the
// bar's height.
inline constexpr int progressSpacing = 6;
inline constexpr int progressBarHeight = 6;

// The changed-files card's rows; a file's name gives way to the counts and
// the button down to this width.
inline constexpr QMargins changedFilePadding{12, 10, 12, 10};
inline constexpr int changedFileNameMinWidth = 40;

// The discussion: a notice in place of the composer, the composer with its
// review choices, and the comments, each in its own inset box. A comment not
// built yet is reckoned this tall, and a picture in it grows no taller than
// the cap.
inline constexpr QMargins noticePadding{12, 12, 12, 12};
inline constexpr QMargins composerPadding{14, 14, 14, 14};
inline constexpr int composerSpacing = 12;
inline constexpr int reviewSectionSpacing = 10;
inline constexpr int reviewChoiceSpacing = 12;
inline constexpr int commentSpacing = 12;
inline constexpr int commentEstimatedHeight = 110;
inline constexpr QMargins commentPadding{12, 12, 12, 12};
inline constexpr int commentBlockSpacing = 8;
inline constexpr int commentImageHeight = 300;
// A comment's author: initials in a circle this wide.
inline constexpr int avatarSide = 26;
// A review choice: its padding, the least height of its tile, the gap after
// its symbol and between its title and its detail.
inline constexpr int choicePadding = 12;
inline constexpr int choiceMinimumHeight = 72;
inline constexpr int choiceSymbolGap = 6;
inline constexpr int choiceDetailGap = 6;

// The pull-request card: the gap between its blocks (tighter when the
// request could not be loaded), its heading and the request's title with the
// number before it, the state chips, and the space around the symbol that
// stands in for a request not linked yet.
inline constexpr int pullRequestSpacing = 16;
inline constexpr int pullRequestFailureSpacing = 8;
inline constexpr int pullRequestHeadingSize = 18;
inline constexpr int pullRequestTitleSize = 22;
inline constexpr int pullRequestTitleSpacing = 8;
inline constexpr int pullRequestChipSpacing = 6;
inline constexpr int noRequestSpace = 12;
inline constexpr int noRequestSymbol = 26;
// Its branch line; a long base name gives way only below this width.
inline constexpr QMargins branchLinePadding{10, 10, 10, 10};
inline constexpr int branchLineSpacing = 6;
inline constexpr int branchSymbol = 14;
inline constexpr int baseBranchWidth = 120;
// Its reviews under their caption, and its tiles of counts.
inline constexpr int reviewListSpacing = 4;
inline constexpr int statTileSpacing = 10;

// The small parts the cards are made of: a symbol before its text, a tinted
// pill, a caption over its value, an inset block of a titled list, a tile of
// a count over its caption.
inline constexpr int symbolTextSpacing = 6;
inline constexpr QMargins pillPadding{7, 2, 7, 2};
inline constexpr int detailFieldSpacing = 4;
inline constexpr QMargins insetBlockPadding{14, 14, 14, 14};
inline constexpr int insetBlockSpacing = 8;
inline constexpr int statTilePaddingX = 10;
inline constexpr int statTileLineSpacing = 4;

// The toolbar over the view; its sides follow the view's width.
inline constexpr int toolbarPaddingY = 14;

} // namespace WorkspaceStyle

} // namespace zelvane
