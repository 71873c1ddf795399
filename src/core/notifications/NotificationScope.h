#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// The notification list's choice between the open board's events and those
// of every board. Stored as its raw value; an unknown text reads as `board`.
enum class NotificationScope { board, all };

namespace NotificationScopes {

// board, then all: the order the list's scope control shows them in.
const QList<NotificationScope>& allCases();
// "board" or "all"; also the scope's id.
QString rawValue(NotificationScope scope);
// "This board" or "All boards".
QString label(NotificationScope scope);
// No value for any text other than the exact raw values.
std::optional<NotificationScope> fromRaw(const QString& raw);

} // namespace NotificationScopes

} // namespace zelvane
