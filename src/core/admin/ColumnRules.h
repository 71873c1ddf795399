#pragma once

#include "core/model/Column.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// The rules of the column sheets: which column types the editor offers, and
// where the deletion sheet may move a column's tasks.
namespace ColumnRules {

// Another column of the board (not `editedId`) has the type "pull_request";
// a column marked only as requiring a pull request does not count.
bool hasPRColumn(const QList<Column>& columns, const std::optional<QString>& editedId);

// A managed type is locked while the board has no pull-request column,
// unless it is the edited column's current type.
bool isLocked(const QString& type, bool hasPRColumn, const std::optional<QString>& currentType);

// The option's text: the type's title, with " (Requires PR Column)" when
// locked.
QString optionTitle(const QString& title, bool locked);

// The help line of a type; empty for a type not in ColumnType::all().
QString help(const QString& type);

// Where the deletion sheet may send a column's tasks: the board's columns in
// order, without the column itself, managed columns and pull-request columns.
QList<Column> deletionTargets(const QList<Column>& columns, const QString& deletedId);

} // namespace ColumnRules

} // namespace zelvane
