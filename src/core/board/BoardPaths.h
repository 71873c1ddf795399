#pragma once

#include <QString>

namespace zelvane::BoardPaths {

// The service paths the board store writes to.
inline const QString tasks = QStringLiteral("/api/brevant/tasks");
inline const QString columns = QStringLiteral("/api/brevant/columns");
inline const QString labels = QStringLiteral("/api/brevant/labels");

} // namespace zelvane::BoardPaths
