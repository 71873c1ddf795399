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
//
// The records are read straight from the reply's bytes: no document of the
// whole reply is built first, so a large reply costs little more memory than
// the records it holds. The bytes are checked as JSON as a whole before any
// record reads them, with the same leniency as QJsonDocument (a body it takes
// decodes, one it refuses fails with its words).

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zelvane {

class DecodingError : public std::exception {
public:
    explicit DecodingError(QString description) : m_description(std::move(description)) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return "decoding error"; }

private:
    QString m_description;
};

class JsonObjectReader;
class JsonReply;

// Where one value sits in the reply's bytes: a scalar's text, or a list or
// object ready to be walked (in any order: a record may ask for its members
// in another order than the reply lists them).
struct JsonValueSpot {
    static constexpr std::size_t cursorSize = 24;

    QJsonValue::Type type = QJsonValue::Undefined;
    // Taken from a document read whole: a string's text is its UTF-8 with
    // the escapes already read, a number is read (into `cursor`), and a list
    // or object is an element of that document.
    bool whole = false;
    // A string of a document read whole whose text is plain ASCII: its bytes
    // are its characters.
    bool ascii = false;
    // A scalar's text; a string's without its quotes.
    const char* text = nullptr;
    qsizetype size = 0;
    alignas(8) unsigned char cursor[cursorSize] = {};
};

// One JSON value together with where it sits in the reply. The path is only
// spelled out when decoding fails, so a successful decode pays nothing for it.
class JsonField {
public:
    JsonField(const JsonValueSpot& spot, const JsonField* parent, QStringView key)
        : m_spot(spot), m_parent(parent), m_key(key)
    {
    }
    JsonField(const JsonValueSpot& spot, const JsonField* parent, qsizetype index)
        : m_spot(spot), m_parent(parent), m_index(index)
    {
    }
    // A member the object does not have.
    static JsonField missing(const JsonField& parent, QStringView key) { return JsonField({}, &parent, key); }

    QJsonValue::Type type() const { return m_spot.type; }
    bool isAbsent() const
    {
        const QJsonValue::Type t = type();
        return t == QJsonValue::Undefined || t == QJsonValue::Null;
    }
    // A text's characters (empty for any other kind).
    QString toString() const;
    bool toBool() const;
    // A number's value (0 for any other kind).
    double toDouble() const;
    // The whole number a number holds, or nothing for a fraction, an
    // infinity or a value outside the 64-bit range.
    std::optional<qint64> toWholeNumber() const;
    // The value as a QJsonValue, lists and objects whole.
    QJsonValue value() const;

    // Calls `use(const JsonField& element)` for each element of a list, in
    // order.
    template <typename Use> void forEachElement(Use&& use) const
    {
        using Callable = std::remove_reference_t<Use>;
        walkElements(
            [](void* context, const JsonField& element) { (*static_cast<Callable*>(context))(element); },
            const_cast<void*>(static_cast<const void*>(&use)));
    }
    // How many elements a list has.
    qsizetype elementCount() const;

    QString path() const;
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void failExpected(const char* what) const;

private:
    friend class JsonObjectReader;
    friend class JsonRepeatedTexts;
    friend class JsonTextBlock;
    using ElementUse = void (*)(void*, const JsonField&);
    void walkElements(ElementUse use, void* context) const;

    JsonValueSpot m_spot;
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
    // A short list of texts (assignees, reviewers, label ids), shared with an
    // equal list decoded before: its texts are shared already, so equal
    // lists hold the very same texts and compare by identity.
    static QStringList list(QVarLengthArray<QString, 8>&& texts);

private:
    struct Slot {
        size_t hash = 0;
        QString text;
    };
    // Of fixed size: a text takes its slot from one there before, so the
    // table never grows or rehashes. The full hash is kept beside the text,
    // so a different text in the slot is passed over without reading it.
    template <typename Same> Slot& slotFor(size_t hash, Same same, bool& found);
    QList<Slot> m_slots;
    QList<QStringList> m_lists;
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
        QList<T> out;
        // Counting first costs a quick walk over the list's tokens and spares
        // the records' moves and the spare room of a list grown by doubling.
        out.reserve(f.elementCount());
        f.forEachElement(
            [&out](const JsonField& element) { out.emplace_back(JsonDecode<T>::decode(element)); });
        return out;
    }
};

template <> struct JsonDecode<QStringList> {
    static QStringList decode(const JsonField& f)
    {
        if (f.type() != QJsonValue::Array)
            f.failExpected("a list");
        QVarLengthArray<QString, 8> texts;
        f.forEachElement(
            [&texts](const JsonField& element) { texts.append(JsonDecode<QString>::decode(element)); });
        return JsonRepeatedTexts::list(std::move(texts));
    }
};

// The texts of one of a kind (ids, titles, descriptions, addresses) of one
// record, read into one block of memory they share: a task holds several,
// and one allocation for all of them in place of one each spares the
// allocator most of a board's decode and some two dozen bytes a text. A text
// keeps its record's block alive while it lives, which as a rule is as long
// as the record.
//
// They are not looked for among the texts met before (JsonRepeatedTexts),
// where they would only push out one that repeats. Each is checked where the
// record asks for it, as required<QString> and optional<QString> check, and
// reads empty until fill() puts the texts in place.
//
// A record's lists of small records (a task's checklist and attachments) can
// put their texts in the record's block too (optionalList()): a task then
// takes one allocation for all its texts instead of one per checklist item
// and attachment. Each such small record says which of its texts it reads
// into its block, in that order, by `blockTexts()`.
class JsonTextBlock {
public:
    JsonTextBlock();
    ~JsonTextBlock();
    JsonTextBlock(const JsonTextBlock&) = delete;
    JsonTextBlock& operator=(const JsonTextBlock&) = delete;

    QString required(const JsonObjectReader& o, QStringView key);
    std::optional<QString> optional(const JsonObjectReader& o, QStringView key);
    // The list as optional<QList<T>> reads it, its records' texts kept in
    // this block.
    template <JsonRecord T> std::optional<QList<T>> optionalList(const JsonObjectReader& o, QStringView key);

    // The record's fields asked for above, in the same order; an absent
    // optional one is passed over, and a list read by optionalList() stands
    // for the texts of each of its records. A block that a list's record
    // joined leaves its texts to the enclosing record's fill().
    template <typename... Targets> void fill(Targets&&... targets)
    {
        if (m_joined)
            return;
        QVarLengthArray<QString*, inlineTexts> into;
        (take(targets, into), ...);
        place(into.constData(), into.size());
    }

private:
    static constexpr qsizetype inlineTexts = 32;
    static void take(QString& target, QVarLengthArray<QString*, inlineTexts>& into) { into.append(&target); }
    static void take(std::optional<QString>& target, QVarLengthArray<QString*, inlineTexts>& into)
    {
        if (target)
            into.append(&*target);
    }
    template <typename... Texts>
    static void take(std::tuple<Texts&...> texts, QVarLengthArray<QString*, inlineTexts>& into)
    {
        std::apply([&into](Texts&... each) { (take(each, into), ...); }, texts);
    }
    template <typename T>
    static void take(std::optional<QList<T>>& records, QVarLengthArray<QString*, inlineTexts>& into)
    {
        if (!records)
            return;
        // Written in place: the list was made by this decode and is not shared.
        T* record = records->data();
        for (qsizetype i = 0, n = records->size(); i < n; ++i)
            take(record[i].blockTexts(), into);
    }
    void keep(const JsonField& f);
    void place(QString* const* targets, qsizetype n);

    struct Text {
        const char* bytes = nullptr;
        qsizetype size = 0;
        // Plain ASCII with its escapes read: its bytes are its characters.
        bool plain = false;
        bool whole = false;
    };
    QVarLengthArray<Text, inlineTexts> m_texts;
    // The block of the record whose list (optionalList()) this record is
    // read in, which keeps this one's texts; none for a record read alone.
    JsonTextBlock* m_joined = nullptr;
    // Set while a list of records read by optionalList() is read: its
    // records' blocks join this one.
    static JsonTextBlock*& joinable();
};

// The members of one JSON object. Reading the object once up front lets a
// record ask for its members in any order, each at the cost of a short look-up.
class JsonObjectReader {
public:
    // Fails unless the field holds an object.
    explicit JsonObjectReader(const JsonField& field);

    const JsonField& field() const { return m_field; }
    bool contains(QStringView key) const { return find(key) >= 0; }

    // Present, not null, and of T's JSON type.
    template <typename T> T required(QStringView key) const
    {
        return JsonDecode<T>::decode(requiredMember(key));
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

    // The member in place, or a missing one.
    JsonField member(QStringView key) const;
    // The member, failing when it is missing or null.
    JsonField requiredMember(QStringView key) const;

    // Calls `use(const QString& key, const JsonField& value)` for each member,
    // in the reply's order; of members with the same key only the last.
    template <typename Use> void forEachMember(Use&& use) const
    {
        for (const Member& m : m_members) {
            if (m.shadowed)
                continue;
            const QString key = memberKey(m);
            use(key, JsonField(m.value, &m_field, QStringView(key)));
        }
    }

private:
    struct Member {
        const char* key = nullptr;
        qsizetype keySize = 0;
        bool escaped = false;  // the key reads as text (escape sequences, beyond ASCII)
        bool shadowed = false; // a later member has the same key
        // The member before it whose key takes the same bit, or -1.
        qint32 sameBit = -1;
        JsonValueSpot value;
    };

    qsizetype find(QStringView key) const;
    void readWhole();
    static QString memberKey(const Member& member);

    const JsonField& m_field;
    QVarLengthArray<Member, 24> m_members;
    // The members by the bit their key takes (see keyBit): a look-up
    // compares the key with the few members of its bit, the last first, and
    // one the object does not have costs nothing when its bit is not taken.
    // Unused when a key reads as text, whose bytes tell nothing: then every
    // member is compared.
    void indexLast(unsigned bitIndex);
    quint64 m_keyBits = 0;
    qint32 m_lastWithBit[64];
    bool m_anyText = false;
};

template <JsonRecord T>
std::optional<QList<T>> JsonTextBlock::optionalList(const JsonObjectReader& o, QStringView key)
{
    JsonTextBlock*& open = joinable();
    JsonTextBlock* const before = std::exchange(open, this);
    try {
        std::optional<QList<T>> list = o.optional<QList<T>>(key);
        open = before;
        return list;
    } catch (...) {
        open = before;
        throw;
    }
}

// Thrown while a reply read whole is decoded, at a value that the whole
// reading cannot tell apart as QJsonDocument does (a byte-order mark in a
// text, a lone surrogate, an underflowing number): the reply is then read
// again step by step. Never escapes decodeJson().
struct JsonReadAgain {};

// A reply's bytes checked as JSON and ready to be read: one value of any kind
// at the top, a bare `null`, text or number included. Throws DecodingError
// for an empty or malformed body. The body must outlive the reply.
class JsonReply {
public:
    explicit JsonReply(const QByteArray& body);

    // Reading a plain standard JSON body as a whole document, in one sweep
    // over its bytes, is several times quicker than walking it step by step
    // as records ask. It is no reading for a body QJsonDocument reads in its
    // own looser way (or refuses): such a body leaves the reply unread
    // (isRead() false), to be read step by step by the constructor above.
    // Decoding from it may throw JsonReadAgain.
    struct Whole {};
    JsonReply(const QByteArray& body, Whole);
    bool isRead() const;
    ~JsonReply();
    JsonReply(const JsonReply&) = delete;
    JsonReply& operator=(const JsonReply&) = delete;

    // The top value. Read it once: its lists and objects are walked as they
    // are read.
    const JsonField& root() const;

    // A body whose buffer has this many bytes free past its end is read in
    // place; any other is read from a copy.
    static constexpr qsizetype readPadding = 64;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Parses and decodes a whole reply body as T.
template <typename T> T decodeJson(const QByteArray& body)
{
    {
        const JsonReply whole(body, JsonReply::Whole{});
        if (whole.isRead()) {
            try {
                const JsonRepeatedTexts repeated;
                return JsonDecode<T>::decode(whole.root());
            } catch (const JsonReadAgain&) {
                // Read again below.
            }
        }
    }
    const JsonReply reply(body);
    const JsonRepeatedTexts repeated;
    return JsonDecode<T>::decode(reply.root());
}

} // namespace zelvane
