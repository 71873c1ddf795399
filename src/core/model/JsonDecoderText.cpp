#include "core/model/JsonDecoderText.h"

#include <QByteArray>
#include <cmath>
#include <cstring>

namespace zelvane {

namespace {

bool isJsonDigit(char c)
{
    return c >= '0' && c <= '9';
}

int jsonHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// UTF-8 between two escapes, every character kept: QString::fromUtf8 takes
// a byte-order mark at the start for no character, and QJsonDocument keeps
// it in a text with escapes.
void appendUtf8(QString& out, const char* p, qsizetype size)
{
    while (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        out.append(QChar(u'\uFEFF'));
        p += 3;
        size -= 3;
    }
    out.append(QString::fromUtf8(p, size));
}

} // namespace

// The number a token holds, or nothing when QJsonDocument refuses it. Its
// grammar is looser than the standard's ("1.", ".5" and "-.5" pass), and it
// keeps a number as a whole number where one holds it exactly ("3.0", "1e3").
std::optional<JsonNumber> readJsonNumber(const char* text, qsizetype size)
{
    qsizetype k = 0;
    if (k < size && text[k] == '-')
        ++k;
    const qsizetype digitsAt = k;
    if (k < size && text[k] == '0') {
        ++k;
    } else {
        while (k < size && isJsonDigit(text[k]))
            ++k;
    }
    const qsizetype digitsEnd = k;
    bool integral = true;
    if (k < size && text[k] == '.') {
        ++k;
        while (k < size && isJsonDigit(text[k])) {
            integral = integral && text[k] == '0';
            ++k;
        }
    }
    if (k < size && (text[k] == 'e' || text[k] == 'E')) {
        integral = false;
        ++k;
        if (k < size && (text[k] == '-' || text[k] == '+'))
            ++k;
        while (k < size && isJsonDigit(text[k]))
            ++k;
    }
    if (k != size)
        return std::nullopt;
    // The common case: a plain whole number of up to 18 digits.
    if (digitsEnd == size && digitsEnd > digitsAt && digitsEnd - digitsAt <= 18) {
        qint64 n = 0;
        for (qsizetype i = digitsAt; i < digitsEnd; ++i)
            n = n * 10 + (text[i] - '0');
        return JsonNumber{true, digitsAt > 0 ? -n : n, 0};
    }
    const QByteArray number = QByteArray::fromRawData(text, size);
    bool ok = false;
    if (integral) {
        const qlonglong n = number.toLongLong(&ok);
        if (ok)
            return JsonNumber{true, n, 0};
    }
    const double d = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // -2^63 <= d < 2^63 and no fraction: kept whole.
    if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
        return JsonNumber{true, qint64(d), 0};
    return JsonNumber{false, 0, d};
}

// Whether a string's content (between its quotes, UTF-8 already checked)
// reads as QJsonDocument reads it: "\u" takes four hex digits, an unknown
// escape stands for the character after it, but not for the first byte of a
// multi-byte character (whose rest is then no UTF-8).
bool checkJsonText(const char* p, const char* end)
{
    while (p < end) {
        const char* escape = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)));
        if (!escape)
            return true;
        p = escape + 1;
        if (p >= end)
            return false;
        const unsigned char escaped = static_cast<unsigned char>(*p++);
        if (escaped == 'u') {
            if (end - p < 4)
                return false;
            for (int i = 0; i < 4; ++i) {
                if (jsonHexValue(p[i]) < 0)
                    return false;
            }
            p += 4;
        } else if (escaped >= 0x80) {
            return false;
        }
    }
    return true;
}

// A string's content as text. "\uD800" alone stays one lone surrogate, as
// QJsonDocument keeps it. A text without escapes loses a byte-order mark at
// its start, a text with escapes keeps every one, as QJsonDocument reads
// them.
QString readJsonText(const char* p, qsizetype size)
{
    const char* end = p + size;
    const char* escape = static_cast<const char*>(std::memchr(p, '\\', size_t(size)));
    if (!escape)
        return QString::fromUtf8(p, size);
    QString out;
    out.reserve(size);
    while (true) {
        if (escape > p)
            appendUtf8(out, p, escape - p);
        if (!escape || escape + 1 >= end)
            break;
        const char escaped = escape[1];
        p = escape + 2;
        switch (escaped) {
        case 'b':
            out.append(QChar(u'\b'));
            break;
        case 'f':
            out.append(QChar(u'\f'));
            break;
        case 'n':
            out.append(QChar(u'\n'));
            break;
        case 'r':
            out.append(QChar(u'\r'));
            break;
        case 't':
            out.append(QChar(u'\t'));
            break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4 && p < end; ++i, ++p)
                unit = char16_t(unit * 16 + jsonHexValue(*p));
            out.append(QChar(unit));
            break;
        }
        default:
            out.append(QChar(char16_t(static_cast<unsigned char>(escaped))));
            break;
        }
        escape = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)));
        if (!escape) {
            if (p < end)
                appendUtf8(out, p, end - p);
            break;
        }
    }
    return out;
}

// Where a string that starts at `p` (just after its opening quote) ends: at
// its closing quote, or at `end` when it is not closed before.
const char* jsonTextEnd(const char* p, const char* end)
{
    const char* from = p;
    while (from < end) {
        const char* quote = static_cast<const char*>(std::memchr(from, '"', size_t(end - from)));
        if (!quote)
            return end;
        // Escaped when an odd run of backslashes stands before it.
        qsizetype backslashes = 0;
        while (quote - backslashes > p && quote[-backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote;
        from = quote + 1;
    }
    return end;
}

const char* jsonTextEnd(const char* p)
{
    while (*p != '"') {
        if (*p == '\\')
            ++p;
        ++p;
    }
    return p;
}

// A scalar token (trimmed) as a spot; false when it is no JSON scalar.
bool jsonScalarSpot(std::string_view token, JsonValueSpot& spot)
{
    if (token.empty())
        return false;
    spot.text = token.data();
    spot.size = qsizetype(token.size());
    switch (token.front()) {
    case '"':
        spot.type = QJsonValue::String;
        if (token.size() < 2 || token.back() != '"')
            return false;
        spot.text = token.data() + 1;
        spot.size = qsizetype(token.size()) - 2;
        return true;
    case 't':
        spot.type = QJsonValue::Bool;
        return token == "true";
    case 'f':
        spot.type = QJsonValue::Bool;
        return token == "false";
    case 'n':
        spot.type = QJsonValue::Null;
        return token == "null";
    default:
        spot.type = QJsonValue::Double;
        return readJsonNumber(token.data(), qsizetype(token.size())).has_value();
    }
}

} // namespace zelvane
