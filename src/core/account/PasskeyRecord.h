#pragma once

#include "core/model/JsonDecoder.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace zelvane {

// A JSON scalar the service sends either as a number or as a text. Decoding
// tries a number first, so digits sent as text stay text.
class StringOrNumber {
public:
    enum class Case { string, number };

    static StringOrNumber string(QString text) { return StringOrNumber(std::move(text)); }
    static StringOrNumber number(double value) { return StringOrNumber(value); }

    Case kind() const { return std::holds_alternative<QString>(m_value) ? Case::string : Case::number; }
    QString text() const { return std::get_if<QString>(&m_value) ? std::get<QString>(m_value) : QString(); }
    double value() const { return std::get_if<double>(&m_value) ? std::get<double>(m_value) : 0; }

    // A number above 1e10 counts milliseconds since 1970, any other number
    // seconds; a text is read as an ISO 8601 date and time (with or without
    // fractional seconds). No date when that fails.
    std::optional<QDateTime> date() const;

    QJsonValue toJson() const;
    static StringOrNumber fromJson(const JsonField& field);
    friend bool operator==(const StringOrNumber&, const StringOrNumber&) = default;

private:
    explicit StringOrNumber(QString text) : m_value(std::move(text)) {}
    explicit StringOrNumber(double value) : m_value(value) {}
    std::variant<QString, double> m_value;
};

// One registered passkey as the service lists it.
struct PasskeyRecord {
    QString id;
    std::optional<QString> friendlyName{};
    std::optional<QString> deviceType{};
    std::optional<bool> backedUp{};
    std::optional<StringOrNumber> createdAt{};
    std::optional<StringOrNumber> lastUsedAt{};

    // Only the members that have a value; `id` always.
    QJsonObject toJson() const;
    static PasskeyRecord fromJson(const JsonField& field);
    friend bool operator==(const PasskeyRecord&, const PasskeyRecord&) = default;
};

// The reply of the passkey list.
struct PasskeyList {
    QList<PasskeyRecord> passkeys;
    static PasskeyList fromJson(const JsonField& field);
};

// What the client reads of the service's WebAuthn creation options: the
// challenge, the relying party and the user, and what the key is asked to
// respect (the credentials to exclude, the user-verification preference).
struct RegistrationOptions {
    struct RP {
        QString id;
        static RP fromJson(const JsonField& field);
    };
    struct User {
        QString id; // the user handle, base64url
        QString name;
        static User fromJson(const JsonField& field);
    };
    // A credential the account already has: the key must not make another.
    struct Descriptor {
        QString type; // "public-key"
        QString id;   // the credential id, base64url
        static Descriptor fromJson(const JsonField& field);
    };
    struct AuthenticatorSelection {
        std::optional<QString> userVerification{}; // "required", "preferred", "discouraged"
        static AuthenticatorSelection fromJson(const JsonField& field);
    };
    QString challenge; // base64url, sent back unchanged
    RP rp;
    User user;
    QList<Descriptor> excludeCredentials{};
    std::optional<AuthenticatorSelection> authenticatorSelection{};

    static RegistrationOptions fromJson(const JsonField& field);
};

} // namespace zelvane
