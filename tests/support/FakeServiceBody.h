#pragma once

// Reading request bodies the way the service validates them: a member of the
// wrong JSON type refuses the request with 400 and names the member.

#include "FakeService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

namespace FakeBody {

[[noreturn]] inline void refuse(int status, const QString& message)
{
    throw FakeService::Refusal{status, message};
}

// A text member that must be present.
inline QString text(const QJsonObject& body, const QString& key)
{
    const QJsonValue v = body.value(key);
    if (!v.isString())
        refuse(400, key + QStringLiteral(" is required"));
    return v.toString();
}

// A text member that must be present and not blank.
inline QString nonBlankText(const QJsonObject& body, const QString& key)
{
    const QString value = text(body, key);
    if (value.trimmed().isEmpty())
        refuse(400, key + QStringLiteral(" is required"));
    return value;
}

// Absent: no change (nullopt). JSON null: cleared (a nullopt inside). Text: the value.
inline std::optional<std::optional<QString>> nullableText(const QJsonObject& body, const QString& key)
{
    if (!body.contains(key))
        return std::nullopt;
    const QJsonValue v = body.value(key);
    if (v.isNull())
        return std::optional<QString>();
    if (!v.isString())
        refuse(400, key + QStringLiteral(" must be a string"));
    return std::optional<QString>(v.toString());
}

inline std::optional<bool> boolean(const QJsonObject& body, const QString& key)
{
    if (!body.contains(key) || body.value(key).isNull())
        return std::nullopt;
    if (!body.value(key).isBool())
        refuse(400, key + QStringLiteral(" must be a boolean"));
    return body.value(key).toBool();
}

inline std::optional<double> number(const QJsonObject& body, const QString& key)
{
    if (!body.contains(key) || body.value(key).isNull())
        return std::nullopt;
    if (!body.value(key).isDouble())
        refuse(400, key + QStringLiteral(" must be a number"));
    return body.value(key).toDouble();
}

// A list of texts; JSON null reads as the empty list.
inline std::optional<QStringList> textList(const QJsonObject& body, const QString& key)
{
    if (!body.contains(key))
        return std::nullopt;
    const QJsonValue v = body.value(key);
    if (v.isNull())
        return QStringList();
    if (!v.isArray())
        refuse(400, key + QStringLiteral(" must be an array of strings"));
    QStringList out;
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isString())
            refuse(400, key + QStringLiteral(" must be an array of strings"));
        out.append(item.toString());
    }
    return out;
}

} // namespace FakeBody

} // namespace zelvane
