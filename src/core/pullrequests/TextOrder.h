#pragma once

#include <QString>

namespace zelvane {

// Text comparison by Unicode code points, with canonically equivalent texts
// equal (both sides in their composed normal form). Case-sensitive: every
// upper-case ASCII letter sorts before every lower-case one. Unlike QString's
// own operator<, a character outside the Basic Multilingual Plane sorts after
// every character inside it.
namespace TextOrder {

// The text's canonical (NFC) form.
QString canonical(const QString& text);
// Both texts are already canonical.
bool lessCanonical(const QString& a, const QString& b);
bool less(const QString& a, const QString& b);

} // namespace TextOrder

} // namespace zelvane
