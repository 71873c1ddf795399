#pragma once

#include <QString>
#include <optional>

namespace zelvane {

// Pasted invite text, read once for both the join sheet and the join itself,
// so that what the sheet lets through is what is sent.
namespace JoinInvite {

// What pasted text holds.
struct Reading {
    // The text with white space and line breaks cut from both ends.
    QString trimmed;
    // It starts with a URL scheme ("https:", "zelvane:").
    bool isLink = false;
    // The value of the address's first "token" query item; none without one
    // or when the item has no "=" part.
    std::optional<QString> tokenItem;
};

// Reads text as people paste it: a link, with or without its scheme, or a
// bare token. A link is read tolerantly (a space or a brace elsewhere in its
// query does not spoil the token), and the brackets, quotes and punctuation
// that prose or mail put around a link ("<…>", "(…)", a trailing "." or ",")
// are not part of it.
Reading read(const QString& text);

// True when the text, white space and line breaks cut from its ends, is empty.
bool isBlank(const QString& text);

// The token to send: the link's "token" item when it has one, else the whole
// trimmed text (a bare token).
QString token(const QString& text);

// Why the text cannot join: a link without a "token" item with a value reads
// "This link has no invite token."; anything else, a bare token included,
// may be sent.
std::optional<QString> problem(const QString& text);

} // namespace JoinInvite

} // namespace zelvane
