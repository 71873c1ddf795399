#pragma once

#include "core/model/BoardMember.h"
#include "core/model/TaskLabel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zelvane {

// The members and labels a task panel has chosen, kept in step with the
// board while the panel is open. A teammate can delete a label or remove a
// member meanwhile: the service then refuses every save that names the id
// ("Unknown label: …"), and the panel has no row left to untick it. So at
// the load that shows it gone, the id leaves the panel's sets, and line()
// says what went, so the rest of the edit still saves.
//
//     m_choices.membersLoaded(store.members(), {&m_assignees, &m_reviewers});
//     note->setText(m_choices.line());
class ChoicesThatLeft {
public:
    // The board's members as a load has them: every id of `chosen` and of
    // `alsoFrom` that is no longer a member leaves its set. Those taken from
    // `chosen` that the previous list named are told by line(); an id no
    // list held (a stale one the task came with) goes without a word, as do
    // those of `alsoFrom` (what the task held, the panel's starting point).
    // Returns whether any set changed. A set that keeps all its ids is left
    // untouched (not even detached), so sets that share their data still do.
    bool membersLoaded(const QList<BoardMember>& members, const QList<QSet<QString>*>& chosen,
                       const QList<QSet<QString>*>& alsoFrom = {});
    // The same for the board's labels.
    bool labelsLoaded(const QList<TaskLabel>& labels, const QList<QSet<QString>*>& chosen,
                      const QList<QSet<QString>*>& alsoFrom = {});

    // What left while chosen, one sentence for the labels and one for the
    // members ("The label "Feature" was deleted by a teammate."); empty
    // while nothing has.
    QString line() const;

private:
    QList<BoardMember> m_members;
    QList<TaskLabel> m_labels;
    QStringList m_goneMembers;
    QStringList m_goneLabels;
};

} // namespace zelvane
