#pragma once

#include <QMargins>
#include <QSize>

namespace zelvane {

// The measures of the task panels (the preview, the new-task and edit
// panels), in device-independent pixels.
namespace TaskStyle {

// A panel's header and its body of section cards.
inline constexpr QMargins panelPadding{16, 16, 16, 16};
inline constexpr int sectionSpacing = 16;
inline constexpr int chipSpacing = 6;
inline constexpr int buttonSpacing = 8;
// A section card: its title (with a symbol before it) over its content.
// Compact in the new-task and preview panels, roomier in the edit panel's
// settings.
inline constexpr int compactSectionPadding = 12;
inline constexpr int compactSectionSpacing = 8;
inline constexpr int settingsSectionPadding = 14;
inline constexpr int settingsSectionSpacing = 12;
inline constexpr int sectionTitleSpacing = 6;
inline constexpr int sectionSymbol = 14;
// A line of text under another in one block.
inline constexpr int textLineSpacing = 2;

// The new-task panel's header: the column's caption over the title on its
// tinted box, the close button beside them, the buttons under them.
inline constexpr int newHeaderSpacing = 12;
inline constexpr int newCaptionSpacing = 8;
inline constexpr int newCloseSpacing = 8;
inline constexpr int newTitleSize = 20;
inline constexpr QMargins newTitleInset{10, 8, 10, 8};
inline constexpr int newCloseSymbol = 12;

// The new-task form: the blocks of its controls card, the chosen files.
inline constexpr int controlsSpacing = 12;
inline constexpr int captionSpacing = 6;
inline constexpr int peopleSpacing = 8;
inline constexpr int fileRowSpacing = 4;
inline constexpr int removeFileSymbol = 11;

// The edit panel: its fields with the settings beside them, and the lines
// below them.
inline constexpr QMargins editPadding{20, 20, 20, 20};
inline constexpr int editArrangementSpacing = 16;
inline constexpr QMargins editNoteInset{20, 8, 20, 8};
inline constexpr QMargins editErrorInset{20, 6, 20, 6};
// Its header: a tinted tile with the symbol, beside the title and the line
// under it.
inline constexpr QMargins editHeaderPadding{20, 20, 20, 20};
inline constexpr int editHeaderSpacing = 12;
inline constexpr int editTileRadius = 12;
inline constexpr int editTilePadding = 10;
inline constexpr int editSymbol = 22;
inline constexpr int editTitleSize = 22;
inline constexpr int editHeaderTextSpacing = 3;
// Its editor card: groups of a caption (a symbol before it) over a control;
// the title on a tinted box of its own, the description at least this tall.
inline constexpr int editorRadius = 12;
inline constexpr int editorPadding = 16;
inline constexpr int editorGroupSpacing = 18;
inline constexpr int editorCaptionSpacing = 8;
inline constexpr int titleBoxRadius = 8;
inline constexpr int titleBoxPadding = 12;
inline constexpr int descriptionMinimumHeight = 240;
// Its footer: the unsaved-changes mark, then the buttons.
inline constexpr QMargins editFooterPadding{20, 14, 20, 14};
inline constexpr int unsavedSpacing = 4;
inline constexpr int unsavedSymbol = 13;
// Its settings column: the cards, and how tall their lists grow before they
// scroll.
inline constexpr int settingsCardSpacing = 16;
inline constexpr int memberListHeight = 110;
inline constexpr int labelListHeight = 90;

// A signal tile of the preview: its padding, the gap between its caption
// and its value, its corner radius.
inline constexpr int signalTilePadding = 14;
inline constexpr int signalTileGap = 8;
inline constexpr qreal signalTileRadius = 16;
// A chip of a member or label: its text's inset.
inline constexpr qreal chipPaddingX = 10;
inline constexpr qreal chipPaddingY = 6;

// The preview: its header, the signal tiles, the checklist's progress, the
// linked request and the rows of recent activity.
inline constexpr int previewHeaderSpacing = 10;
inline constexpr int previewCloseSize = 12;
inline constexpr int previewTitleSize = 20;
inline constexpr int tileSpacing = 8;
inline constexpr int tileRowSpacing = 10;
inline constexpr QMargins progressInset{0, 4, 0, 0};
inline constexpr int progressSpacing = 6;
inline constexpr int progressBarHeight = 6;
inline constexpr int pullRequestSpacing = 8;
inline constexpr int pullRequestSymbol = 16;
inline constexpr QMargins activityRowInset{0, 6, 0, 6};

// The checklist and attachment lists: the gap between their rows and the
// lines under them, a row's reckoned height until it is built, the gap
// between a checklist row's controls, and a row's symbols. A list a file is
// dragged over moves in from its edges to show that it takes the drop.
inline constexpr int listSpacing = 6;
inline constexpr int checklistRowEstimate = 26;
inline constexpr int attachmentRowEstimate = 24;
inline constexpr int checklistRowSpacing = 8;
inline constexpr int rowSymbol = 14;
inline constexpr int dropTargetInset = 6;

// The reviewers popover: its width, padding and spacing, how tall its list
// of members grows before it scrolls, and the gap between rows in the
// preview's menu look.
inline constexpr int reviewerPopoverWidth = 260;
inline constexpr QMargins reviewerPopoverPadding{14, 14, 14, 14};
inline constexpr int reviewerPopoverSpacing = 8;
inline constexpr int reviewerListHeight = 240;
inline constexpr int reviewerMenuRowGap = 4;

// The edit panel: the size it asks for, and the least it shrinks to.
inline constexpr QSize editorSize{800, 620};
inline constexpr QSize editorMinimumSize{320, 300};

} // namespace TaskStyle

} // namespace zelvane
