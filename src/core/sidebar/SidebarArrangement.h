#pragma once

#include "core/model/Board.h"
#include "core/sidebar/BoardSidebarOrganization.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace zelvane {

// One section of the sidebar's board list: "Ungrouped" (no folder) or a folder.
struct SidebarSection {
    std::optional<SidebarFolder> folder;
    // The section's boards that pass the filter, in display order.
    QList<Board> boards;
    // Whether the rows and the end drop area are shown: always for Ungrouped;
    // for a folder while it is expanded or a search is going on.
    bool showsContent = true;

    std::optional<QString> folderID() const { return folder ? std::optional(folder->id) : std::nullopt; }
};

// The state behind the sidebar's board list: the signed-in user's arrangement,
// loaded when the user changes and saved on every change, but only under the
// user it was read for and never while signed out. Also computes what the list
// shows from the board list and the filter text.
class SidebarArrangement : public QObject {
    Q_OBJECT
public:
    // Arrangements are kept in the application's settings.
    explicit SidebarArrangement(QObject* parent = nullptr);

    const BoardSidebarOrganization& organization() const { return m_organization; }
    // The user whose arrangement is held; none while signed out.
    std::optional<QString> loadedUserID() const { return m_loadedUserID; }
    std::optional<QString> userID() const { return m_userID; }

    // Follows the signed-in user: a change of user loads that user's
    // arrangement (the empty one without a user).
    void setUserID(const std::optional<QString>& userID);
    // Reads the current user's arrangement again. A stored value that differs
    // from what was held (say, with stale folder assignments dropped) is
    // written back once.
    void load();

    // Replaces the arrangement; a different value is saved at once for the
    // signed-in user it was loaded for.
    void setOrganization(const BoardSidebarOrganization& organization);

    // The operations of the list, each ending in setOrganization.
    void move(const QString& boardID, const std::optional<QString>& folderID,
              const std::optional<QString>& beforeID, const QList<Board>& boards);
    std::optional<QString> createFolder(const QString& name);
    void renameFolder(const QString& folderID, const QString& name);
    void toggleCollapsed(const QString& folderID);
    void deleteFolder(const QString& folderID);

    // The boards in display order, kept when their name contains `search`
    // (case-insensitive, untrimmed; an empty search keeps all). A board id the
    // service lists twice is shown once, as its first record.
    static QList<Board> orderedBoards(const BoardSidebarOrganization& organization,
                                      const QList<Board>& boards, const QString& search);
    // The boards of one section (none: Ungrouped) among `orderedBoards`.
    static QList<Board> boardsIn(const BoardSidebarOrganization& organization,
                                 const QList<Board>& orderedBoards, const std::optional<QString>& folderID);
    // Ungrouped first, then one section per folder in folder order, each shown
    // also when it has no boards.
    static QList<SidebarSection> sections(const BoardSidebarOrganization& organization,
                                          const QList<Board>& boards, const QString& search);

    QList<SidebarSection> sections(const QList<Board>& boards, const QString& search) const
    {
        return sections(m_organization, boards, search);
    }

signals:
    void organizationChanged();

private:
    BoardSidebarOrganization m_organization;
    std::optional<QString> m_userID;
    std::optional<QString> m_loadedUserID;
};

} // namespace zelvane
