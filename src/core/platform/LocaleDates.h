#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace zelvane {

// Dates as the user's locale writes them, never a fixed pattern that would
// put the parts in another language's order. Two styles: abbreviated, the
// locale's own long date without the weekday and with a short month name
// ("Mar 14, 2025", "14 Mar 2025", "14. März 2025", "2025年3月14日"); and
// numeric, the locale's short date with the year in full ("3/14/2025",
// "14/03/2025", "14.03.2025", "2025/03/14").
namespace LocaleDates {

// The locale's abbreviated date format, in QLocale's pattern syntax.
QString abbreviatedFormat(const QLocale& locale = QLocale());

// The calendar date of `at` in `zone`, in the abbreviated style.
QString abbreviatedDate(const QDateTime& at, const QLocale& locale = QLocale(),
                        const QTimeZone& zone = QTimeZone::systemTimeZone());

// The abbreviated date followed by the locale's short time, joined the way
// the locale's own date-and-time format joins them.
QString abbreviatedDateTime(const QDateTime& at, const QLocale& locale = QLocale(),
                            const QTimeZone& zone = QTimeZone::systemTimeZone());

// The locale's numeric date format: its short format with a two-digit year
// widened to four digits, so that a date never reads as another century.
QString numericFormat(const QLocale& locale = QLocale());

// The calendar date of `at` in `zone`, in the numeric style.
QString numericDate(const QDateTime& at, const QLocale& locale = QLocale(),
                    const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace LocaleDates

} // namespace zelvane
