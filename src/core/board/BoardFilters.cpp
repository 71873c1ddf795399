#include "core/board/BoardFilters.h"

#include <QStringView>

namespace zelvane {

namespace {

bool containsAny(const std::optional<QStringList>& ids, const QSet<QString>& wanted)
{
    if (!ids)
        return false;
    for (const QString& id : *ids)
        if (wanted.contains(id))
            return true;
    return false;
}

// Only "#" and spaces come off either end: "# 42 " is 42, while tabs and
// inner characters stay and so fail to match.
QString trimmedNumber(const QString& typed)
{
    const auto isTrim = [](QChar c) { return c == u'#' || c == u' '; };
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && isTrim(typed.at(begin)))
        ++begin;
    while (end > begin && isTrim(typed.at(end - 1)))
        --end;
    return typed.mid(begin, end - begin);
}

// Whether `text`, lowercased, contains `lowered`. Qt's case-insensitive
// search folds every character through the Unicode tables, and a keystroke
// in the search field looks through every task's title and description: an
// ASCII query is looked for by hand, where only A to Z change, for as long as
// the text is ASCII. Other text can change length or meet ASCII when
// lowercased (the Kelvin sign is a "k"), so there the text is lowercased as a
// whole; a match found before it is one in the lowercased text too, since
// lowercasing keeps a prefix of ASCII as it is.
bool lowercasedContains(const QString& text, const QString& lowered, bool loweredIsAscii)
{
    if (!loweredIsAscii)
        return text.toLower().contains(lowered);
    const qsizetype n = lowered.size();
    if (n == 0)
        return true;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t* chars = QStringView(text).utf16();
    const char16_t* needle = QStringView(lowered).utf16();
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        if (chars[i] >= 0x80)
            return text.toLower().contains(lowered);
        if (i + n > size || lower(chars[i]) != needle[0])
            continue;
        qsizetype j = 1;
        while (j < n && lower(chars[i + j]) == needle[j])
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

} // namespace

bool BoardFilters::isActive() const
{
    return !search.isEmpty() || !labels.isEmpty() || !assignees.isEmpty() || hasPR.has_value() ||
           !prNumber.isEmpty();
}

bool BoardFilters::matches(const Task& task) const
{
    if (!search.isEmpty()) {
        const QString query = search.toLower();
        const bool ascii = QtPrivate::isAscii(QStringView(query));
        if (!lowercasedContains(task.title, query, ascii) &&
            !(task.description && lowercasedContains(*task.description, query, ascii)))
            return false;
    }
    if (!labels.isEmpty() && !containsAny(task.labels, labels))
        return false;
    // Only the list is consulted: the older single `assignee` field does not count.
    if (!assignees.isEmpty() && !containsAny(task.assignees, assignees))
        return false;
    if (hasPR) {
        const bool hasRequest = task.prUrl && !task.prUrl->isEmpty();
        if (hasRequest != *hasPR)
            return false;
    }
    if (!prNumber.isEmpty()) {
        const std::optional<QString> number = task.prNumber();
        // Compared as text: a typed 007 is not request 7.
        if (!number || *number != trimmedNumber(prNumber))
            return false;
    }
    return true;
}

} // namespace zelvane
