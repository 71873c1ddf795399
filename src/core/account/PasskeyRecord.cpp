/*
 * Turns the service's passkey JSON into typed records and writes a listed passkey back to JSON.
 * Each fromJson reads one object and leaves nested objects and lists to the decoders of their own
 * types, so decoding the registration options also decodes the relying party, the user and the
 * excluded credentials. A value that may be number or text keeps the form it came in, and its date
 * is worked out only when asked for.
 */
#include "core/account/PasskeyRecord.h"

#include "core/api/FlexibleDate.h"

#include <cmath>

namespace zelvane {

std::optional<QDateTime> StringOrNumber::date() const
{
    if (kind() == Case::string)
        return flexibleDate(text());
    const double n = value();
    // Seconds stay below 1e10 until the year 2286, while milliseconds passed it in April 1970, so
    // the size tells the unit: 1700000000000 becomes 1700000000 seconds, and 1700000000 stays as
    // it is.
    const double seconds = n > 1e10 ? n / 1000.0 : n;
    // Rounded to the nearest millisecond, so a fraction of a second survives: 1700000000.1236
    // gives 1700000000124.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

QJsonValue StringOrNumber::toJson() const
{
    // A number goes back unscaled, in the unit it came in.
    return kind() == Case::string ? QJsonValue(text()) : QJsonValue(value());
}

StringOrNumber StringOrNumber::fromJson(const JsonField& field)
{
    if (field.type() == QJsonValue::Double)
        return number(field.toDouble());
    // Whatever is not a number is left to the text decoder, null and booleans included.
    return string(JsonDecode<QString>::decode(field));
}

QJsonObject PasskeyRecord::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}};
    if (friendlyName)
        o.insert(QStringLiteral("friendlyName"), *friendlyName);
    if (deviceType)
        o.insert(QStringLiteral("deviceType"), *deviceType);
    if (backedUp)
        o.insert(QStringLiteral("backedUp"), *backedUp);
    if (createdAt)
        o.insert(QStringLiteral("createdAt"), createdAt->toJson());
    if (lastUsedAt)
        o.insert(QStringLiteral("lastUsedAt"), lastUsedAt->toJson());
    return o;
}

PasskeyRecord PasskeyRecord::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PasskeyRecord{
        .id = o.required<QString>(u"id"),
        .friendlyName = o.optional<QString>(u"friendlyName"),
        .deviceType = o.optional<QString>(u"deviceType"),
        .backedUp = o.optional<bool>(u"backedUp"),
        .createdAt = o.optional<StringOrNumber>(u"createdAt"),
        .lastUsedAt = o.optional<StringOrNumber>(u"lastUsedAt"),
    };
}

PasskeyList PasskeyList::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PasskeyList{.passkeys = o.required<QList<PasskeyRecord>>(u"passkeys")};
}

RegistrationOptions::RP RegistrationOptions::RP::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return RP{.id = o.required<QString>(u"id")};
}

RegistrationOptions::User RegistrationOptions::User::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return User{.id = o.required<QString>(u"id"), .name = o.required<QString>(u"name")};
}

RegistrationOptions::Descriptor RegistrationOptions::Descriptor::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return Descriptor{.type = o.required<QString>(u"type"), .id = o.required<QString>(u"id")};
}

RegistrationOptions::AuthenticatorSelection
RegistrationOptions::AuthenticatorSelection::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return AuthenticatorSelection{.userVerification = o.optional<QString>(u"userVerification")};
}

RegistrationOptions RegistrationOptions::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // A missing exclude list becomes an empty one, so users of the result need not tell the two
    // apart; the authenticator selection stays optional.
    return RegistrationOptions{
        .challenge = o.required<QString>(u"challenge"),
        .rp = o.required<RP>(u"rp"),
        .user = o.required<User>(u"user"),
        .excludeCredentials =
            o.optional<QList<Descriptor>>(u"excludeCredentials").value_or(QList<Descriptor>()),
        .authenticatorSelection = o.optional<AuthenticatorSelection>(u"authenticatorSelection"),
    };
}

} // namespace zelvane
