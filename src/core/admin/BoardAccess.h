#pragma once

#include "core/model/Board.h"

#include <QString>
#include <optional>

namespace zelvane {

class BoardStore;

// Who may manage a board, as the administration screens decide what to
// offer. These are courtesies: the service decides, and its refusal is shown.
namespace BoardAccess {

// The management test of the members and settings pages: the user owns the
// board record, or the open board's member list gives the user the role
// "owner". No user id never manages. (The board record's own test, used by
// the delete card and the share sheet, is AppState::isOwner.)
bool canManage(const std::optional<QString>& userId, const Board& board, const BoardStore& store);

// "owner" counts as owner; any other role, or none, as member.
bool isOwnerRole(const std::optional<QString>& role);

} // namespace BoardAccess

} // namespace zelvane
