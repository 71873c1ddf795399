#pragma once

// Where the walk over a reply's bytes stands, kept in a JsonValueSpot: the
// simdjson cursor of a list or object, entered once and walked (again) from
// its start whenever a record asks for it. Only the decoder's own files
// include this (and simdjson's large header with it).

#include "core/model/JsonDecoder.h"
#include "core/model/JsonDecoderText.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <simdjson.h>
#include <type_traits>

namespace zelvane {

namespace sj = simdjson::ondemand;
namespace sjdom = simdjson::dom;

static_assert(sizeof(sj::array) <= JsonValueSpot::cursorSize && alignof(sj::array) <= 8);
static_assert(sizeof(sj::object) <= JsonValueSpot::cursorSize && alignof(sj::object) <= 8);
static_assert(std::is_trivially_copyable_v<sj::array> && std::is_trivially_copyable_v<sj::object>);
static_assert(sizeof(sjdom::element) <= JsonValueSpot::cursorSize && alignof(sjdom::element) <= 8);
static_assert(std::is_trivially_copyable_v<sjdom::element>);
static_assert(sizeof(JsonNumber) <= JsonValueSpot::cursorSize && alignof(JsonNumber) <= 8);
static_assert(std::is_trivially_copyable_v<JsonNumber>);

template <typename Container> inline Container jsonCursorOf(const JsonValueSpot& spot)
{
    Container container;
    std::memcpy(static_cast<void*>(&container), spot.cursor, sizeof container);
    return container;
}

template <typename Container> inline void keepJsonCursor(JsonValueSpot& spot, const Container& container)
{
    std::memcpy(spot.cursor, static_cast<const void*>(&container), sizeof container);
}

// The spot of a value the walk stands at (checked before). A list or object
// is entered here, so that it can be walked later from its start.
inline JsonValueSpot jsonSpotOf(sj::value value)
{
    JsonValueSpot spot;
    const std::string_view token = value.raw_json_token();
    switch (token.front()) {
    case '{':
        spot.type = QJsonValue::Object;
        keepJsonCursor(spot, value.get_object().value_unsafe());
        break;
    case '[':
        spot.type = QJsonValue::Array;
        keepJsonCursor(spot, value.get_array().value_unsafe());
        break;
    default:
        jsonScalarSpot(trimmedJsonToken(token), spot);
        break;
    }
    return spot;
}

// Whether a text or key of a document read whole reads the same as
// QJsonDocument reads it from the bytes: plain ASCII does; beyond it, a
// byte-order mark (kept or dropped by QJsonDocument depending on escapes the
// document no longer shows) and a surrogate written as UTF-8 (how a lone
// escaped one comes out) do not.
// Whether the bytes are all ASCII; eight at a time.
inline bool isAsciiBytes(const char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

inline bool wholeTextReadsAlike(std::string_view text)
{
    if (isAsciiBytes(text.data(), text.size()))
        return true;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            for (std::size_t i = 0; i + 1 < text.size(); ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                const auto next = static_cast<unsigned char>(text[i + 1]);
                if ((b == 0xEF && next == 0xBB) || (b == 0xED && next >= 0xA0))
                    return false;
            }
            return true;
        }
    }
    return true;
}

// The spot of an element of a document read whole.
inline JsonValueSpot jsonSpotOf(sjdom::element element)
{
    JsonValueSpot spot;
    spot.whole = true;
    const auto keepNumber = [&spot](JsonNumber n) {
        spot.type = QJsonValue::Double;
        std::memcpy(spot.cursor, static_cast<const void*>(&n), sizeof n);
    };
    switch (element.type()) {
    case sjdom::element_type::ARRAY:
        spot.type = QJsonValue::Array;
        keepJsonCursor(spot, element);
        break;
    case sjdom::element_type::OBJECT:
        spot.type = QJsonValue::Object;
        keepJsonCursor(spot, element);
        break;
    case sjdom::element_type::STRING: {
        const std::string_view text = element.get_string().value_unsafe();
        spot.ascii = isAsciiBytes(text.data(), text.size());
        if (!spot.ascii && !wholeTextReadsAlike(text))
            throw JsonReadAgain();
        spot.type = QJsonValue::String;
        spot.text = text.data();
        spot.size = qsizetype(text.size());
        break;
    }
    case sjdom::element_type::INT64:
        keepNumber(JsonNumber{true, element.get_int64().value_unsafe(), 0});
        break;
    case sjdom::element_type::UINT64:
        // Beyond the 64-bit signed range: no whole number here.
        keepNumber(JsonNumber{false, 0, double(element.get_uint64().value_unsafe())});
        break;
    case sjdom::element_type::DOUBLE: {
        const double d = element.get_double().value_unsafe();
        // A zero or tiny value may have underflowed, which QJsonDocument
        // may see otherwise.
        if (!(std::fabs(d) >= std::numeric_limits<double>::min()) || !std::isfinite(d))
            throw JsonReadAgain();
        // -2^63 <= d < 2^63 and no fraction: kept whole, as from the bytes.
        if (std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            keepNumber(JsonNumber{true, qint64(d), 0});
        else
            keepNumber(JsonNumber{false, 0, d});
        break;
    }
    case sjdom::element_type::BOOL: {
        static constexpr char words[] = "truefalse";
        const bool value = element.get_bool().value_unsafe();
        spot.type = QJsonValue::Bool;
        spot.text = value ? words : words + 4;
        spot.size = value ? 4 : 5;
        break;
    }
    case sjdom::element_type::NULL_VALUE:
        spot.type = QJsonValue::Null;
        break;
    }
    return spot;
}

// The number a spot of a number holds.
inline std::optional<JsonNumber> jsonNumberOf(const JsonValueSpot& spot)
{
    if (spot.type != QJsonValue::Double)
        return std::nullopt;
    if (!spot.whole)
        return readJsonNumber(spot.text, spot.size);
    JsonNumber n;
    std::memcpy(static_cast<void*>(&n), spot.cursor, sizeof n);
    return n;
}

} // namespace zelvane
