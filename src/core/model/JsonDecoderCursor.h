#pragma once

// Where the walk over a reply's bytes stands, kept in a JsonValueSpot: the
// simdjson cursor of a list or object, entered once and walked (again) from
// its start whenever a record asks for it. Only the decoder's own files
// include this (and simdjson's large header with it).

#include "core/model/JsonDecoder.h"
#include "core/model/JsonDecoderText.h"

#include <cstring>
#include <simdjson.h>
#include <type_traits>

namespace zelvane {

namespace sj = simdjson::ondemand;

static_assert(sizeof(sj::array) <= JsonValueSpot::cursorSize && alignof(sj::array) <= 8);
static_assert(sizeof(sj::object) <= JsonValueSpot::cursorSize && alignof(sj::object) <= 8);
static_assert(std::is_trivially_copyable_v<sj::array> && std::is_trivially_copyable_v<sj::object>);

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

} // namespace zelvane
