#include "core/model/JsonDecoder.h"

#include "core/model/JsonDecoderCursor.h"

#include <cstring>

namespace zelvane {

namespace {

// A cheap filter for keys: a bit per (length, first and last character);
// only a key whose bit is taken is compared with the ones before, or looked
// for among an object's members. Takes a key's ASCII bytes or its UTF-16
// units alike.
unsigned keyBitIndex(unsigned size, unsigned first, unsigned last)
{
    if (size == 0)
        return 0;
    return (size * 31 + first + 7 * last) % 64;
}

unsigned keyBitIndex(const char* key, qsizetype size)
{
    if (size == 0)
        return 0;
    return keyBitIndex(unsigned(size), static_cast<unsigned char>(key[0]),
                       static_cast<unsigned char>(key[size - 1]));
}

unsigned keyBitIndex(QStringView key)
{
    if (key.isEmpty())
        return 0;
    return keyBitIndex(unsigned(key.size()), key.front().unicode(), key.back().unicode());
}

// A key's ASCII bytes against the key asked for. Keys are short: compared in
// place rather than through a call.
bool sameKey(const char* bytes, qsizetype size, QStringView key)
{
    if (size != key.size())
        return false;
    const char16_t* units = key.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        if (char16_t(static_cast<unsigned char>(bytes[i])) != units[i])
            return false;
    }
    return true;
}

} // namespace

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
        // A key beyond ASCII (a leading byte-order mark, which reads as
        // nothing, included) is compared as text, as one with escapes is.
        m.escaped =
            std::memchr(m.key, '\\', size_t(m.keySize)) != nullptr || !isAsciiBytes(m.key, size_t(m.keySize));
        m.value = jsonSpotOf(member.value());
        m_members.append(m);
        indexLast(keyBitIndex(m.key, m.keySize));
    }
}

// The members of an object of a document read whole: keys with their
// escapes read already, compared as bytes unless they go beyond ASCII.
void JsonObjectReader::readWhole()
{
    const sjdom::element element = jsonCursorOf<sjdom::element>(m_field.m_spot);
    const sjdom::object object = element.get_object().value_unsafe();
    for (const sjdom::key_value_pair pair : object) {
        Member m;
        m.key = pair.key.data();
        m.keySize = qsizetype(pair.key.size());
        m.escaped = !isAsciiBytes(m.key, size_t(m.keySize));
        if (m.escaped && !wholeTextReadsAlike(pair.key))
            throw JsonReadAgain();
        m.value = jsonSpotOf(pair.value);
        m_members.append(m);
        indexLast(keyBitIndex(m.key, m.keySize));
    }
}

// Takes in the member just read. QJsonDocument keeps the last of equal keys:
// an earlier member with the same key is shadowed. Keys are compared as
// bytes while every key so far is plain ASCII, and only when the new key's
// bit is taken already.
void JsonObjectReader::indexLast(unsigned bitIndex)
{
    Member& m = m_members.back();
    const quint64 bit = quint64(1) << bitIndex;
    const qsizetype earlierCount = m_members.size() - 1;
    if (m.escaped || m_anyText) {
        m_anyText = true;
        const QString key = memberKey(m);
        for (qsizetype i = 0; i < earlierCount; ++i) {
            Member& earlier = m_members[i];
            if (!earlier.shadowed && memberKey(earlier) == key)
                earlier.shadowed = true;
        }
    } else if (m_keyBits & bit) {
        for (qsizetype i = 0; i < earlierCount; ++i) {
            Member& earlier = m_members[i];
            if (!earlier.shadowed && earlier.keySize == m.keySize &&
                std::memcmp(earlier.key, m.key, size_t(m.keySize)) == 0)
                earlier.shadowed = true;
        }
    }
    m.sameBit = m_keyBits & bit ? m_lastWithBit[bitIndex] : -1;
    m_lastWithBit[bitIndex] = qint32(earlierCount);
    m_keyBits |= bit;
}

QString JsonObjectReader::memberKey(const Member& member)
{
    if (member.value.whole)
        return QString::fromUtf8(member.key, member.keySize);
    return readJsonText(member.key, member.keySize);
}

qsizetype JsonObjectReader::find(QStringView key) const
{
    if (m_anyText) {
        for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
            const Member& m = m_members[i];
            if (m.escaped ? memberKey(m) == key : sameKey(m.key, m.keySize, key))
                return i;
        }
        return -1;
    }
    // Every key is plain ASCII: its bytes are its characters. Of equal keys
    // the last counts, and it is met first.
    const unsigned bitIndex = keyBitIndex(key);
    if (!(m_keyBits & (quint64(1) << bitIndex)))
        return -1;
    for (qint32 i = m_lastWithBit[bitIndex]; i >= 0; i = m_members[i].sameBit) {
        const Member& m = m_members[i];
        if (sameKey(m.key, m.keySize, key))
            return i;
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
