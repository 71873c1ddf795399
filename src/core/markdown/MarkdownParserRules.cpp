#include "core/markdown/MarkdownParserRules.h"

#include <QChar>

namespace zelvane {

namespace MarkdownParserRules {

namespace {

qsizetype skipSpace(QStringView s, qsizetype i)
{
    while (i < s.size() && isSpace(s[i].unicode()))
        ++i;
    return i;
}

bool isDigitAt(QStringView s, qsizetype i, qsizetype* length)
{
    char32_t c = s[i].unicode();
    *length = 1;
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(s[i], s[i + 1]);
        *length = 2;
    }
    return QChar::isDigit(c);
}

qsizetype skipDigits(QStringView s, qsizetype i)
{
    qsizetype length = 1;
    while (i < s.size() && isDigitAt(s, i, &length))
        i += length;
    return i;
}

// `$` at position i.
bool endsAt(QStringView s, qsizetype i)
{
    return i == s.size() || (i == s.size() - 1 && isLineTerminator(s[i].unicode()));
}

// `(.*)$` from position `from`: the rest of the line, less a line terminator
// that ends it; nothing when a line terminator comes before that.
std::optional<QStringView> restOfLine(QStringView s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if (isLineTerminator(s[i].unicode()))
            return endsAt(s, i) ? std::optional(s.sliced(from, i - from)) : std::nullopt;
    }
    return s.sliced(from);
}

// Whether `c` joins the character before it when that one is an ASCII
// character: a grapheme extender, the zero-width joiner or a spacing mark.
// (QTextBoundaryFinder cannot tell: it reads Indic, Thai and some other
// scripts by syllables and starts a new character wherever such a script
// begins, so it would part "```" from a Devanagari vowel sign after it.)
bool joinsPreviousCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    case QChar::Mark_SpacingCombining:
        // Myanmar, Tai Tham, Tai Viet and Ahom signs that stand on their own.
        return !((c >= 0x102b && c <= 0x102c) || c == 0x1038 || (c >= 0x1062 && c <= 0x1064) ||
                 (c >= 0x1067 && c <= 0x106d) || c == 0x1083 || (c >= 0x1087 && c <= 0x108c) || c == 0x108f ||
                 (c >= 0x109a && c <= 0x109c) || c == 0x1a61 || c == 0x1a63 || c == 0x1a64 || c == 0xaa7b ||
                 c == 0xaa7d || c == 0x11720 || c == 0x11721);
    default:
        // Thai and Lao AM, the zero-width non-joiner and joiner, the
        // half-width sound marks, emoji skin tones and tag characters.
        return c == 0x0e33 || c == 0x0eb3 || c == 0x200c || c == 0x200d || c == 0xff9e || c == 0xff9f ||
               (c >= 0x1f3fb && c <= 0x1f3ff) || (c >= 0xe0020 && c <= 0xe007f);
    }
}

// Whether a character boundary lies at `i`, where s[i - 1] is ASCII.
bool atCharacterBoundary(QStringView s, qsizetype i)
{
    if (i >= s.size() || s[i].unicode() < 0x300) // nothing below U+0300 extends a character
        return true;
    // After an ASCII character only the next code point decides.
    char32_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
        c = QChar::surrogateToUcs4(s[i], s[i + 1]);
    return !joinsPreviousCharacter(c);
}

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Case-insensitive as the expressions are: ASCII letters, and the long s
// (U+017F), whose case folds to "s".
bool equalAtIgnoringCase(QStringView s, qsizetype i, QStringView lower)
{
    if (i + lower.size() > s.size())
        return false;
    for (qsizetype k = 0; k < lower.size(); ++k) {
        const char16_t c = s[i + k].unicode();
        if (foldAscii(c) != lower[k].unicode() && !(c == 0x17f && lower[k] == u's'))
            return false;
    }
    return true;
}

} // namespace

QStringView trimmed(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(line[end - 1].unicode()))
        --end;
    return line.sliced(begin, end - begin);
}

bool startsWithCharacters(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix) && atCharacterBoundary(text, prefix.size());
}

qsizetype fenceLength(QStringView line)
{
    qsizetype length = 3;
    while (length < line.size() && line[length] == line[0])
        ++length;
    while (length > 3 && !atCharacterBoundary(line, length))
        --length;
    return length;
}

bool startsWithCharactersIgnoringCase(QStringView text, QStringView lowerPrefix)
{
    // No character outside ASCII lower-cases to an ASCII letter but the
    // Kelvin sign, and no tag here holds a "k".
    if (text.size() < lowerPrefix.size())
        return false;
    for (qsizetype k = 0; k < lowerPrefix.size(); ++k) {
        if (foldAscii(text[k].unicode()) != lowerPrefix[k].unicode())
            return false;
    }
    return atCharacterBoundary(text, lowerPrefix.size());
}

std::optional<Heading> heading(QStringView s)
{
    qsizetype level = 0;
    while (level < s.size() && level < 7 && s[level] == u'#')
        ++level;
    if (level == 0 || level > 6 || level == s.size() || !isSpace(s[level].unicode()))
        return std::nullopt;
    // A shorter run of white space cannot help: `.` would stop sooner.
    const auto text = restOfLine(s, skipSpace(s, level));
    if (!text)
        return std::nullopt;
    return Heading{level, *text};
}

bool isRule(QStringView s)
{
    if (s.isEmpty() || (s[0] != u'-' && s[0] != u'*' && s[0] != u'_'))
        return false;
    qsizetype end = 1;
    while (end < s.size() && s[end] == s[0])
        ++end;
    return end >= 3 && endsAt(s, end);
}

namespace {

bool isBulletMark(QChar c)
{
    return c == u'-' || c == u'*' || c == u'+';
}

} // namespace

std::optional<Item> taskItem(QStringView s)
{
    const qsizetype lead = skipSpace(s, 0);
    if (lead == s.size() || !isBulletMark(s[lead]))
        return std::nullopt;
    const qsizetype box = skipSpace(s, lead + 1);
    if (box == lead + 1 || box + 3 > s.size() || s[box] != u'[' || s[box + 2] != u']')
        return std::nullopt;
    const QChar tick = s[box + 1];
    if (tick != u' ' && tick != u'x' && tick != u'X')
        return std::nullopt;
    const qsizetype start = skipSpace(s, box + 3);
    if (start == box + 3)
        return std::nullopt;
    const auto text = restOfLine(s, start);
    if (!text)
        return std::nullopt;
    return Item{lead, {}, tick != u' ', *text};
}

std::optional<Item> bulletItem(QStringView s)
{
    const qsizetype lead = skipSpace(s, 0);
    if (lead == s.size() || !isBulletMark(s[lead]))
        return std::nullopt;
    const qsizetype start = skipSpace(s, lead + 1);
    if (start == lead + 1)
        return std::nullopt;
    const auto text = restOfLine(s, start);
    if (!text)
        return std::nullopt;
    return Item{lead, {}, false, *text};
}

std::optional<Item> orderedItem(QStringView s)
{
    const qsizetype lead = skipSpace(s, 0);
    const qsizetype end = skipDigits(s, lead);
    if (end == lead || end == s.size() || (s[end] != u'.' && s[end] != u')'))
        return std::nullopt;
    const qsizetype start = skipSpace(s, end + 1);
    if (start == end + 1)
        return std::nullopt;
    const auto text = restOfLine(s, start);
    if (!text)
        return std::nullopt;
    return Item{lead, s.sliced(lead, end - lead), false, *text};
}

std::optional<Image> imageLine(QStringView s)
{
    if (!s.startsWith(u"!["))
        return std::nullopt;
    const qsizetype close = indexOf(s, u']', 2);
    if (close < 0 || close + 1 >= s.size() || s[close + 1] != u'(')
        return std::nullopt;
    const qsizetype urlStart = close + 2;
    qsizetype urlEnd = urlStart;
    while (urlEnd < s.size() && s[urlEnd] != u')' && !isSpace(s[urlEnd].unicode()))
        ++urlEnd;
    if (urlEnd == urlStart)
        return std::nullopt;
    // Whatever the address is followed by, the first ")" must end the line.
    const qsizetype paren = indexOf(s, u')', urlEnd);
    if (paren < 0 || !endsAt(s, paren + 1))
        return std::nullopt;
    return Image{s.sliced(2, close - 2), s.sliced(urlStart, urlEnd - urlStart)};
}

bool isTableSeparator(QStringView s)
{
    qsizetype i = skipSpace(s, 0);
    if (i < s.size() && s[i] == u'|')
        i = skipSpace(s, i + 1);
    for (;;) {
        if (i < s.size() && s[i] == u':')
            ++i;
        const qsizetype dashes = i;
        while (i < s.size() && s[i] == u'-')
            ++i;
        if (i == dashes)
            return false;
        if (i < s.size() && s[i] == u':')
            ++i;
        i = skipSpace(s, i);
        if (i == s.size())
            return true;
        if (s[i] != u'|')
            return false;
        i = skipSpace(s, i + 1);
        if (i == s.size()) // a closing pipe
            return true;
    }
}

std::optional<QStringView> calloutKind(QStringView s)
{
    static constexpr QStringView kinds[] = {u"note", u"tip", u"important", u"warning", u"caution"};
    if (!s.startsWith(u"[!"))
        return std::nullopt;
    for (const QStringView kind : kinds) {
        const qsizetype end = 2 + kind.size();
        if (equalAtIgnoringCase(s, 2, kind) && end < s.size() && s[end] == u']' && endsAt(s, end + 1))
            return s.sliced(2, kind.size());
    }
    return std::nullopt;
}

std::optional<QStringView> summary(QStringView s)
{
    static constexpr QStringView open = u"<summary>";
    static constexpr QStringView close = u"</summary>";
    // `.` stops at line terminators, so a match lies within one stretch
    // between them; in the first stretch holding one, it runs from the first
    // opening tag to the last closing tag after it.
    qsizetype begin = 0;
    while (begin <= s.size()) {
        qsizetype end = begin;
        while (end < s.size() && !isLineTerminator(s[end].unicode()))
            ++end;
        const QStringView stretch = s.sliced(begin, end - begin);
        qsizetype opening = -1;
        for (qsizetype i = 0; i + open.size() <= stretch.size(); ++i) {
            if (equalAtIgnoringCase(stretch, i, open)) {
                opening = i;
                break;
            }
        }
        if (opening >= 0) {
            const qsizetype textStart = opening + open.size();
            for (qsizetype i = stretch.size() - close.size(); i >= textStart; --i) {
                if (equalAtIgnoringCase(stretch, i, close))
                    return stretch.sliced(textStart, i - textStart);
            }
        }
        begin = end + 1;
    }
    return std::nullopt;
}

} // namespace MarkdownParserRules

} // namespace zelvane
