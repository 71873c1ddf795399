#pragma once

// The line tests of the markdown block parser.
//
// Each test is a single linear scan that answers exactly as the regular
// expression written beside it would, read with these rules: `\s` is any
// Unicode white space, line breaks included; `\d` any Unicode decimal digit;
// `.` any character but a line terminator; `$` matches at the end of the line
// or before a line terminator that ends it. The line terminators are LF, VT,
// FF, CR, NEL, U+2028 and U+2029; a line never holds a LF, but it may hold any
// of the others.
//
// They are scanners rather than QRegularExpressions because the parser runs
// them on every line each time a text is drawn, and because a backtracking
// matcher slows to quadratic time, and then gives up with a wrong "no match",
// on some long lines (a separator row followed by a long run of blanks).
// The tests hold them to the expressions over many random lines.

#include <QChar>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace zelvane {

namespace MarkdownParserRules {

inline bool isLineTerminator(char16_t c)
{
    return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// `\s`: Unicode white space.
inline bool isSpace(char16_t c)
{
    return QChar::isSpace(char32_t(c));
}

// Blanks are tab and the Unicode space separators; line breaks are not blanks.
inline bool isBlank(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return QChar::category(char32_t(c)) == QChar::Separator_Space;
}

// The position of `c` in `text` from `from` on, or -1. (QStringView::indexOf
// costs more than the scan itself on short lines.)
inline qsizetype indexOf(QStringView text, char16_t c, qsizetype from = 0)
{
    const auto* begin = text.utf16();
    const auto* end = begin + text.size();
    const auto* found = std::find(begin + from, end, c);
    return found == end ? -1 : found - begin;
}

// The line without blanks at either end. Unlike QString::trimmed(), a CR,
// U+2028 or other line break at an end stays.
QStringView trimmed(QStringView line);

// Whether `text` starts with the ASCII `prefix` as whole characters: the
// character after it must not join the prefix's last one (a combining mark
// after "```" makes the third backtick another character).
bool startsWithCharacters(QStringView text, QStringView prefix);

// The length of the run of fence characters (its first character repeated)
// that opens `line`, which starts with three of them, cut back to where a
// character ends: "````js" gives 4.
qsizetype fenceLength(QStringView line);

// The same for an ASCII prefix given in lower case, with the text lower-cased.
bool startsWithCharactersIgnoringCase(QStringView text, QStringView lowerPrefix);

struct Heading {
    qsizetype level;
    QStringView text;
};
// ^(#{1,6})\s+(.*)$
std::optional<Heading> heading(QStringView trimmedLine);

// ^([-*_])\1{2,}$
bool isRule(QStringView trimmedLine);

struct Item {
    qsizetype leading;  // the length of the leading white space
    QStringView number; // ordered items only
    bool done;          // task items only
    QStringView text;
};
// ^(\s*)[-*+]\s+\[([ xX])\]\s+(.*)$
std::optional<Item> taskItem(QStringView rawLine);
// ^(\s*)[-*+]\s+(.*)$
std::optional<Item> bulletItem(QStringView rawLine);
// ^(\s*)(\d+)[.)]\s+(.*)$
std::optional<Item> orderedItem(QStringView rawLine);

struct Image {
    QStringView alt;
    QStringView url;
};
// ^!\[([^\]]*)\]\(([^)\s]+)[^)]*\)$
std::optional<Image> imageLine(QStringView trimmedLine);

// ^\s*\|?\s*:?-{1,}:?\s*(\|\s*:?-{1,}:?\s*)*\|?\s*$
bool isTableSeparator(QStringView rawLine);

// ^\[!(?i)(note|tip|important|warning|caution)\]$ : group 1, as written.
std::optional<QStringView> calloutKind(QStringView line);

// (?i)<summary>(.*)</summary> anywhere in the line: group 1.
std::optional<QStringView> summary(QStringView rawLine);

} // namespace MarkdownParserRules

} // namespace zelvane
