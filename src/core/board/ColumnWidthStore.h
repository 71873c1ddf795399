#pragma once

#include <QHash>
#include <QString>

namespace zelvane {

// Column widths of one board as an earlier version kept them in the user's
// settings (Settings::columnWidthsKeyPrefix + the board's id). They are only
// read: widths the user sets now go to the service.
namespace ColumnWidthStore {

// The width of a column that has no width of its own.
inline constexpr double defaultWidth = 336;

// Column id to width. Entries whose value is not a number are skipped; a
// missing or malformed value gives an empty map. Never fails.
QHash<QString, double> load(const QString& boardId);

} // namespace ColumnWidthStore

} // namespace zelvane
