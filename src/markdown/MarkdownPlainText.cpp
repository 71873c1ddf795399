#include "markdown/MarkdownPlainText.h"

#include <QRegularExpression>

namespace {

// The patterns read white space (`\s`) and digits (`\d`) as Unicode does,
// hence UseUnicodePropertiesOption; without it a non-breaking space would
// survive. "(*ANY)" makes `^`, `$` and `.` treat every line terminator (a
// lone CR, NEL, U+2028 and U+2029 as well as LF) as the end of a line.
constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

struct Step {
    QRegularExpression pattern;
    QString replacement;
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

} // namespace

QString MarkdownPlainText::convert(const QString& markdown)
{
    // In this order, each on the result of the one before; a template's \1 is
    // the first capture group.
    static const Step steps[] = {
        // Fenced code, across lines, each fence paired with the next.
        {QRegularExpression(QStringLiteral("```[\\s\\S]*?```"), unicode), QStringLiteral(" ")},
        // HTML comments.
        {QRegularExpression(QStringLiteral("<!--[\\s\\S]*?-->"), unicode), QStringLiteral(" ")},
        // An image becomes its alt text in brackets, a link its text.
        {QRegularExpression(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)")), QStringLiteral("[\\1]")},
        {QRegularExpression(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)")), QStringLiteral("\\1")},
        // HTML tags.
        {QRegularExpression(QStringLiteral("</?[a-zA-Z][^>]*>")), QStringLiteral(" ")},
        // A callout's marker line.
        {QRegularExpression(
             QStringLiteral("(*ANY)(?m)^\\s{0,3}>\\s?\\[!(?i:note|tip|important|warning|caution)\\]\\s*$"),
             unicode),
         QString()},
        // One block prefix from each line: heading marks, a quote mark, a task
        // box, a bullet or an ordered item's number.
        {QRegularExpression(
             QStringLiteral(
                 "(*ANY)(?m)^\\s{0,3}(#{1,6}\\s+|>\\s?|[-*+]\\s+\\[[ xX]\\]\\s+|[-*+]\\s+|\\d+[.)]\\s+)"),
             unicode),
         QString()},
        // Table separator rows and rules of hyphens.
        {QRegularExpression(QStringLiteral("(*ANY)(?m)^\\s*\\|?\\s*:?-{3,}.*$"), unicode), QString()},
        // Strong, strikethrough and code marks.
        {QRegularExpression(QStringLiteral("(\\*\\*|__|~~|`)")), QString()},
        {QRegularExpression(QStringLiteral("\\|")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("\\s+"), unicode), QStringLiteral(" ")},
    };

    QString text = withoutLoneSurrogates(markdown);
    for (const Step& step : steps)
        text.replace(step.pattern, step.replacement);
    // All white space is single spaces by now.
    return text.trimmed();
}
