#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zelvane {

// Parses the service's ISO 8601 timestamps, with or without a fraction of a
// second: "2024-05-01T10:20:30.123Z", "2024-05-01T10:20:30+02:00". A date
// without a time, a space instead of the "T" or a missing zone give none, as
// does any white space around the text.
std::optional<QDateTime> flexibleDate(const std::optional<QString>& text);

} // namespace zelvane
