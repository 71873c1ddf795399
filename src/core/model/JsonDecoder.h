#pragma once

// Strict JSON decoding of the service's replies.
//
// Records decode themselves with `static T fromJson(const JsonField&)`, asking
// for their members through JsonObjectReader. A member of the wrong JSON type,
// a missing or null required member, or an integer with a fractional part
// throws DecodingError, whose description names the member's path, e.g.
// "tasks[12].checklist[3].completed: expected a boolean". Members a record does
// not ask for are ignored.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>
#include <concepts>
#include <exception>
#include <optional>

namespace zelvane {

class DecodingError : public std::exception {
public:
    explicit DecodingError(QString description) : m_description(std::move(description)) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return "decoding error"; }

private:
    QString m_description;
};

// One JSON value together with where it sits in the reply. The path is only
// spelled out when decoding fails, so a successful decode pays nothing for it.
class JsonField {
public:
    explicit JsonField(const QJsonValue& value) : m_value(value) {}
    JsonField(const QJsonValue& value, const JsonField& parent, QStringView key)
        : m_value(value), m_parent(&parent), m_key(key)
    {
    }
    JsonField(const QJsonValue& value, const JsonField& parent, qsizetype index)
        : m_value(value), m_parent(&parent), m_index(index)
    {
    }

    const QJsonValue& value() const { return m_value; }
    bool isAbsent() const { return m_value.isUndefined() || m_value.isNull(); }

    QString path() const;
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void failExpected(const char* what) const;

private:
    const QJsonValue& m_value;
    const JsonField* m_parent = nullptr;
    QStringView m_key;
    qsizetype m_index = -1;
};

template <typename T> struct JsonDecode;

template <typename T>
concept JsonRecord = requires(const JsonField& f)
{
    {
        T::fromJson(f)
        } -> std::same_as<T>;
};

template <JsonRecord T> struct JsonDecode<T> {
    static T decode(const JsonField& f) { return T::fromJson(f); }
};

template <> struct JsonDecode<QString> {
    static QString decode(const JsonField& f)
    {
        if (!f.value().isString())
            f.failExpected("a text");
        return f.value().toString();
    }
};

template <> struct JsonDecode<bool> {
    static bool decode(const JsonField& f)
    {
        if (!f.value().isBool())
            f.failExpected("a boolean");
        return f.value().toBool();
    }
};

template <> struct JsonDecode<double> {
    static double decode(const JsonField& f)
    {
        if (!f.value().isDouble())
            f.failExpected("a number");
        return f.value().toDouble();
    }
};

template <> struct JsonDecode<qint64> {
    static qint64 decode(const JsonField& f);
};

template <> struct JsonDecode<int> {
    static int decode(const JsonField& f);
};

template <> struct JsonDecode<QJsonValue> {
    static QJsonValue decode(const JsonField& f) { return f.value(); }
};

template <typename T> struct JsonDecode<std::optional<T>> {
    static std::optional<T> decode(const JsonField& f)
    {
        if (f.isAbsent())
            return std::nullopt;
        return JsonDecode<T>::decode(f);
    }
};

template <typename T> struct JsonDecode<QList<T>> {
    static QList<T> decode(const JsonField& f)
    {
        if (!f.value().isArray())
            f.failExpected("a list");
        const QJsonArray array = f.value().toArray();
        QList<T> out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue element = array.at(i);
            out.append(JsonDecode<T>::decode(JsonField(element, f, i)));
        }
        return out;
    }
};

// The members of one JSON object.
class JsonObjectReader {
public:
    // Fails unless the field holds an object.
    explicit JsonObjectReader(const JsonField& field);

    const JsonField& field() const { return m_field; }
    const QJsonObject& object() const { return m_object; }
    bool contains(QStringView key) const { return m_object.contains(key); }

    // Present, not null, and of T's JSON type.
    template <typename T> T required(QStringView key) const
    {
        const QJsonValue v = m_object.value(key);
        const JsonField f(v, m_field, key);
        if (v.isUndefined())
            f.fail(QStringLiteral("required member is missing"));
        if (v.isNull())
            f.fail(QStringLiteral("required member is null"));
        return JsonDecode<T>::decode(f);
    }

    // Missing or null gives no value; any other type than T's fails.
    template <typename T> std::optional<T> optional(QStringView key) const
    {
        const QJsonValue v = m_object.value(key);
        return JsonDecode<std::optional<T>>::decode(JsonField(v, m_field, key));
    }

    // Missing, null or a value of another type gives no value; a value of the
    // right type that fails inside (a bad list element) still fails.
    std::optional<QString> lenientString(QStringView key) const
    {
        const QJsonValue v = m_object.value(key);
        if (!v.isString())
            return std::nullopt;
        return v.toString();
    }

    // A switch some services send loosely: JSON true and false as they are; a
    // whole number in the 64-bit range is true unless zero; the exact texts
    // "true" and "1" are true. Anything else, absent included, is false.
    bool flexibleBool(QStringView key) const;

private:
    const JsonField& m_field;
    QJsonObject m_object;
};

// Parses a reply body as one JSON value of any kind, a bare top-level `null`,
// text or number included. Throws DecodingError for an empty or malformed body.
QJsonValue parseJsonValue(const QByteArray& body);

// Parses and decodes a whole reply body as T.
template <typename T> T decodeJson(const QByteArray& body)
{
    const QJsonValue root = parseJsonValue(body);
    return JsonDecode<T>::decode(JsonField(root));
}

} // namespace zelvane
