#pragma once

#include <QMargins>

namespace zelvane {

// The measures of the board administration sheets and pages, in
// device-independent pixels.
namespace AdminStyle {

// Sheets: padding on every side and spacing between parts.
inline constexpr int sheetPadding = 20;
inline constexpr int sheetSpacing = 14;
inline constexpr int newBoardWidth = 420;
inline constexpr int newBoardHeight = 320;
inline constexpr int columnSheetWidth = 440;
inline constexpr int shareSheetWidth = 520;
inline constexpr int sheetTitleSize = 20;
inline constexpr int newBoardTitleSize = 22;

// The share sheet: the link tile beside the titles, the note, the invite
// link with Copy, and the actions.
inline constexpr int shareSheetSpacing = 16;
inline constexpr int shareLinkSpacing = 16;
inline constexpr int shareHeaderSpacing = 12;
inline constexpr int shareTile = 38;
inline constexpr int shareTilePadding = 9;
inline constexpr int shareTileSymbol = 20;
inline constexpr int shareTitleSpacing = 2;
inline constexpr int shareNotePadding = 12;
inline constexpr int linkBlockSpacing = 6;
inline constexpr int linkRowSpacing = 8;
inline constexpr int linkCardRadius = 8;
inline constexpr QMargins linkCardPadding{10, 8, 10, 8};
inline constexpr int shareActionsSpacing = 8;
inline constexpr int noLinkHeight = 160;

// Settings-like pages: padding, spacing between sections, and the widest
// content column.
inline constexpr int pagePadding = 20;
inline constexpr int pageSpacing = 18;
inline constexpr int membersPageWidth = 820;
inline constexpr int settingsPageWidth = 720;

// Board settings: section cards (symbol, title and subtitle over their
// content), captioned fields, the save row and the deletion card.
inline constexpr int sectionSpacing = 16;
inline constexpr int sectionContentSpacing = 16;
inline constexpr int sectionHeadSpacing = 10;
inline constexpr int sectionSymbol = 20;
inline constexpr int sectionTitleSpacing = 4;
inline constexpr int fieldSpacing = 6;
inline constexpr int viewOnlyHeight = 160;
inline constexpr int unsavedSpacing = 4;
inline constexpr int unsavedSymbol = 14;
inline constexpr int deleteCardSpacing = 16;
inline constexpr int deleteTitleSpacing = 4;
inline constexpr int deleteButtonGap = 8;

// The label manager.
inline constexpr int labelManagerWidth = 620;
inline constexpr int labelSwatch = 20;
inline constexpr int labelSwatchCell = 24;
// The label colours: how many to a row, and the gap between two.
inline constexpr int labelSwatchColumns = 10;
inline constexpr int labelSwatchSpacing = 6;
inline constexpr int columnSwatch = 22;
inline constexpr int swatchSpacing = 8;
inline constexpr int labelRowSpacing = 6;
// The label list keeps room for a few rows however small the sheet gets.
inline constexpr int labelListMinHeight = 80;

// A caption beside its control in a sheet, and the invite link's buttons.
inline constexpr int labelledRowSpacing = 8;
inline constexpr int inviteBarSpacing = 8;

// The members page: the invite form, the status card and the list.
inline constexpr int inviteFormPadding = 14;
inline constexpr int inviteFormSpacing = 10;
inline constexpr int inviteInputsSpacing = 10;
inline constexpr int captionSpacing = 4;
inline constexpr int permissionMinWidth = 88;
inline constexpr int memberMessagePadding = 12;
inline constexpr int emptyMembersHeight = 180;
inline constexpr int memberRowSpacing = 10;

// Member rows.
inline constexpr QMargins memberRowPadding{12, 12, 12, 12};
inline constexpr int memberRowInnerSpacing = 12;
inline constexpr int memberNameSpacing = 2;
inline constexpr int avatarSize = 36;
inline constexpr int joinedWidth = 90;

} // namespace AdminStyle

} // namespace zelvane
