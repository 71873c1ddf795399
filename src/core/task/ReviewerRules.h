#pragma once

#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/Task.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

class BoardStore;

// The rules of the two reviewer quick-assign controls (the preview's tile
// and the card's capsule).
namespace ReviewerRules {

// Only board owners assign reviewers here: the board's listed owner, else a
// member whose role on the board is "owner". Nobody without a known user id.
bool canAssign(const std::optional<QString>& userId, const QList<Board>& boards, const BoardStore& store);

// The store's copy of the task, else the task as given.
Task liveTask(const BoardStore& store, const Task& task);

// The reviewer list after switching one member on (added once, at the end)
// or off (every occurrence removed). Other ids, members or not, stay in order.
QStringList switched(QStringList reviewers, const QString& memberId, bool on);

// The capsule's one-line summary: "Assign reviewer" without reviewers; the
// one matched member's stored name (else e-mail, else "Reviewer") when
// exactly one member matches; else the count followed by " reviewers".
QString cardTitle(const QStringList& reviewers, const QList<BoardMember>& members);

} // namespace ReviewerRules

} // namespace zelvane
