#include "core/task/ChoicesThatLeft.h"

#include "core/platform/Tr.h"
#include "core/task/TaskText.h"

namespace zelvane {

namespace {

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted.append(u'"' + name + u'"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

bool ChoicesThatLeft::drop(const QHash<QString, QString>& present, QHash<QString, QString>& known,
                           const QList<QSet<QString>*>& chosen, const QList<QSet<QString>*>& alsoFrom,
                           QStringList& gone)
{
    bool changed = false;
    QStringList named;
    const auto take = [&](QSet<QString>& set, bool tell) {
        for (auto it = set.begin(); it != set.end();) {
            if (present.contains(*it)) {
                ++it;
                continue;
            }
            if (const auto name = known.constFind(*it);
                tell && name != known.cend() && !gone.contains(*name) && !named.contains(*name))
                named.append(*name);
            it = set.erase(it);
            changed = true;
        }
    };
    for (QSet<QString>* set : chosen)
        take(*set, true);
    for (QSet<QString>* set : alsoFrom)
        take(*set, false);
    // (A set has no order: those that went together are told by name.)
    named.sort(Qt::CaseInsensitive);
    gone.append(named);
    // (One that left keeps the name the line gave it, should it come back
    // and leave again.)
    known.insert(present);
    return changed;
}

bool ChoicesThatLeft::membersLoaded(const QList<BoardMember>& members, const QList<QSet<QString>*>& chosen,
                                    const QList<QSet<QString>*>& alsoFrom)
{
    QHash<QString, QString> present;
    for (const BoardMember& member : members)
        present.insert(member.id, TaskText::memberName(member));
    return drop(present, m_memberNames, chosen, alsoFrom, m_goneMembers);
}

bool ChoicesThatLeft::labelsLoaded(const QList<TaskLabel>& labels, const QList<QSet<QString>*>& chosen,
                                   const QList<QSet<QString>*>& alsoFrom)
{
    QHash<QString, QString> present;
    for (const TaskLabel& label : labels)
        present.insert(label.id, label.name.value_or(Tr::tr("Label")));
    return drop(present, m_labelNames, chosen, alsoFrom, m_goneLabels);
}

QString ChoicesThatLeft::line() const
{
    QStringList sentences;
    if (m_goneLabels.size() == 1)
        sentences.append(Tr::tr("The label %1 was deleted by a teammate.").arg(quotedList(m_goneLabels)));
    else if (!m_goneLabels.isEmpty())
        sentences.append(Tr::tr("The labels %1 were deleted by a teammate.").arg(quotedList(m_goneLabels)));
    if (m_goneMembers.size() == 1)
        sentences.append(Tr::tr("%1 is no longer a member of this board.").arg(quotedList(m_goneMembers)));
    else if (!m_goneMembers.isEmpty())
        sentences.append(Tr::tr("%1 are no longer members of this board.").arg(quotedList(m_goneMembers)));
    return sentences.join(u' ');
}

} // namespace zelvane
