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

std::optional<std::chrono::milliseconds> nextChange(int pendingWrites, const std::optional<QString>& error,
                                                    const std::optional<QDateTime>& lastSyncedAt,
                                                    const QDateTime& now)
{
    if (pendingWrites > 0 || error || !lastSyncedAt)
        return std::nullopt;
    const qint64 elapsed = lastSyncedAt->msecsTo(now);
    // A time ahead of the clock counts down in seconds; it only happens when
    // the clock was set back.
    if (elapsed < 0)
        return std::chrono::milliseconds(1000);
    // The text counts whole units of the largest unit it names: it changes
    // when the next whole one has passed.
    constexpr qint64 second = 1000;
    constexpr qint64 minute = 60 * second;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    const qint64 unit = elapsed < minute ? second : elapsed < hour ? minute : elapsed < day ? hour : day;
    return std::chrono::milliseconds(unit - elapsed % unit);
}

QString relative(const QDateTime& time, const QDateTime& now)
{
    const qint64 seconds = time.secsTo(now);
    const qint64 span = std::abs(seconds);
    QString amount;
    if (span < 1)
        return Tr::tr("now");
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
