/*
 * Turns the gap between two instants into one translated phrase, trying units from seconds upward
 * and rounding down; weeks and months are fixed runs of 7 and 30 days, and only years consult the
 * calendar.
 */
#include "core/notifications/ElapsedTime.h"

#include "core/platform/Tr.h"

#include <algorithm>

namespace zelvane {

QString elapsedText(const QDateTime& then, const QDateTime& now)
{
    const qint64 seconds = then.secsTo(now);
    if (seconds < 1)
        return Tr::tr("now");
    const qint64 days = seconds / 86400;
    QString amount;
    if (seconds < 60)
        amount = Tr::tr("%1 sec").arg(seconds);
    else if (seconds < 3600)
        amount = Tr::tr("%1 min").arg(seconds / 60);
    else if (seconds < 86400)
        amount = Tr::tr("%1 hr").arg(seconds / 3600);
    else if (days < 7)
        amount = days == 1 ? Tr::tr("1 day") : Tr::tr("%1 days").arg(days);
    else if (days < 30)
        amount = Tr::tr("%1 wk").arg(days / 7);
    else if (days < 365)
        amount = Tr::tr("%1 mo").arg(days / 30);
    else {
        // Whole calendar years, so leap days do not add up to an extra year.
        const QDateTime start = then.toUTC();
        const QDateTime end = now.toUTC();
        int years = end.date().year() - start.date().year();
        if (start.addYears(years) > end)
            --years;
        // 365 days can fall short of a calendar year: from 1 March 2023 to 29 February 2024 the
        // count drops to 0, and this lifts it to 1.
        amount = Tr::tr("%1 yr").arg(std::max(years, 1));
    }
    return amount + Tr::tr(" ago");
}

} // namespace zelvane
