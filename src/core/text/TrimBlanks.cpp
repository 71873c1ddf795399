/*
 * Trims both ends by a per-character test that the line-break mode picks.
 */
#include "core/text/TrimBlanks.h"

namespace zelvane {

namespace {

bool isBlank(QChar c)
{
    // Line feeds are control characters and U+2028 is a line separator, so neither counts here.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isWhiteSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

QString trimEnds(const QString& text, bool (*drop)(QChar))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Text dropped entirely ends with start equal to end, giving an empty string.
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString trimBlanks(const QString& text, LineBreaks lineBreaks)
{
    return trimEnds(text, lineBreaks == LineBreaks::trim ? isWhiteSpace : isBlank);
}

} // namespace zelvane
