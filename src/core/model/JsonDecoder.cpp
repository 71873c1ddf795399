#include "core/model/JsonDecoder.h"

#include "core/model/JsonDecoderCursor.h"
#include "core/platform/Tr.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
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

thread_local JsonRepeatedTexts* jsonOpenRepeatedTexts = nullptr;

// Ids, dates, statuses, names and colours are short; titles and descriptions
// are longer and rarely repeat, so hashing them would cost more than it saves.
constexpr qsizetype jsonRepeatedTextLength = 40;
constexpr qsizetype jsonRepeatedSlotCount = 1024;
// Lists shared: short ones only, as a board's people and label lists are.
constexpr qsizetype jsonRepeatedListLength = 8;
constexpr qsizetype jsonRepeatedListCount = 256;

// A cheap hash of a short text: its length and three words of it (start,
// middle, end), where ids, dates and names differ from their neighbours. A
// collision only costs a missed share. Takes UTF-16 units or Latin-1 bytes
// alike, so that a text hashes the same either way.
template <typename Unit> size_t jsonTextHash(const Unit* units, qsizetype n)
{
    quint64 hash = quint64(n) * 0x9E3779B97F4A7C15ull;
    const auto unit = [units](qsizetype i) {
        if constexpr (sizeof(Unit) == 1)
            return quint64(static_cast<unsigned char>(units[i]));
        else
            return quint64(units[i]);
    };
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            hash = (hash ^ unit(i)) * 0x100000001B3ull;
    } else {
        const auto word = [&unit](qsizetype at) {
            return unit(at) | unit(at + 1) << 16 | unit(at + 2) << 32 | unit(at + 3) << 48;
        };
        hash ^= word(0) * 0xC2B2AE3D27D4EB4Full;
        hash ^= word(n / 2 - 2) * 0x165667B19E3779F9ull;
        hash ^= word(n - 4) * 0x27D4EB2F165667C5ull;
    }
    return size_t(hash ^ (hash >> 29));
}

// Whether a string's content is plain ASCII with no escapes: then its bytes
// are its characters.
bool isPlainAscii(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80 || c == '\\')
            return false;
    }
    return true;
}

bool sameAsciiText(const QString& text, const char* bytes, qsizetype size)
{
    if (text.size() != size)
        return false;
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i] != char16_t(static_cast<unsigned char>(bytes[i])))
            return false;
    }
    return true;
}

// Keys are short: compared in place rather than through a call.
bool sameBytes(const char* a, const char* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// A cheap filter for keys met twice: a bit per (length, first and last
// byte); only a key whose bit is taken is compared with the ones before.
quint64 keyBit(const char* key, qsizetype size)
{
    if (size == 0)
        return 1;
    return quint64(1) << ((unsigned(size) * 31 + static_cast<unsigned char>(key[0]) +
                           7 * static_cast<unsigned char>(key[size - 1])) %
                          64);
}

} // namespace

// --- JsonRepeatedTexts ----------------------------------------------------

JsonRepeatedTexts::JsonRepeatedTexts()
    : m_slots(jsonRepeatedSlotCount), m_lists(jsonRepeatedListCount), m_outer(jsonOpenRepeatedTexts)
{
    jsonOpenRepeatedTexts = this;
}

JsonRepeatedTexts::~JsonRepeatedTexts()
{
    jsonOpenRepeatedTexts = m_outer;
}

QString JsonRepeatedTexts::text(const JsonField& field)
{
    JsonRepeatedTexts* open = jsonOpenRepeatedTexts;
    const char* bytes = field.m_spot.text;
    const qsizetype size = field.m_spot.size;
    if (!open || size == 0)
        return field.toString();
    // Most repeated texts are ASCII: compared and kept without a conversion
    // unless they are new.
    // A text of a document read whole has its escapes read already.
    if (size <= jsonRepeatedTextLength &&
        (field.m_spot.whole ? field.m_spot.ascii : isPlainAscii(bytes, size))) {
        const size_t hash = jsonTextHash(bytes, size);
        Slot& slot = open->m_slots[qsizetype(hash % jsonRepeatedSlotCount)];
        if (slot.hash == hash && sameAsciiText(slot.text, bytes, size))
            return slot.text;
        slot.hash = hash;
        slot.text = QString::fromLatin1(bytes, size);
        return slot.text;
    }
    QString text = field.toString();
    if (text.size() > jsonRepeatedTextLength)
        return text;
    const size_t hash = jsonTextHash(reinterpret_cast<const char16_t*>(text.constData()), text.size());
    Slot& slot = open->m_slots[qsizetype(hash % jsonRepeatedSlotCount)];
    if (slot.hash == hash && slot.text == text)
        return slot.text;
    slot.hash = hash;
    slot.text = text;
    return text;
}

QStringList JsonRepeatedTexts::list(QVarLengthArray<QString, 8>&& texts)
{
    JsonRepeatedTexts* open = jsonOpenRepeatedTexts;
    const qsizetype n = texts.size();
    const auto made = [&texts, n] {
        QStringList out;
        out.reserve(n);
        for (QString& text : texts)
            out.append(std::move(text));
        return out;
    };
    if (!open || n == 0 || n > jsonRepeatedListLength)
        return made();
    quint64 hash = quint64(n) * 0x9E3779B97F4A7C15ull;
    for (const QString& text : texts)
        hash = (hash ^ quintptr(text.constData())) * 0x100000001B3ull;
    QStringList& slot = open->m_lists[qsizetype((hash ^ (hash >> 29)) % jsonRepeatedListCount)];
    // Texts shared with one another have one buffer: the same buffer, the
    // same text. A list of texts that could not be shared only misses.
    const bool same =
        slot.size() == n &&
        std::equal(texts.cbegin(), texts.cend(), slot.cbegin(), [](const QString& a, const QString& b) {
            return a.constData() == b.constData() && a.size() == b.size();
        });
    if (!same)
        slot = made();
    return slot;
}

// --- JsonField --------------------------------------------------------------

QString JsonField::toString() const
{
    if (m_spot.type != QJsonValue::String)
        return QString();
    if (m_spot.whole)
        return QString::fromUtf8(m_spot.text, m_spot.size);
    return readJsonText(m_spot.text, m_spot.size);
}

bool JsonField::toBool() const
{
    return m_spot.type == QJsonValue::Bool && m_spot.size == 4;
}

double JsonField::toDouble() const
{
    const std::optional<JsonNumber> n = jsonNumberOf(m_spot);
    if (!n)
        return 0;
    return n->whole ? double(n->integer) : n->real;
}

std::optional<qint64> JsonField::toWholeNumber() const
{
    const std::optional<JsonNumber> n = jsonNumberOf(m_spot);
    if (!n || !n->whole)
        return std::nullopt;
    return n->integer;
}

QJsonValue JsonField::value() const
{
    switch (m_spot.type) {
    case QJsonValue::Null:
        return QJsonValue(QJsonValue::Null);
    case QJsonValue::Bool:
        return QJsonValue(toBool());
    case QJsonValue::Double: {
        const std::optional<JsonNumber> n = jsonNumberOf(m_spot);
        if (n && n->whole)
            return QJsonValue(n->integer);
        return QJsonValue(n ? n->real : 0.0);
    }
    case QJsonValue::String:
        return QJsonValue(toString());
    case QJsonValue::Array: {
        QJsonArray array;
        forEachElement([&array](const JsonField& element) { array.append(element.value()); });
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject object;
        const JsonObjectReader reader(*this);
        reader.forEachMember(
            [&object](const QString& key, const JsonField& member) { object.insert(key, member.value()); });
        return object;
    }
    case QJsonValue::Undefined:
        break;
    }
    return QJsonValue(QJsonValue::Undefined);
}

void JsonField::walkElements(ElementUse use, void* context) const
{
    if (m_spot.whole) {
        const sjdom::element list = jsonCursorOf<sjdom::element>(m_spot);
        const sjdom::array array = list.get_array().value_unsafe();
        qsizetype index = 0;
        for (const sjdom::element element : array)
            use(context, JsonField(jsonSpotOf(element), this, index++));
        return;
    }
    sj::array array = jsonCursorOf<sj::array>(m_spot);
    (void)array.reset();
    qsizetype index = 0;
    for (auto element : array) {
        const JsonValueSpot spot = jsonSpotOf(element.value_unsafe());
        use(context, JsonField(spot, this, index++));
    }
}

qsizetype JsonField::elementCount() const
{
    if (m_spot.whole) {
        const sjdom::element list = jsonCursorOf<sjdom::element>(m_spot);
        return qsizetype(list.get_array().value_unsafe().size());
    }
    sj::array array = jsonCursorOf<sj::array>(m_spot);
    (void)array.reset();
    size_t count = 0;
    if (array.count_elements().get(count) != simdjson::SUCCESS)
        return 0;
    return qsizetype(count);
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

namespace {

template <typename Int> Int decodeInteger(const JsonField& f)
{
    if (f.type() != QJsonValue::Double)
        f.failExpected("an integer");
    const std::optional<qint64> i = f.toWholeNumber();
    if (!i || *i < std::numeric_limits<Int>::min() || *i > std::numeric_limits<Int>::max())
        f.failExpected("an integer");
    return Int(*i);
}

} // namespace

qint64 JsonDecode<qint64>::decode(const JsonField& f)
{
    return decodeInteger<qint64>(f);
}

int JsonDecode<int>::decode(const JsonField& f)
{
    return decodeInteger<int>(f);
}

// --- JsonObjectReader -------------------------------------------------------

JsonObjectReader::JsonObjectReader(const JsonField& field) : m_field(field)
{
    if (field.type() != QJsonValue::Object)
        field.failExpected("an object");
    if (field.m_spot.whole) {
        readWhole();
        return;
    }
    sj::object object = jsonCursorOf<sj::object>(field.m_spot);
    (void)object.reset();
    // QJsonDocument keeps the last of equal keys.
    quint64 seen = 0;
    bool anyEscaped = false;
    for (auto result : object) {
        sj::field member = result.value_unsafe();
        Member m;
        m.key = member.key().raw();
        // The key's closing quote is the last one before the colon ahead of
        // the value: found from the value's side without reading the key.
        const char* closing = member.value().raw_json_token().data() - 1;
        while (isJsonSpace(*closing))
            --closing;
        --closing; // the colon
        while (isJsonSpace(*closing))
            --closing;
        m.keySize = closing - m.key;
        // A key that starts with a byte-order mark reads without it, as a
        // text does: compared as text, as one with escapes is.
        m.escaped = std::memchr(m.key, '\\', size_t(m.keySize)) != nullptr ||
                    (m.keySize >= 3 && std::memcmp(m.key, "\xEF\xBB\xBF", 3) == 0);
        m.value = jsonSpotOf(member.value());
        const quint64 bit = keyBit(m.key, m.keySize);
        if (m.escaped || anyEscaped) {
            const QString key = memberKey(m);
            for (Member& earlier : m_members) {
                if (!earlier.shadowed && memberKey(earlier) == key)
                    earlier.shadowed = true;
            }
        } else if (seen & bit) {
            for (Member& earlier : m_members) {
                if (!earlier.shadowed && earlier.keySize == m.keySize &&
                    std::memcmp(earlier.key, m.key, size_t(m.keySize)) == 0)
                    earlier.shadowed = true;
            }
        }
        seen |= bit;
        anyEscaped = anyEscaped || m.escaped;
        m_members.append(m);
    }
}

// The members of an object of a document read whole: keys with their
// escapes read already, compared as bytes unless they go beyond ASCII.
void JsonObjectReader::readWhole()
{
    const sjdom::element element = jsonCursorOf<sjdom::element>(m_field.m_spot);
    const sjdom::object object = element.get_object().value_unsafe();
    bool anyText = false;
    quint64 seen = 0;
    for (const sjdom::key_value_pair pair : object) {
        Member m;
        m.key = pair.key.data();
        m.keySize = qsizetype(pair.key.size());
        m.escaped = !isAsciiBytes(m.key, size_t(m.keySize));
        if (m.escaped && !wholeTextReadsAlike(pair.key))
            throw JsonReadAgain();
        m.value = jsonSpotOf(pair.value);
        const quint64 bit = keyBit(m.key, m.keySize);
        const bool asText = m.escaped || anyText;
        if (asText || (seen & bit)) {
            for (Member& earlier : m_members) {
                if (earlier.shadowed)
                    continue;
                if (asText ? memberKey(earlier) == memberKey(m)
                           : earlier.keySize == m.keySize &&
                                 std::memcmp(earlier.key, m.key, size_t(m.keySize)) == 0)
                    earlier.shadowed = true;
            }
        }
        seen |= bit;
        anyText = anyText || m.escaped;
        m_members.append(m);
    }
}

QString JsonObjectReader::memberKey(const Member& member)
{
    if (member.value.whole)
        return QString::fromUtf8(member.key, member.keySize);
    return readJsonText(member.key, member.keySize);
}

qsizetype JsonObjectReader::find(QStringView key) const
{
    // Keys are plain ASCII as a rule: compared as bytes.
    constexpr qsizetype latinLength = 64;
    char latin[latinLength];
    bool ascii = key.size() <= latinLength;
    for (qsizetype i = 0; ascii && i < key.size(); ++i) {
        ascii = key[i].unicode() < 0x80;
        latin[i] = char(key[i].unicode());
    }
    const qsizetype n = m_members.size();
    for (qsizetype k = 0; k < n; ++k) {
        qsizetype i = m_next + k;
        if (i >= n)
            i -= n;
        const Member& m = m_members[i];
        if (m.shadowed)
            continue;
        const bool same = ascii && !m.escaped ? m.keySize == key.size() && sameBytes(m.key, latin, key.size())
                                              : memberKey(m) == key;
        if (same) {
            m_next = i + 1 < n ? i + 1 : 0;
            return i;
        }
    }
    return -1;
}

JsonField JsonObjectReader::member(QStringView key) const
{
    const qsizetype i = find(key);
    if (i < 0)
        return JsonField::missing(m_field, key);
    return JsonField(m_members[i].value, &m_field, key);
}

JsonField JsonObjectReader::requiredMember(QStringView key) const
{
    JsonField f = member(key);
    const QJsonValue::Type type = f.type();
    if (type == QJsonValue::Undefined)
        f.fail(Tr::tr("required member is missing"));
    if (type == QJsonValue::Null)
        f.fail(Tr::tr("required member is null"));
    return f;
}

bool JsonObjectReader::flexibleBool(QStringView key) const
{
    const JsonField v = member(key);
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const std::optional<qint64> i = v.toWholeNumber();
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

} // namespace zelvane
