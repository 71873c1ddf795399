/*
 * Answers whether a user may manage a board, from the board record first and the store's role
 * second.
 */
#include "core/admin/BoardAccess.h"

#include "core/board/BoardStore.h"

namespace zelvane {

namespace BoardAccess {

bool isOwnerRole(const std::optional<QString>& role)
{
    // The comparison is case-sensitive, and no role equals nothing.
    return role == QStringLiteral("owner");
}

bool canManage(const std::optional<QString>& userId, const Board& board, const BoardStore& store)
{
    if (!userId)
        return false;
    if (board.ownerUserId == userId)
        return true;
    return isOwnerRole(store.role(userId));
}

} // namespace BoardAccess

} // namespace zelvane
