#pragma once

// The scalars of a reply's bytes, read as QJsonDocument reads them: its
// grammar is looser than the standard's in a few places ("1.", ".5", an
// unknown escape, a raw control character in a string), and a body it takes
// must decode the same here.

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>
#include <string_view>

namespace zelvane {

inline bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A token with the white space up to the next one cut off.
inline std::string_view trimmedJsonToken(std::string_view token)
{
    while (!token.empty() && isJsonSpace(token.back()))
        token.remove_suffix(1);
    return token;
}

struct JsonNumber {
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

// The number a token holds, or nothing when QJsonDocument refuses it. A
// number is kept whole where a 64-bit integer holds it exactly ("3.0", "1e3").
std::optional<JsonNumber> readJsonNumber(const char* text, qsizetype size);

// Whether a string's content (between its quotes, UTF-8 already checked)
// reads as QJsonDocument reads it.
bool checkJsonText(const char* p, const char* end);

// A string's content as text.
QString readJsonText(const char* p, qsizetype size);

// Where a string that starts at `p` (just after its opening quote) ends: at
// its closing quote, or at `end` when it is not closed before.
const char* jsonTextEnd(const char* p, const char* end);
// The same for a string known to be closed.
const char* jsonTextEnd(const char* p);

// A scalar token (trimmed) as a spot; false when it is no JSON scalar.
bool jsonScalarSpot(std::string_view token, JsonValueSpot& spot);

} // namespace zelvane
