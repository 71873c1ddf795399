/*
 * Converts a grouping to and from its raw text, names it for display, and works out the heading a
 * given task falls under. For that heading, the two-argument title hands over to one helper per
 * grouping, and only the assignee helper consults the store. Raw text is fixed, while display
 * names and fallback headings go through Tr::tr.
 */
#include "core/board/TaskGrouping.h"

#include "core/board/BoardStore.h"
#include "core/model/Task.h"
#include "core/platform/Tr.h"

#include <QHashFunctions>

namespace zelvane {

namespace {

// "in progress" → "In Progress": the first letter of every word upper case,
// the rest lower case; only white space separates words.
QString capitalisedWords(QString text)
{
    bool wordStart = true;
    for (QChar& c : text) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        }
    }
    return text;
}

QString statusTitle(const Task& task)
{
    QString status = task.status.value_or(QStringLiteral("pending"));
    // Must come before capitalising, which splits words only at white space: "in_progress" would
    // otherwise become "In_progress" instead of "In Progress".
    status.replace(u'_', u' ');
    return capitalisedWords(status);
}

QString assigneeTitle(const Task& task, const BoardStore& store)
{
    const QStringList ids = task.assigneeIds();
    if (ids.isEmpty())
        return Tr::tr("Unassigned");
    for (const BoardMember& member : store.members()) {
        if (member.id != ids.first())
            continue;
        if (member.name)
            return *member.name;
        if (member.email)
            return *member.email;
        // The member was found but has neither name nor email, so it shares the heading of an id
        // missing from the store.
        break;
    }
    return Tr::tr("Unknown member");
}

QString labelTitle(const Task& task)
{
    // The labels delivered with the task, not the board's list.
    if (task.labelObjects && !task.labelObjects->isEmpty() && task.labelObjects->first().name)
        return *task.labelObjects->first().name;
    // Also reached when the first label has no name, even if a later one has.
    return Tr::tr("No label");
}

} // namespace

QList<TaskGrouping> TaskGrouping::allCases()
{
    return {none, status, assignee, label};
}

std::optional<TaskGrouping> TaskGrouping::fromRawValue(const QString& rawValue)
{
    // Searches allCases, so a grouping left out there could not be read back.
    for (TaskGrouping grouping : allCases())
        if (grouping.rawValue() == rawValue)
            return grouping;
    return std::nullopt;
}

QString TaskGrouping::rawValue() const
{
    switch (m_value) {
    case none:
        return QStringLiteral("none");
    case status:
        return QStringLiteral("status");
    case assignee:
        return QStringLiteral("assignee");
    case label:
        return QStringLiteral("label");
    }
    return QStringLiteral("none");
}

QString TaskGrouping::title() const
{
    switch (m_value) {
    case none:
        return Tr::tr("None");
    case status:
        return Tr::tr("Status");
    case assignee:
        return Tr::tr("Assignee");
    case label:
        return Tr::tr("Label");
    }
    return {};
}

QString TaskGrouping::title(const Task& task, const BoardStore& store) const
{
    switch (m_value) {
    case none:
        return QString();
    case status:
        return statusTitle(task);
    case assignee:
        return assigneeTitle(task, store);
    case label:
        return labelTitle(task);
    }
    return QString();
}

size_t qHash(TaskGrouping grouping, size_t seed)
{
    // The QString argument selects Qt's own overload, so this does not call itself.
    return qHash(grouping.rawValue(), seed);
}

} // namespace zelvane
