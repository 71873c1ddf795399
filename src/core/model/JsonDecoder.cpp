#include "core/model/JsonDecoder.h"

#include "core/model/JsonDecoderCursor.h"
#include "core/platform/Tr.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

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

// The bits of a hash stirred so that its low bits, which pick a table's
// slot, depend on all of it: "label-12" and "label-13" differ in their last
// byte only, which a plain product leaves in the high bits, and texts that
// share a slot push each other out over and over.
quint64 stirred(quint64 hash)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// A cheap hash of a short text: its length and every character, a word at a
// time (the last word overlaps the ones before). Every character counts:
// file names and ids differ from their neighbours anywhere, and two texts in
// use that hash alike would push each other out over and over. Texts of
// plain ASCII hash their bytes, any other its UTF-16 units: a text that can
// come either way (ASCII written with escapes) only misses a share.
template <typename Unit> size_t jsonTextHash(const Unit* units, qsizetype n)
{
    constexpr qsizetype perWord = qsizetype(sizeof(quint64) / sizeof(Unit));
    quint64 hash = quint64(n) * 0x9E3779B97F4A7C15ull;
    if (n < perWord) {
        quint64 word = 0;
        std::memcpy(&word, units, size_t(n) * sizeof(Unit));
        return size_t(stirred((hash ^ word) * 0xC2B2AE3D27D4EB4Full));
    }
    for (qsizetype at = 0;; at += perWord) {
        at = std::min(at, n - perWord);
        quint64 word;
        std::memcpy(&word, units + at, sizeof word);
        hash = (hash ^ word) * 0xC2B2AE3D27D4EB4Full;
        hash ^= hash >> 31;
        if (at == n - perWord)
            break;
    }
    return size_t(stirred(hash));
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
    return text.size() == size && QStringView(text) == QLatin1StringView(bytes, size);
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

// Slots go in pairs, and a hash picks a pair. A text met anew takes the
// pair's first slot, and the one there before moves to the second, so that
// two texts in use that pick the same pair both stay.
template <typename Same>
JsonRepeatedTexts::Slot& JsonRepeatedTexts::slotFor(size_t hash, Same same, bool& found)
{
    const qsizetype at = qsizetype(hash % jsonRepeatedSlotCount) & ~qsizetype(1);
    found = true;
    if (m_slots[at].hash == hash && same(m_slots[at].text))
        return m_slots[at];
    if (m_slots[at + 1].hash == hash && same(m_slots[at + 1].text))
        return m_slots[at + 1];
    found = false;
    m_slots[at + 1] = std::move(m_slots[at]);
    return m_slots[at];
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
        bool found = false;
        Slot& slot = open->slotFor(
            hash, [bytes, size](const QString& text) { return sameAsciiText(text, bytes, size); }, found);
        if (!found)
            slot = Slot{hash, QString::fromLatin1(bytes, size)};
        return slot.text;
    }
    QString text = field.toString();
    if (text.size() > jsonRepeatedTextLength)
        return text;
    const size_t hash = jsonTextHash(reinterpret_cast<const char16_t*>(text.constData()), text.size());
    bool found = false;
    Slot& slot = open->slotFor(
        hash, [&text](const QString& earlier) { return earlier == text; }, found);
    if (!found)
        slot = Slot{hash, text};
    return slot.text;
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
    // Texts shared with one another have one buffer: the same buffer, the
    // same text. A list of texts that could not be shared only misses.
    const auto same = [&texts, n](const QStringList& list) {
        return list.size() == n && std::equal(texts.cbegin(), texts.cend(), list.cbegin(),
                                              [](const QString& a, const QString& b) {
                                                  return a.constData() == b.constData() &&
                                                         a.size() == b.size();
                                              });
    };
    const qsizetype at = qsizetype(stirred(hash) % jsonRepeatedListCount) & ~qsizetype(1);
    QList<QStringList>& lists = open->m_lists;
    if (same(lists[at]))
        return lists[at];
    if (same(lists[at + 1]))
        return lists[at + 1];
    lists[at + 1] = std::move(lists[at]);
    lists[at] = made();
    return lists[at];
}

// --- JsonTextBlock ----------------------------------------------------------

JsonTextBlock*& JsonTextBlock::joinable()
{
    thread_local JsonTextBlock* open = nullptr;
    return open;
}

JsonTextBlock::JsonTextBlock() : m_joined(std::exchange(joinable(), nullptr)) {}

JsonTextBlock::~JsonTextBlock()
{
    // The next record of the same list joins the same block.
    joinable() = m_joined;
}

QString JsonTextBlock::required(const JsonObjectReader& o, QStringView key)
{
    keep(o.requiredMember(key));
    return QString();
}

std::optional<QString> JsonTextBlock::optional(const JsonObjectReader& o, QStringView key)
{
    const JsonField f = o.member(key);
    if (f.isAbsent())
        return std::nullopt;
    keep(f);
    return QString();
}

void JsonTextBlock::keep(const JsonField& f)
{
    if (f.type() != QJsonValue::String)
        f.failExpected("a text");
    const JsonValueSpot& spot = f.m_spot;
    (m_joined ? m_joined : this)
        ->m_texts.append(Text{spot.text, spot.size,
                              spot.whole ? spot.ascii : isPlainAscii(spot.text, spot.size), spot.whole});
}

void JsonTextBlock::place(QString* const* targets, qsizetype n)
{
    Q_ASSERT(n == m_texts.size());
    // Texts beyond ASCII (or with escapes) are read first, the block sized
    // to what they turned out to be.
    QVarLengthArray<QString, 4> read;
    qsizetype total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Text& t = m_texts[i];
        if (t.size == 0) {
            *targets[i] = QString::fromUtf8(t.bytes, 0);
            continue;
        }
        if (!t.plain) {
            read.append(t.whole ? QString::fromUtf8(t.bytes, t.size) : readJsonText(t.bytes, t.size));
            total += read.back().size() + 1;
        } else {
            total += t.size + 1;
        }
    }
    if (total == 0)
        return;
    auto [header, data] = QTypedArrayData<char16_t>::allocate(total);
    Q_CHECK_PTR(data);
    char16_t* at = data;
    bool first = true;
    qsizetype nextRead = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Text& t = m_texts[i];
        if (t.size == 0)
            continue;
        qsizetype size = 0;
        if (t.plain) {
            for (qsizetype k = 0; k < t.size; ++k)
                at[k] = char16_t(static_cast<unsigned char>(t.bytes[k]));
            size = t.size;
        } else {
            const QString& text = read[nextRead++];
            size = text.size();
            std::memcpy(at, text.constData(), size_t(size) * sizeof(char16_t));
        }
        // Every text ends in a null, as a QString of its own does.
        at[size] = u'\0';
        // The block holds one reference for each text that points into it.
        if (!first)
            header->ref();
        first = false;
        *targets[i] = QString(QString::DataPointer(header, at, size));
        at += size + 1;
    }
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

} // namespace zelvane
