/*
 * Fills a table of maker functions so that other screens can open the administration sheets and
 * pages without including their classes. Each lambda captures nothing and takes what it needs as
 * arguments, so it stays usable after the install call returns. The widgets are created without a
 * parent, so the caller of a maker has to give the result an owner.
 */
#include "ui/admin/AdminMakers.h"

#include "ui/admin/BoardMembersPage.h"
#include "ui/admin/BoardSettingsPage.h"
#include "ui/admin/ColumnEditorSheet.h"
#include "ui/admin/DeleteColumnSheet.h"
#include "ui/admin/GitConnectPage.h"
#include "ui/admin/LabelManagerSheet.h"
#include "ui/admin/NewBoardSheet.h"
#include "ui/admin/ShareBoardSheet.h"
#include "ui/screens/ScreenMakers.h"

namespace zelvane {

void installAdminMakers(ScreenMakers& parts)
{
    parts.newBoardSheet = [](AppState& app) -> QWidget* { return new NewBoardSheet(app); };
    parts.shareBoardSheet = [](AppState& app, const QString& boardId) -> QWidget* {
        return new ShareBoardSheet(app, boardId);
    };
    // The app argument is unnamed because this sheet works on the store alone; the signature still
    // has to match the maker's type. The optional column is handed on as it is, empty or not.
    parts.columnEditorSheet = [](AppState&, BoardStore& store,
                                 const std::optional<Column>& column) -> QWidget* {
        return new ColumnEditorSheet(store, column);
    };
    parts.deleteColumnSheet = [](AppState&, BoardStore& store, const Column& column) -> QWidget* {
        return new DeleteColumnSheet(store, column);
    };
    parts.labelManagerSheet = [](BoardStore& store) -> QWidget* { return new LabelManagerSheet(store); };
    parts.gitConnectPage = [](AppState& app) -> QWidget* { return new GitConnectPage(app); };
    parts.boardMembersPage = [](AppState& app, BoardStore& store, const Board& board) -> QWidget* {
        return new BoardMembersPage(app, store, board);
    };
    parts.boardSettingsPage = [](AppState& app, BoardStore& store, const Board& board) -> QWidget* {
        return new BoardSettingsPage(app, store, board);
    };
}

} // namespace zelvane
