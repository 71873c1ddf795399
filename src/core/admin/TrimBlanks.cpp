/*
 * Strips tabs and space characters from both ends of a text, leaving line breaks alone.
 */
#include "core/admin/TrimBlanks.h"

namespace zelvane {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    // Stopping at start keeps an all-blank text from being read before its beginning.
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace zelvane
