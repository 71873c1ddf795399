#pragma once

#include "core/model/BoardMember.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace zelvane {

// How the members page shows one member.
namespace MemberDisplay {

// The name trimmed, when not blank; else the e-mail as stored; else "Member".
QString displayName(const BoardMember& member);
// The avatar's letter: the first character of the name as stored, else of
// the e-mail, else "?", upper-cased. A character is a whole grapheme (an
// accented letter, an emoji with its modifiers), never half of one.
QString avatarLetter(const BoardMember& member);
// The role menu's accessibility name: "Role for " + the name, else the
// e-mail, else "member", as stored.
QString roleAccessibleName(const BoardMember& member);
// "Owner" for the role "owner", "Member" for any other role or none.
QString roleTitle(const std::optional<QString>& role);
// The joined date, abbreviated, in the locale and time zone given; none when
// the timestamp is missing or does not parse.
std::optional<QString> joinedText(const std::optional<QString>& joinedAt, const QLocale& locale = QLocale(),
                                  const QTimeZone& zone = QTimeZone::systemTimeZone());

// The first grapheme of a text; empty for an empty text.
QString firstCharacter(const QString& text);

} // namespace MemberDisplay

} // namespace zelvane
