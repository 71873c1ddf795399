#pragma once

#include <QString>
#include <optional>

namespace zelvane {

// What the join sheet checks before it sends pasted text.
namespace JoinInvite {

// True when the text, white space and line breaks cut from its ends, is empty.
bool isBlank(const QString& text);

// Why the text cannot join: a link (it has a URL scheme) without a "token"
// item with a value reads "This link has no invite token."; anything else,
// a bare token included, may be sent.
std::optional<QString> problem(const QString& text);

} // namespace JoinInvite

} // namespace zelvane
