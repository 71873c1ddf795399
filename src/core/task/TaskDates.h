#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace zelvane {

// A task's start and end dates travel as "yyyy-MM-dd" text (Gregorian, no
// time zone). One reader and one writer for every date field.
namespace TaskDates {

QString write(const QDate& date);
// None when the text is not a date in that form.
std::optional<QDate> read(const QString& text);
// Today in the system's time zone, written as above.
QString today();

} // namespace TaskDates

// The message shown under a pair of dates and that holds back creating and
// saving: the end sorts before the start. The texts are compared as text, so
// for dates in the storage form text order is calendar order; with either
// date missing there is nothing to report.
std::optional<QString> dateRangeProblem(const std::optional<QString>& start,
                                        const std::optional<QString>& end);

} // namespace zelvane
