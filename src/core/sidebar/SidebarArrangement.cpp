/*
 * Holds the current user's sidebar arrangement and works out which sections the list shows. Each
 * edit changes a copy of `m_organization` and passes it to setOrganization(), the one place that
 * replaces, saves and announces the arrangement. Whether it saves depends on `m_loadedUserID`
 * matching `m_userID`, which load() arranges. The static functions use only their arguments:
 * sections() orders and filters the boards once, then shares them out by folder.
 */
#include "core/sidebar/SidebarArrangement.h"

#include <QHash>

namespace zelvane {

SidebarArrangement::SidebarArrangement(QObject* parent) : QObject(parent) {}

void SidebarArrangement::setUserID(const std::optional<QString>& userID)
{
    if (userID == m_userID)
        return;
    m_userID = userID;
    load();
}

void SidebarArrangement::load()
{
    m_loadedUserID.reset();
    const BoardSidebarOrganization loaded =
        m_userID ? BoardSidebarOrganization::load(*m_userID) : BoardSidebarOrganization{};
    // Must precede setOrganization(), which saves only when the two ids agree; what it writes then
    // goes under the user it was just read for.
    m_loadedUserID = m_userID;
    setOrganization(loaded);
}

void SidebarArrangement::setOrganization(const BoardSidebarOrganization& organization)
{
    // Edits that had no effect, such as an unknown folder or an empty name, end here without a
    // save or a signal.
    if (organization == m_organization)
        return;
    m_organization = organization;
    // The first test matters while signed out: both ids are then empty and would compare equal.
    if (m_userID && m_loadedUserID == m_userID)
        m_organization.save(*m_userID);
    emit organizationChanged();
}

void SidebarArrangement::move(const QString& boardID, const std::optional<QString>& folderID,
                              const std::optional<QString>& beforeID, const QList<Board>& boards)
{
    // Dropping a board on itself changes nothing. Without this check, the arrangement's move()
    // would take the board out, fail to find it as the target and put it last.
    if (beforeID == boardID)
        return;
    QStringList available;
    available.reserve(boards.size());
    for (const Board& board : boards)
        available.append(board.id);
    BoardSidebarOrganization next = m_organization;
    next.move(boardID, folderID, beforeID, available);
    setOrganization(next);
}

std::optional<QString> SidebarArrangement::createFolder(const QString& name)
{
    BoardSidebarOrganization next = m_organization;
    const std::optional<QString> id = next.createFolder(name);
    // With an empty trimmed name `next` is unchanged, so nothing is saved and the caller gets no
    // id.
    setOrganization(next);
    return id;
}

void SidebarArrangement::renameFolder(const QString& folderID, const QString& name)
{
    BoardSidebarOrganization next = m_organization;
    next.renameFolder(folderID, name);
    setOrganization(next);
}

void SidebarArrangement::toggleCollapsed(const QString& folderID)
{
    BoardSidebarOrganization next = m_organization;
    next.toggleCollapsed(folderID);
    setOrganization(next);
}

void SidebarArrangement::deleteFolder(const QString& folderID)
{
    BoardSidebarOrganization next = m_organization;
    next.deleteFolder(folderID);
    setOrganization(next);
}

QList<Board> SidebarArrangement::orderedBoards(const BoardSidebarOrganization& organization,
                                               const QList<Board>& boards, const QString& search)
{
    QHash<QString, qsizetype> indexByID;
    QStringList available;
    for (qsizetype i = 0; i < boards.size(); ++i) {
        if (!indexByID.contains(boards[i].id)) {
            indexByID.insert(boards[i].id, i);
            available.append(boards[i].id);
        }
    }
    QList<Board> out;
    for (const QString& id : organization.orderedIDs(available)) {
        // The lookup cannot miss, since orderedIDs() returns only ids from `available`, and each
        // of those was indexed above.
        const Board& board = boards[indexByID.value(id)];
        if (search.isEmpty() || board.name.contains(search, Qt::CaseInsensitive))
            out.append(board);
    }
    return out;
}

QList<Board> SidebarArrangement::boardsIn(const BoardSidebarOrganization& organization,
                                          const QList<Board>& orderedBoards,
                                          const std::optional<QString>& folderID)
{
    QList<Board> out;
    for (const Board& board : orderedBoards) {
        const auto it = organization.assignments.constFind(board.id);
        // Ungrouped becomes an empty optional, so one comparison serves both cases. A board
        // assigned to a folder that does not exist would match no section and vanish from the
        // list, which is why the invariant on `assignments` matters here.
        const std::optional<QString> folder =
            it == organization.assignments.cend() ? std::nullopt : std::optional(it.value());
        if (folder == folderID)
            out.append(board);
    }
    return out;
}

QList<SidebarSection> SidebarArrangement::sections(const BoardSidebarOrganization& organization,
                                                   const QList<Board>& boards, const QString& search)
{
    const QList<Board> ordered = orderedBoards(organization, boards, search);
    QList<SidebarSection> out;
    out.append(SidebarSection{std::nullopt, boardsIn(organization, ordered, std::nullopt), true});
    // A search opens collapsed folders for display without touching their stored flag: collapsed
    // with search "ab" gives false || true, so the rows show.
    for (const SidebarFolder& folder : organization.folders)
        out.append(SidebarSection{folder, boardsIn(organization, ordered, folder.id),
                                  !folder.collapsed || !search.isEmpty()});
    return out;
}

} // namespace zelvane
