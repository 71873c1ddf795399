/*
 * Gives each scope its raw text and its translated label, and reads raw text back by comparing it
 * with rawValue() for each listed scope, so both directions share one spelling.
 */
#include "core/notifications/NotificationScope.h"

#include "core/platform/Tr.h"

namespace zelvane::NotificationScopes {

const QList<NotificationScope>& allCases()
{
    static const QList<NotificationScope> cases{NotificationScope::board, NotificationScope::all};
    return cases;
}

QString rawValue(NotificationScope scope)
{
    return scope == NotificationScope::all ? QStringLiteral("all") : QStringLiteral("board");
}

QString label(NotificationScope scope)
{
    return scope == NotificationScope::all ? Tr::tr("All boards") : Tr::tr("This board");
}

std::optional<NotificationScope> fromRaw(const QString& raw)
{
    // A scope left out of allCases() could be written but not read back.
    for (NotificationScope scope : allCases())
        if (rawValue(scope) == raw)
            return scope;
    return std::nullopt;
}

} // namespace zelvane::NotificationScopes
