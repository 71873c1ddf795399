#include "core/platform/LocaleDates.h"

#include <QRegularExpression>

namespace zelvane {

namespace LocaleDates {

QString abbreviatedFormat(const QLocale& locale)
{
    // The long format names the month in full and often the weekday too;
    // the abbreviated style keeps its order and separators without the day's
    // name and with the month's short name. The weekday goes with whatever
    // joins it to the rest (", ", " ", "、"), on either side.
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("([\\s,،、]*dddd$)|(dddd[\\s,،、]*)"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QString abbreviatedDate(const QDateTime& at, const QLocale& locale, const QTimeZone& zone)
{
    return locale.toString(at.toTimeZone(zone).date(), abbreviatedFormat(locale));
}

QString abbreviatedDateTime(const QDateTime& at, const QLocale& locale, const QTimeZone& zone)
{
    // QLocale writes a date with a time as the date, a space and the time.
    const QDateTime local = at.toTimeZone(zone);
    return locale.toString(local.date(), abbreviatedFormat(locale)) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::ShortFormat);
}

QString numericFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "yy" alone, not part of "yyyy".
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

QString numericDate(const QDateTime& at, const QLocale& locale, const QTimeZone& zone)
{
    return locale.toString(at.toTimeZone(zone).date(), numericFormat(locale));
}

} // namespace LocaleDates

} // namespace zelvane
