#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zelvane {

// The board screen's subtitle: "Saving…" while writes are pending, else
// "Sync problem — data may be stale" while an error is shown, else empty
// before the first successful reload, else "Synced " and how long ago.
namespace SyncSubtitle {

QString text(int pendingWrites, const std::optional<QString>& error,
             const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now);

// A short relative time: "now", "12 sec. ago", "5 min. ago", "3 hr. ago",
// "2 days ago", "in 5 min." for a time ahead of `now`.
QString relative(const QDateTime& time, const QDateTime& now);

} // namespace SyncSubtitle

} // namespace zelvane
