#pragma once

// Text a teammate wrote, made safe to show or edit whatever its length or
// shape (a title of a megabyte, one word of a megabyte), and left as it is
// when it is ordinary.

#include <QString>

namespace zelvane::LongText {

// The most characters of a title or name a label shows; the rest is "…".
inline constexpr qsizetype longestLabelText = 2'000;

// A plain text for a label that wraps (setWordWrap): cut to `limit` visible
// characters, and with an invisible place to break in every run of
// characters too long for a narrow panel, so that it breaks anywhere
// instead of widening what holds it. A label that shows a line or two takes
// a smaller limit: what it lays out is all it ever shows.
QString forWrappingLabel(const QString& text, qsizetype limit = longestLabelText);

} // namespace zelvane::LongText
