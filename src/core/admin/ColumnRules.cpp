/*
 * Answers the column sheets' questions from the lists and strings passed in, storing nothing.
 * isLocked() takes the answer of hasPRColumn() as a flag, and optionTitle() takes the answer of
 * isLocked().
 */
#include "core/admin/ColumnRules.h"

#include "core/model/ColumnType.h"
#include "core/platform/Tr.h"

namespace zelvane {

namespace ColumnRules {

bool hasPRColumn(const QList<Column>& columns, const std::optional<QString>& editedId)
{
    for (const Column& column : columns) {
        // Without an edited id no column is skipped.
        if (editedId && column.id == *editedId)
            continue;
        if (column.columnType == QStringLiteral("pull_request"))
            return true;
    }
    return false;
}

bool isLocked(const QString& type, bool hasPRColumn, const std::optional<QString>& currentType)
{
    // An absent current type differs from every type, so a column without one gets no exemption
    // from the lock.
    return ColumnType::managed().contains(type) && !hasPRColumn && currentType != type;
}

QString optionTitle(const QString& title, bool locked)
{
    return locked ? title + Tr::tr(" (Requires PR Column)") : title;
}

QString help(const QString& type)
{
    for (const ColumnType::Entry& entry : ColumnType::all()) {
        if (entry.value == type)
            return entry.help;
    }
    return QString();
}

QList<Column> deletionTargets(const QList<Column>& columns, const QString& deletedId)
{
    QList<Column> targets;
    for (const Column& column : columns) {
        if (column.id != deletedId && !column.isManaged() && !column.isPullRequest())
            targets.append(column);
    }
    return targets;
}

} // namespace ColumnRules

} // namespace zelvane
