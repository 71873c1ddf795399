/*
 * Decides who may assign reviewers, applies one switch to a list of reviewer ids and words the
 * summary of that list. The functions keep no state and save nothing: they read what they are
 * given and return new values.
 */
#include "core/task/ReviewerRules.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/task/TaskText.h"

#include <QSet>

namespace zelvane {

bool ReviewerRules::canAssign(const std::optional<QString>& userId, const QList<Board>& boards,
                              const BoardStore& store)
{
    if (!userId)
        return false;
    for (const Board& board : boards) {
        if (board.id == store.boardId()) {
            if (board.ownerUserId == *userId)
                return true;
            // The search ends at the store's board. A user who is not its listed owner can still
            // pass by role below.
            break;
        }
    }
    return store.role(userId) == QStringLiteral("owner");
}

Task ReviewerRules::liveTask(const BoardStore& store, const Task& task)
{
    for (const Task& t : store.tasks()) {
        if (t.id == task.id)
            return t;
    }
    return task;
}

QStringList ReviewerRules::switched(QStringList reviewers, const QString& memberId, bool on)
{
    if (on) {
        if (!reviewers.contains(memberId))
            reviewers.append(memberId);
    } else {
        reviewers.removeAll(memberId);
    }
    return reviewers;
}

QString ReviewerRules::cardTitle(const QStringList& reviewers, const QList<BoardMember>& members)
{
    if (reviewers.isEmpty())
        return Tr::tr("Assign reviewer");
    // A set: thousands of reviewers among thousands of members are one pass
    // over each; past a second match the title is a count.
    const QSet<QString> ids(reviewers.cbegin(), reviewers.cend());
    const BoardMember* only = nullptr;
    // Counting stops at 2, since only a single match shows a name. Reviewers a and b with just a
    // among the members give a's name.
    int matched = 0;
    for (const BoardMember& member : members) {
        if (ids.contains(member.id)) {
            only = &member;
            if (++matched > 1)
                break;
        }
    }
    if (matched == 1)
        return TaskText::memberStoredName(*only, Tr::tr("Reviewer"));
    // Counts the ids as listed, members or not: three ids that match nobody give "3 reviewers".
    return QString::number(reviewers.size()) + Tr::tr(" reviewers");
}

} // namespace zelvane
