/*
 * Merges the list fields of a task update onto the lists the service holds now, so that a save
 * keeps what others changed since the edit began. merge() touches only the list keys the update
 * has and passes its other fields through. Labels, assignees and reviewers merge as plain ids and
 * then lose those no longer known; checklist entries merge as objects matched by id or text. The
 * result also records what was overruled or dropped, which line() puts into words.
 */
#include "core/task/TaskListMerge.h"

#include "core/platform/Tr.h"
#include "core/task/ListMerge.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zelvane {

namespace {

const QString checklistKey = QStringLiteral("checklist");
const QString labelsKey = QStringLiteral("labels");
const QString assigneesKey = QStringLiteral("assignees");
const QString reviewersKey = QStringLiteral("reviewers");

// A missing value or one that is not an array gives an empty list. With a key absent from the
// base, the merge therefore takes each of the user's ids as added.
QList<QString> idsOf(const QJsonValue& value)
{
    QList<QString> ids;
    for (const QJsonValue& id : value.toArray())
        ids.append(id.toString());
    return ids;
}

QList<QJsonObject> itemsOf(const QJsonValue& value)
{
    QList<QJsonObject> items;
    for (const QJsonValue& item : value.toArray())
        items.append(item.toObject());
    return items;
}

QStringList labelIds(const Task& task)
{
    QStringList ids;
    if (task.labelObjects) {
        for (const TaskLabel& label : *task.labelObjects)
            ids.append(label.id);
    } else if (task.labels) {
        ids = *task.labels;
    }
    return ids;
}

QString contentOf(const QJsonObject& item)
{
    return item.value(QStringLiteral("content")).toString();
}

// An entry is its id; one not yet saved has none, and is its text.
QString checklistKeyOf(const QJsonObject& item)
{
    const QJsonValue id = item.value(QStringLiteral("id"));
    // The prefixes keep the two kinds of key apart: a saved entry with the id "7" is "id:7", an
    // unsaved one with the text "7" is "text:7".
    return id.isString() ? QStringLiteral("id:") + id.toString() : QStringLiteral("text:") + contentOf(item);
}

// An entry the user added in an earlier save of the same edit comes back
// from the service with an id, while the user's copy still has none: it is
// the fresh entry of that text that neither the base nor the user's copy
// knows by its id.
void adoptSavedIds(QList<QJsonObject>& mine, const QList<QJsonObject>& base, const QList<QJsonObject>& fresh)
{
    // Holds the base's keys as well as the user's, so that an entry the user deleted does not lend
    // its id to a new one of the same text.
    QSet<QString> known;
    for (const QJsonObject& item : base)
        known.insert(checklistKeyOf(item));
    for (const QJsonObject& item : std::as_const(mine))
        known.insert(checklistKeyOf(item));
    for (QJsonObject& item : mine) {
        if (item.contains(QStringLiteral("id")))
            continue;
        for (const QJsonObject& saved : fresh) {
            const QString key = checklistKeyOf(saved);
            if (saved.value(QStringLiteral("id")).isString() && !known.contains(key) &&
                contentOf(saved) == contentOf(item)) {
                // The entry now shares its key with the saved one, say "id:7" instead of
                // "text:milk". Otherwise the merge would take it for an addition and list "milk"
                // twice.
                item.insert(QStringLiteral("id"), saved.value(QStringLiteral("id")));
                // An id is handed out once: two unsaved entries "milk" take the ids of two saved
                // ones, in order.
                known.insert(key);
                break;
            }
        }
    }
}

qsizetype dropUnknown(QList<QString>& ids, const std::optional<QSet<QString>>& known)
{
    // Without a list of known ids nothing can be judged as gone, so all stay. An empty set is
    // different: it drops every id.
    if (!known)
        return 0;
    return ids.removeIf([&known](const QString& id) { return !known->contains(id); });
}

QString quoted(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out.append(u'"' + name + u'"');
    return out.join(QStringLiteral(", "));
}

} // namespace

// Must stay below the four key constants, as globals of one source file are initialized in the
// order they are defined.
const QStringList TaskListMerge::keys{checklistKey, labelsKey, assigneesKey, reviewersKey};

QJsonObject TaskListMerge::listsOf(const Task& task)
{
    QJsonArray checklist;
    // A task without a checklist gives an empty array, the same as one whose checklist is empty.
    for (const ChecklistItem& item : task.checklist.value_or(QList<ChecklistItem>()))
        checklist.append(item.payload());
    return QJsonObject{
        {checklistKey, checklist},
        {labelsKey, QJsonArray::fromStringList(labelIds(task))},
        {assigneesKey, QJsonArray::fromStringList(task.assigneeIds())},
        {reviewersKey, QJsonArray::fromStringList(task.reviewerIds())},
    };
}

TaskListMerge TaskListMerge::merge(QJsonObject fields, const QJsonObject& base, const QJsonObject& now,
                                   const Known& known)
{
    TaskListMerge out;
    // An id is its own key, so it can be added or removed but not changed. Nothing is ever
    // overruled for these lists, and only the merged list is read.
    const ListMerge<QString> ids([](const QString& id) { return id; });
    for (const QString& key : {labelsKey, assigneesKey, reviewersKey}) {
        // A list the update does not name stays out of it, so the save does not write that list.
        if (!fields.contains(key))
            continue;
        // For example, base [a, b], the user's [a, c] and the service's [a, b, d] give [a, c, d]:
        // b stays removed, c follows a, and d is kept.
        QList<QString> merged =
            ids.merge(idsOf(base.value(key)), idsOf(fields.value(key)), idsOf(now.value(key))).list;
        if (key == labelsKey) {
            out.m_goneLabels += dropUnknown(merged, known.labels);
        } else {
            out.m_goneMembers += dropUnknown(merged, known.members);
        }
        fields.insert(key, QJsonArray::fromStringList(merged));
    }
    if (fields.contains(checklistKey)) {
        const QList<QJsonObject> was = itemsOf(base.value(checklistKey));
        const QList<QJsonObject> theirs = itemsOf(now.value(checklistKey));
        QList<QJsonObject> mine = itemsOf(fields.value(checklistKey));
        // Has to come before the merge, which matches entries by key alone.
        adoptSavedIds(mine, was, theirs);
        const ListMerge<QJsonObject> items(checklistKeyOf);
        const auto merged = items.merge(was, mine, theirs);
        QJsonArray list;
        for (const QJsonObject& item : merged.list)
            list.append(item);
        fields.insert(checklistKey, list);
        // If entry "id:7" was "milk", the user made it "oat milk" and the service now has "soy
        // milk", then "oat milk" is sent and its text is noted here.
        for (const QJsonObject& item : merged.overruled)
            out.m_overruled.append(contentOf(item));
    }
    out.m_fields = std::move(fields);
    return out;
}

// Changes that merged without a conflict are not mentioned; with nothing overruled or left out the
// text is empty.
QString TaskListMerge::line() const
{
    QStringList sentences;
    if (m_overruled.size() == 1)
        sentences.append(
            Tr::tr("A teammate changed %1 too; your version was kept.").arg(quoted(m_overruled)));
    else if (!m_overruled.isEmpty())
        sentences.append(
            Tr::tr("A teammate changed %1 too; your versions were kept.").arg(quoted(m_overruled)));
    if (m_goneLabels == 1)
        sentences.append(Tr::tr("A label that was deleted was left out."));
    else if (m_goneLabels > 1)
        sentences.append(Tr::tr("%1 labels that were deleted were left out.").arg(m_goneLabels));
    if (m_goneMembers == 1)
        sentences.append(Tr::tr("Someone who is no longer a member of this board was left out."));
    else if (m_goneMembers > 1)
        sentences.append(
            Tr::tr("%1 people who are no longer members of this board were left out.").arg(m_goneMembers));
    return sentences.join(u' ');
}

} // namespace zelvane
