#pragma once

// Values of the service's replies that may be JSON null.

#include <QJsonValue>
#include <QString>
#include <optional>

namespace zelvane::FakeJson {

// The value, or null where there is none.
inline QJsonValue orNull(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline QJsonValue orNull(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A null text as null; an empty one stays a text.
inline QJsonValue textOrNull(const QString& value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

// An empty text as null, as the service writes a name nobody gave.
inline QJsonValue nonEmptyOrNull(const QString& value)
{
    return value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

} // namespace zelvane::FakeJson
