#pragma once

#include "core/platform/Tr.h"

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
// A member or element is read in place in its object or list (no copy of the
// value), which keeps a large reply's decode close to the cost of parsing it.
class JsonField {
public:
    explicit JsonField(const QJsonValue& value) : m_value(&value), m_type(value.type()) {}
    JsonField(const QJsonValue& value, const JsonField& parent, QStringView key)
        : m_value(&value), m_type(value.type()), m_parent(&parent), m_key(key)
    {
    }
    JsonField(const QJsonValue& value, const JsonField& parent, qsizetype index)
        : m_value(&value), m_type(value.type()), m_parent(&parent), m_index(index)
    {
    }
    JsonField(QJsonValueConstRef value, const JsonField& parent, QStringView key)
        : m_ref(value), m_type(value.type()), m_parent(&parent), m_key(key)
    {
    }
    JsonField(QJsonValueConstRef value, const JsonField& parent, qsizetype index)
        : m_ref(value), m_type(value.type()), m_parent(&parent), m_index(index)
    {
    }
    // A member the object does not have.
    static JsonField missing(const JsonField& parent, QStringView key) { return JsonField(parent, key); }

    // A copy of the value; the typed readers below avoid it.
    QJsonValue value() const;
    QJsonValue::Type type() const { return m_type; }
    bool isAbsent() const
    {
        const QJsonValue::Type t = type();
        return t == QJsonValue::Undefined || t == QJsonValue::Null;
    }
    QString toString() const { return m_value ? m_value->toString() : m_ref ? m_ref->toString() : QString(); }
    bool toBool() const { return m_value ? m_value->toBool() : m_ref && m_ref->toBool(); }
    double toDouble() const { return m_value ? m_value->toDouble() : m_ref ? m_ref->toDouble() : 0; }
    qint64 toInteger() const { return m_value ? m_value->toInteger() : m_ref ? m_ref->toInteger() : 0; }
    QJsonObject toObject() const;
    QJsonArray toArray() const;

    QString path() const;
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void failExpected(const char* what) const;

private:
    JsonField(const JsonField& parent, QStringView key) : m_parent(&parent), m_key(key) {}

    const QJsonValue* m_value = nullptr;
    std::optional<QJsonValueConstRef> m_ref;
    QJsonValue::Type m_type = QJsonValue::Undefined;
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

// While a reply is decoded, a short text equal to one met shortly before is
// shared with it: a board's tasks repeat their board, column, status, dates,
// people and labels over and over, and sharing them saves an allocation (and
// the memory) per copy for the price of a small hash and one comparison.
class JsonRepeatedTexts {
public:
    JsonRepeatedTexts();
    ~JsonRepeatedTexts();
    JsonRepeatedTexts(const JsonRepeatedTexts&) = delete;
    JsonRepeatedTexts& operator=(const JsonRepeatedTexts&) = delete;

    // The field's text, shared with an equal text decoded before where one
    // is still remembered.
    static QString text(const JsonField& field);

private:
    // Direct-mapped: a text takes its slot from the one there before, so the
    // table never grows or rehashes.
    QList<QString> m_slots;
    JsonRepeatedTexts* m_outer;
};

template <> struct JsonDecode<QString> {
    static QString decode(const JsonField& f)
    {
        if (f.type() != QJsonValue::String)
            f.failExpected("a text");
        return JsonRepeatedTexts::text(f);
    }
};

template <> struct JsonDecode<bool> {
    static bool decode(const JsonField& f)
    {
        if (f.type() != QJsonValue::Bool)
            f.failExpected("a boolean");
        return f.toBool();
    }
};

template <> struct JsonDecode<double> {
    static double decode(const JsonField& f)
    {
        if (f.type() != QJsonValue::Double)
            f.failExpected("a number");
        return f.toDouble();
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
        if (f.type() != QJsonValue::Array)
            f.failExpected("a list");
        const QJsonArray array = f.toArray();
        QList<T> out;
        out.reserve(array.size());
        qsizetype i = 0;
        for (auto it = array.constBegin(), end = array.constEnd(); it != end; ++it, ++i)
            out.emplace_back(JsonDecode<T>::decode(JsonField(*it, f, i)));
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
        const JsonField f = member(key);
        const QJsonValue::Type type = f.type();
        if (type == QJsonValue::Undefined)
            f.fail(Tr::tr("required member is missing"));
        if (type == QJsonValue::Null)
            f.fail(Tr::tr("required member is null"));
        return JsonDecode<T>::decode(f);
    }

    // Missing or null gives no value; any other type than T's fails.
    template <typename T> std::optional<T> optional(QStringView key) const
    {
        return JsonDecode<std::optional<T>>::decode(member(key));
    }

    // Missing, null or a value of another type gives no value; a value of the
    // right type that fails inside (a bad list element) still fails.
    std::optional<QString> lenientString(QStringView key) const
    {
        const JsonField f = member(key);
        if (f.type() != QJsonValue::String)
            return std::nullopt;
        return JsonRepeatedTexts::text(f);
    }

    // A switch some services send loosely: JSON true and false as they are; a
    // whole number in the 64-bit range is true unless zero; the exact texts
    // "true" and "1" are true. Anything else, absent included, is false.
    bool flexibleBool(QStringView key) const;

private:
    // The member in place, or a missing one.
    JsonField member(QStringView key) const;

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
    const JsonRepeatedTexts repeated;
    return JsonDecode<T>::decode(JsonField(root));
}

} // namespace zelvane
