#include "core/markdown/MarkdownPlainText.h"

#include <QRegularExpression>

namespace zelvane {

namespace {

// The patterns read white space (`\s`) and digits (`\d`) as Unicode does,
// hence UseUnicodePropertiesOption; without it a non-breaking space would
// survive. "(*ANY)" makes `^`, `$` and `.` treat every line terminator (a
// lone CR, NEL, U+2028 and U+2029 as well as LF) as the end of a line.
constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

// `\s` as Unicode's White_Space property: tab to CR, NEL and the separators.
// PCRE2's own `\s` also takes U+180E (the Mongolian vowel separator), which
// Unicode no longer counts as white space: "#\u180Ex" is no heading.
QRegularExpression withUnicodeSpace(QString expression)
{
    expression.replace(QLatin1String("\\s"), QLatin1String("[\\t-\\r\\x{85}\\p{Z}]"));
    return QRegularExpression(expression, unicode);
}

// In a template, \1 stands for the first capture group.
struct Replacement {
    QRegularExpression pattern;
    QString with;
    void apply(QString& text) const { text.replace(pattern, with); }
};

// PCRE2 gives no match at all on text that is not valid UTF-16, so an unpaired
// surrogate would leave all the markdown in place: it becomes U+FFFD first.
QString withoutLoneSurrogates(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

// `\s` as the patterns read it (Unicode white space).
bool isPatternSpace(char16_t c)
{
    return QChar::isSpace(char32_t(c));
}

bool isLineBreak(char16_t c)
{
    return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Where `^` matches in multi-line mode: at the start, and after a line break
// that is not the last character (a CR LF pair is one break).
bool atLineStart(QStringView s, qsizetype p)
{
    if (p == 0)
        return true;
    if (p == s.size() || !isLineBreak(s[p - 1].unicode()))
        return false;
    return !(s[p - 1] == u'\r' && s[p] == u'\n');
}

// Removes every match of "(?m)^\s*\|?\s*:?-{3,}.*$" (lines, with the
// white space before them, that start with an optional pipe, an optional
// colon and three or more hyphens: table separator rows and rules). Written
// out because the expression backtracks in quadratic time over long runs of
// white space: a few hundred thousand blanks in a description would stall
// every card that shows it. This scan reads each character at most a few
// times: a line start that fails reaches the end of its run of white space
// and fails there, and so does every later line start inside that run.
QString withoutHyphenLines(const QString& text)
{
    const QStringView s(text);
    const qsizetype n = s.size();
    QString out;
    qsizetype copied = 0;
    qsizetype knownToFail = 0; // line starts before this position fail
    for (qsizetype p = 0; p <= n; ++p) {
        if (p < knownToFail || !atLineStart(s, p))
            continue;
        qsizetype i = p;
        while (i < n && isPatternSpace(s[i].unicode()))
            ++i;
        const qsizetype runEnd = i;
        if (i < n && s[i] == u'|') {
            ++i;
            while (i < n && isPatternSpace(s[i].unicode()))
                ++i;
        }
        if (i < n && s[i] == u':')
            ++i;
        qsizetype end = i;
        while (end < n && s[end] == u'-')
            ++end;
        if (end - i < 3) {
            knownToFail = runEnd;
            continue;
        }
        while (end < n && !isLineBreak(s[end].unicode()))
            ++end;
        out += s.sliced(copied, p - copied);
        copied = end;
        p = end; // no line starts at `end`: a line break or the end follows
    }
    if (copied == 0)
        return text;
    out += s.sliced(copied);
    return out;
}

} // namespace

QString MarkdownPlainText::convert(const QString& markdown)
{
    // Fenced code, across lines, each fence paired with the next.
    static const Replacement fencedCode{QRegularExpression(QStringLiteral("```[\\s\\S]*?```"), unicode),
                                        QStringLiteral(" ")};
    static const Replacement comments{QRegularExpression(QStringLiteral("<!--[\\s\\S]*?-->"), unicode),
                                      QStringLiteral(" ")};
    // An image becomes its alt text in brackets, a link its text.
    static const Replacement images{QRegularExpression(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)")),
                                    QStringLiteral("[\\1]")};
    static const Replacement links{QRegularExpression(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)")),
                                   QStringLiteral("\\1")};
    static const Replacement tags{QRegularExpression(QStringLiteral("</?[a-zA-Z][^>]*>")),
                                  QStringLiteral(" ")};
    static const Replacement calloutMarkers{
        withUnicodeSpace(
            QStringLiteral("(*ANY)(?m)^\\s{0,3}>\\s?\\[!(?i:note|tip|important|warning|caution)\\]\\s*$")),
        QString()};
    // One block prefix from each line: heading marks, a quote mark, a task
    // box, a bullet or an ordered item's number.
    static const Replacement blockPrefixes{
        withUnicodeSpace(QStringLiteral(
            "(*ANY)(?m)^\\s{0,3}(#{1,6}\\s+|>\\s?|[-*+]\\s+\\[[ xX]\\]\\s+|[-*+]\\s+|\\d+[.)]\\s+)")),
        QString()};
    // Strong, strikethrough and code marks.
    static const Replacement marks{QRegularExpression(QStringLiteral("(\\*\\*|__|~~|`)")), QString()};
    static const Replacement pipes{QRegularExpression(QStringLiteral("\\|")), QStringLiteral(" ")};
    static const Replacement whiteSpace{withUnicodeSpace(QStringLiteral("\\s+")), QStringLiteral(" ")};

    // In this order, each on the result of the one before.
    QString text = withoutLoneSurrogates(markdown);
    fencedCode.apply(text);
    comments.apply(text);
    images.apply(text);
    links.apply(text);
    tags.apply(text);
    calloutMarkers.apply(text);
    blockPrefixes.apply(text);
    text = withoutHyphenLines(text);
    marks.apply(text);
    pipes.apply(text);
    whiteSpace.apply(text);
    // All white space is single spaces by now.
    return text.trimmed();
}

} // namespace zelvane
