#include "core/model/JsonDecoder.h"

#include "core/platform/Tr.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <cstring>
#include <limits>

namespace zelvane {

namespace {

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return Tr::tr("a boolean");
    case QJsonValue::Double:
        return Tr::tr("a number");
    case QJsonValue::String:
        return Tr::tr("a text");
    case QJsonValue::Array:
        return Tr::tr("a list");
    case QJsonValue::Object:
        return Tr::tr("an object");
    case QJsonValue::Undefined:
        return QStringLiteral("nothing");
    }
    return Tr::tr("something else");
}

// The whole number a JSON number holds, or nothing for a fraction, an infinity
// or a value outside the 64-bit range. QJsonValue keeps integers exactly, so
// this never goes through a lossy (or, at 2^63, undefined) double conversion.
std::optional<qint64> wholeNumber(const JsonField& v)
{
    const qint64 i = v.toInteger();
    if (i == 0 && v.toDouble() != 0)
        return std::nullopt;
    return i;
}

// Keys of the service's replies are plain ASCII, which Qt keeps as Latin-1:
// looking them up as Latin-1 compares bytes instead of converting each key.
constexpr qsizetype jsonLatinKeyLength = 40;

template <typename Int> Int decodeInteger(const JsonField& f)
{
    if (f.type() != QJsonValue::Double)
        f.failExpected("an integer");
    const std::optional<qint64> i = wholeNumber(f);
    if (!i || *i < std::numeric_limits<Int>::min() || *i > std::numeric_limits<Int>::max())
        f.failExpected("an integer");
    return Int(*i);
}

thread_local JsonRepeatedTexts* jsonOpenRepeatedTexts = nullptr;

// Ids, dates, statuses, names and colours are short; titles and descriptions
// are longer and rarely repeat, so hashing them would cost more than it saves.
constexpr qsizetype jsonRepeatedTextLength = 40;
constexpr qsizetype jsonRepeatedSlotCount = 1024;

// A cheap hash of a short text: its length and three words of it (start,
// middle, end), where ids, dates and names differ from their neighbours. A
// collision only costs a missed share.
size_t jsonTextSlot(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    quint64 hash = quint64(n) * 0x9E3779B97F4A7C15ull;
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            hash = (hash ^ units[i]) * 0x100000001B3ull;
    } else {
        quint64 start, middle, end;
        std::memcpy(&start, units, sizeof start);
        std::memcpy(&middle, units + n / 2 - 2, sizeof middle);
        std::memcpy(&end, units + n - 4, sizeof end);
        hash ^= start * 0xC2B2AE3D27D4EB4Full;
        hash ^= middle * 0x165667B19E3779F9ull;
        hash ^= end * 0x27D4EB2F165667C5ull;
    }
    return size_t(hash ^ (hash >> 29));
}

} // namespace

JsonRepeatedTexts::JsonRepeatedTexts() : m_slots(jsonRepeatedSlotCount), m_outer(jsonOpenRepeatedTexts)
{
    jsonOpenRepeatedTexts = this;
}

JsonRepeatedTexts::~JsonRepeatedTexts()
{
    jsonOpenRepeatedTexts = m_outer;
}

QString JsonRepeatedTexts::text(const JsonField& field)
{
    QString text = field.toString();
    JsonRepeatedTexts* open = jsonOpenRepeatedTexts;
    if (!open || text.isEmpty() || text.size() > jsonRepeatedTextLength)
        return text;
    QString& slot = open->m_slots[jsonTextSlot(text) % jsonRepeatedSlotCount];
    if (slot == text)
        return slot;
    slot = text;
    return text;
}

QJsonValue JsonField::value() const
{
    if (m_value)
        return *m_value;
    if (m_ref)
        return QJsonValue(*m_ref);
    return QJsonValue(QJsonValue::Undefined);
}

QJsonObject JsonField::toObject() const
{
    return m_value ? m_value->toObject() : m_ref ? m_ref->toObject() : QJsonObject();
}

QJsonArray JsonField::toArray() const
{
    return m_value ? m_value->toArray() : m_ref ? m_ref->toArray() : QJsonArray();
}

QString JsonField::path() const
{
    QStringList parts;
    for (const JsonField* f = this; f && f->m_parent; f = f->m_parent) {
        if (f->m_index >= 0)
            parts.prepend(QStringLiteral("[%1]").arg(f->m_index));
        else if (f->m_parent->m_parent)
            parts.prepend(QLatin1Char('.') + f->m_key.toString());
        else
            parts.prepend(f->m_key.toString());
    }
    return parts.join(QString());
}

void JsonField::fail(const QString& message) const
{
    const QString where = path();
    throw DecodingError(where.isEmpty() ? message : where + QStringLiteral(": ") + message);
}

void JsonField::failExpected(const char* what) const
{
    fail(Tr::tr("expected %1, found %2").arg(QLatin1String(what), typeName(type())));
}

qint64 JsonDecode<qint64>::decode(const JsonField& f)
{
    return decodeInteger<qint64>(f);
}

int JsonDecode<int>::decode(const JsonField& f)
{
    return decodeInteger<int>(f);
}

JsonObjectReader::JsonObjectReader(const JsonField& field) : m_field(field)
{
    if (field.type() != QJsonValue::Object)
        field.failExpected("an object");
    m_object = field.toObject();
}

JsonField JsonObjectReader::member(QStringView key) const
{
    QJsonObject::const_iterator it;
    char latin[jsonLatinKeyLength];
    bool ascii = key.size() <= jsonLatinKeyLength;
    for (qsizetype i = 0; ascii && i < key.size(); ++i) {
        ascii = key[i].unicode() < 0x80;
        latin[i] = char(key[i].unicode());
    }
    if (ascii)
        it = m_object.constFind(QLatin1StringView(latin, key.size()));
    else
        it = m_object.constFind(key);
    if (it == m_object.constEnd())
        return JsonField::missing(m_field, key);
    return JsonField(*it, m_field, key);
}

bool JsonObjectReader::flexibleBool(QStringView key) const
{
    const JsonField v = member(key);
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const std::optional<qint64> i = wholeNumber(v);
        return i && *i != 0;
    }
    case QJsonValue::String: {
        const QString text = v.toString();
        return text == u"true" || text == u"1";
    }
    default:
        return false;
    }
}

QJsonValue parseJsonValue(const QByteArray& body)
{
    QByteArrayView trimmed = QByteArrayView(body).trimmed();
    if (trimmed.isEmpty())
        throw DecodingError(Tr::tr("the reply is empty"));
    QJsonParseError error;
    if (trimmed.front() == '{' || trimmed.front() == '[') {
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            throw DecodingError(Tr::tr("the reply is not valid JSON (%1 at offset %2)")
                                    .arg(error.errorString())
                                    .arg(error.offset));
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // QJsonDocument only takes an object or a list at the top; wrap scalars.
    QByteArray wrapped;
    wrapped.reserve(trimmed.size() + 2);
    wrapped.append('[').append(trimmed).append(']');
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(Tr::tr("the reply is not valid JSON (%1 at offset %2)")
                                .arg(error.errorString())
                                .arg(qMax(0, error.offset - 1)));
    // "1,2" parses inside the brackets but is not one JSON value.
    if (doc.array().size() != 1)
        throw DecodingError(Tr::tr("the reply is not valid JSON (more than one value)"));
    return doc.array().at(0);
}

} // namespace zelvane
