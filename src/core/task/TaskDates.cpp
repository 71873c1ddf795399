/*
 * Turns task dates into their stored text and back with one shared format, and checks that a start
 * and an end are in order.
 */
#include "core/task/TaskDates.h"

#include "core/platform/Tr.h"

namespace zelvane {

namespace {
const QString storageFormat = QStringLiteral("yyyy-MM-dd");
}

QString TaskDates::write(const QDate& date)
{
    // An invalid date gives an empty text, which read() answers with none.
    return date.toString(storageFormat);
}

std::optional<QDate> TaskDates::read(const QString& text)
{
    const QDate date = QDate::fromString(text, storageFormat);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString TaskDates::today()
{
    return write(QDate::currentDate());
}

std::optional<QString> dateRangeProblem(const std::optional<QString>& start,
                                        const std::optional<QString>& end)
{
    if (!start || !end)
        return std::nullopt;
    // Equal dates pass. Zero padding makes text order work: "2024-09-30" sorts before
    // "2024-10-01".
    if (QString::compare(*end, *start, Qt::CaseSensitive) < 0)
        return Tr::tr("End date cannot be before the start date.");
    return std::nullopt;
}

} // namespace zelvane
