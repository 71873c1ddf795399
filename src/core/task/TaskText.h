#pragma once

#include "core/model/BoardMember.h"
#include "core/platform/Tr.h"

#include <QString>
#include <optional>

namespace zelvane {

// Small texts the task panels share.
namespace TaskText {

// The text trimmed of white space and line breaks at both ends; none when
// nothing is left.
std::optional<QString> nilIfEmpty(const QString& text);
std::optional<QString> nilIfEmpty(const std::optional<QString>& text);

// A status word as shown: "_" becomes a space and each word is capitalised
// ("in_progress" reads "In Progress"). The stored word stays as it is.
QString statusTitle(const QString& word);

// A member as a chip or list row names it: the trimmed name, else the e-mail
// as stored, else `fallback`.
QString memberName(const BoardMember& member, const QString& fallback = Tr::tr("Member"));
// A member as a check box names it: the name as stored (even when blank),
// else the e-mail, else `fallback`.
QString memberStoredName(const BoardMember& member, const QString& fallback = Tr::tr("Member"));

} // namespace TaskText

} // namespace zelvane
