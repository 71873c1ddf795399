#pragma once

#include "core/model/Board.h"
#include "core/sidebar/SidebarFolder.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QMenu;
class QWidget;

namespace zelvane {

class AppState;
class OrganizedBoardList;
class SidebarFolderEditor;

// What the sidebar's board list offers beside its rows: a row's context menu
// (move to a folder, up or down, invite, share, copy the invite link, open on
// the website), the folder editor and the "Delete folder?" confirmation. It
// acts on the list's arrangement and presents over the list's window.
class OrganizedBoardListActions : public QObject {
    Q_OBJECT

public:
    // A child of `list`.
    OrganizedBoardListActions(AppState& app, OrganizedBoardList& list);
    ~OrganizedBoardListActions() override;

    // The context menu of a row in the section of `folderID`; the caller owns it.
    QMenu* makeContextMenu(const QString& boardID, const std::optional<QString>& folderID, QWidget* parent);

    // The folder editor: "New Folder" without a folder id, "Rename Folder" with one.
    void showFolderEditor(const std::optional<QString>& folderID);
    // The "Delete folder?" confirmation for a folder. While it is open, the
    // folder it asks about is the list's "deletingFolderID" property.
    void confirmDeleteFolder(const SidebarFolder& folder);

private:
    void copyInviteLink(const Board& board);
    std::optional<Board> boardWithID(const QString& boardID) const;

    AppState& m_app;
    OrganizedBoardList& m_list;
    // The folder editor's state, kept between openings.
    std::optional<QString> m_editingFolderID;
    QString m_folderName;
    QPointer<SidebarFolderEditor> m_folderEditor;
    QPointer<QWidget> m_deleteConfirmation;
};

} // namespace zelvane
