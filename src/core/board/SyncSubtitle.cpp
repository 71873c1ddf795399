/*
 * Words the sync state as one line, taking the first case that applies, and phrases the time since
 * the last sync through relative().
 */
#include "core/board/SyncSubtitle.h"

#include "core/platform/Tr.h"

namespace zelvane {

namespace SyncSubtitle {

QString text(int pendingWrites, const std::optional<QString>& error,
             const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now)
{
    if (pendingWrites > 0)
        return Tr::tr("Saving…");
    if (error)
        return Tr::tr("Sync problem — data may be stale");
    if (!lastSyncedAt)
        return {};
    return Tr::tr("Synced ") + relative(*lastSyncedAt, now);
}

QString relative(const QDateTime& time, const QDateTime& now)
{
    const qint64 seconds = time.secsTo(now);
    // The size picks the unit; the sign is kept for the wording at the end.
    const qint64 span = std::abs(seconds);
    QString amount;
    if (span < 1)
        return Tr::tr("now");
    // Division rounds down: 119 seconds read as 1 min., 172799 as 1 day.
    if (span < 60)
        amount = Tr::tr("%1 sec.").arg(span);
    else if (span < 3600)
        amount = Tr::tr("%1 min.").arg(span / 60);
    else if (span < 86400)
        amount = Tr::tr("%1 hr.").arg(span / 3600);
    else if (span / 86400 == 1)
        amount = Tr::tr("1 day");
    else
        amount = Tr::tr("%1 days").arg(span / 86400);
    return seconds >= 0 ? amount + Tr::tr(" ago") : Tr::tr("in ") + amount;
}

} // namespace SyncSubtitle

} // namespace zelvane
