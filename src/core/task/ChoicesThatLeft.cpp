/*
 * Compares each newly loaded list of members or labels with the panel's sets of ids, takes out the
 * ids the load lacks and keeps the names of those that had been chosen. Both loaders share one
 * template and differ in how an item gives its id and its name. The list of the load before is
 * kept because the name of something that left can be found only there. Names add up from load to
 * load, and line() turns them into sentences.
 */
#include "core/task/ChoicesThatLeft.h"

#include "core/platform/Tr.h"
#include "core/task/TaskText.h"

#include <QHash>
#include <utility>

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

// Takes the ids `present` lacks out of the sets and appends to `gone` the
// names `previous` (the list before) has for those taken from `chosen`.
// A board can hold a hundred thousand labels, all on one task: the usual
// load, where nothing left, costs one look-up per listed item and set, and
// builds nothing.
template <typename Item, typename IdOf, typename NameOf>
bool dropThoseThatLeft(const QList<Item>& present, const QList<Item>& previous, IdOf idOf, NameOf nameOf,
                       const QList<QSet<QString>*>& chosen, const QList<QSet<QString>*>& alsoFrom,
                       QStringList& gone)
{
    QList<QSet<QString>*> sets = chosen + alsoFrom;
    // Counts, per set, how many of its ids the load still has. A set of 3 with a count of 3 lost
    // nothing, while a count of 2 means one id left. This holds as long as no id is repeated in
    // `present`.
    QList<qsizetype> listed(sets.size(), 0);
    for (const Item& item : present) {
        const QString& id = idOf(item);
        for (qsizetype i = 0; i < sets.size(); ++i)
            if (std::as_const(*sets.at(i)).contains(id))
                ++listed[i];
    }
    bool anyLeft = false;
    for (qsizetype i = 0; i < sets.size(); ++i)
        anyLeft = anyLeft || listed.at(i) != sets.at(i)->size();
    if (!anyLeft)
        return false;

    QSet<QString> ids;
    ids.reserve(present.size());
    for (const Item& item : present)
        ids.insert(idOf(item));
    QHash<QString, QString> names;
    QStringList named;
    for (qsizetype i = 0; i < sets.size(); ++i) {
        // A set that kept everything is skipped before the non-const begin() below, which would
        // detach data it shares.
        if (listed.at(i) == sets.at(i)->size())
            continue;
        QSet<QString>& set = *sets.at(i);
        const bool tell = i < chosen.size();
        // The name table is filled at the first chosen set that lost an id, and the isEmpty() test
        // keeps a later set from filling it again.
        if (tell && names.isEmpty())
            for (const Item& item : previous)
                names.insert(idOf(item), nameOf(item));
        for (auto it = set.begin(); it != set.end();) {
            if (ids.contains(*it)) {
                ++it;
                continue;
            }
            // Each name is told once, even when the id left two chosen sets or two items share the
            // name. An id without a name here is still erased below.
            if (const auto name = names.constFind(*it);
                tell && name != names.cend() && !gone.contains(*name) && !named.contains(*name))
                named.append(*name);
            it = set.erase(it);
        }
    }
    // (A set has no order: those that went together are told by name.)
    named.sort(Qt::CaseInsensitive);
    // Just this call's names are sorted; those from earlier loads stay in front of them.
    gone.append(named);
    return true;
}

} // namespace

bool ChoicesThatLeft::membersLoaded(const QList<BoardMember>& members, const QList<QSet<QString>*>& chosen,
                                    const QList<QSet<QString>*>& alsoFrom)
{
    const bool changed = dropThoseThatLeft(
        members, m_members, [](const BoardMember& member) -> const QString& { return member.id; },
        [](const BoardMember& member) { return TaskText::memberName(member); }, chosen, alsoFrom,
        m_goneMembers);
    // Replaced only after the comparison, which needs the old list for the names.
    m_members = members;
    return changed;
}

bool ChoicesThatLeft::labelsLoaded(const QList<TaskLabel>& labels, const QList<QSet<QString>*>& chosen,
                                   const QList<QSet<QString>*>& alsoFrom)
{
    // Stands in for a label without a name, so several such labels that leave are told as one
    // entry.
    const QString unnamed = Tr::tr("Label");
    const bool changed = dropThoseThatLeft(
        labels, m_labels, [](const TaskLabel& label) -> const QString& { return label.id; },
        [&unnamed](const TaskLabel& label) { return label.name.value_or(unnamed); }, chosen, alsoFrom,
        m_goneLabels);
    m_labels = labels;
    return changed;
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
