/*
 * Turns stored status words and member records into the text shown for them. The two name lookups
 * differ in one point: memberName skips a blank name, while memberStoredName returns it.
 */
#include "core/task/TaskText.h"

namespace zelvane {

std::optional<QString> TaskText::nilIfEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> TaskText::nilIfEmpty(const std::optional<QString>& text)
{
    return text ? nilIfEmpty(*text) : std::nullopt;
}

QString TaskText::statusTitle(const QString& word)
{
    QStringList words = QString(word).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString& w : words) {
        // Two underscores in a row give an empty word, skipped here but kept in the join: "a__b"
        // reads "A  B".
        if (!w.isEmpty())
            w = w.left(1).toUpper() + w.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

QString TaskText::memberName(const BoardMember& member, const QString& fallback)
{
    if (const auto name = nilIfEmpty(member.name))
        return *name;
    // Only an unset e-mail reaches the fallback; an empty one is returned.
    if (member.email)
        return *member.email;
    return fallback;
}

QString TaskText::memberStoredName(const BoardMember& member, const QString& fallback)
{
    if (member.name)
        return *member.name;
    if (member.email)
        return *member.email;
    return fallback;
}

} // namespace zelvane
