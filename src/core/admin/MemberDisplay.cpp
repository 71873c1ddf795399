/*
 * Turns a member's stored and partly missing fields into display texts. The fallbacks differ:
 * displayName() trims the name before testing it, avatarLetter() skips empty texts but does not
 * trim, and roleAccessibleName() moves on only when a value is absent.
 */
#include "core/admin/MemberDisplay.h"

#include "core/admin/BoardAccess.h"
#include "core/api/FlexibleDate.h"
#include "core/platform/LocaleDates.h"
#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"

#include <QTextBoundaryFinder>

namespace zelvane {

namespace MemberDisplay {

QString firstCharacter(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Cutting at a grapheme boundary keeps an "e" and its combining accent, two code units,
    // together.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // The finder returns -1 when it finds no boundary; the whole text is then kept.
    return text.left(end > 0 ? end : text.size());
}

QString displayName(const BoardMember& member)
{
    const QString trimmed = trimBlanks(member.name.value_or(QString()), LineBreaks::trim);
    if (!trimmed.isEmpty())
        return trimmed;
    if (member.email)
        return *member.email;
    return Tr::tr("Member");
}

QString avatarLetter(const BoardMember& member)
{
    // The first non-empty of name, e-mail and "?", as stored.
    QString source = QStringLiteral("?");
    if (member.name && !member.name->isEmpty())
        source = *member.name;
    else if (member.email && !member.email->isEmpty())
        source = *member.email;
    // Upper-casing comes after the cut and can lengthen the text: "ß" becomes "SS".
    return firstCharacter(source).toUpper();
}

QString roleAccessibleName(const BoardMember& member)
{
    return Tr::tr("Role for ") + member.name.value_or(member.email.value_or(Tr::tr("member")));
}

QString roleTitle(const std::optional<QString>& role)
{
    return BoardAccess::isOwnerRole(role) ? Tr::tr("Owner") : Tr::tr("Member");
}

std::optional<QString> joinedText(const std::optional<QString>& joinedAt, const QLocale& locale,
                                  const QTimeZone& zone)
{
    const std::optional<QDateTime> date = flexibleDate(joinedAt);
    if (!date)
        return std::nullopt;
    return LocaleDates::abbreviatedDate(*date, locale, zone);
}

} // namespace MemberDisplay

} // namespace zelvane
