#include "core/board/SyncSubtitle.h"

#include <QCoreApplication>

namespace zelvane {

namespace SyncSubtitle {

QString text(int pendingWrites, const std::optional<QString>& error, const std::optional<QDateTime>& lastSyncedAt,
             const QDateTime& now)
{
    if (pendingWrites > 0)
        return QCoreApplication::translate("BoardView", "Saving…");
    if (error)
        return QCoreApplication::translate("BoardView", "Sync problem — data may be stale");
    if (!lastSyncedAt)
        return {};
    return QCoreApplication::translate("BoardView", "Synced ") + relative(*lastSyncedAt, now);
}

QString relative(const QDateTime& time, const QDateTime& now)
{
    const qint64 seconds = time.secsTo(now);
    const qint64 span = std::abs(seconds);
    QString amount;
    if (span < 1)
        return QCoreApplication::translate("BoardView", "now");
    if (span < 60)
        amount = QCoreApplication::translate("BoardView", "%1 sec.").arg(span);
    else if (span < 3600)
        amount = QCoreApplication::translate("BoardView", "%1 min.").arg(span / 60);
    else if (span < 86400)
        amount = QCoreApplication::translate("BoardView", "%1 hr.").arg(span / 3600);
    else if (span / 86400 == 1)
        amount = QCoreApplication::translate("BoardView", "1 day");
    else
        amount = QCoreApplication::translate("BoardView", "%1 days").arg(span / 86400);
    return seconds >= 0 ? amount + QCoreApplication::translate("BoardView", " ago")
                        : QCoreApplication::translate("BoardView", "in ") + amount;
}

} // namespace SyncSubtitle

} // namespace zelvane
