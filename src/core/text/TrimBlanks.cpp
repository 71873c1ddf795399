#include "core/text/TrimBlanks.h"

namespace zelvane {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString trimEnds(const QString& text, bool (*drop)(QChar))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString trimBlanks(const QString& text)
{
    return trimEnds(text, isBlank);
}

QString trimSpacesAndTabs(const QString& text)
{
    return trimEnds(text, isSpaceOrTab);
}

} // namespace zelvane
