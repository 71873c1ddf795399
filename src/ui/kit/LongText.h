#pragma once

// Text a teammate wrote, made safe to show or edit whatever its length or
// shape (a title of a megabyte, one word of a megabyte), and left as it is
// when it is ordinary.

#include "core/text/ShownText.h"

#include <QString>

class QFontMetrics;

namespace zelvane::LongText {

// The most characters of a title or name a label shows; the rest is "…".
inline constexpr qsizetype longestLabelText = ShownText::longest;

// A plain text for a label that wraps (setWordWrap): cut to `limit` visible
// characters, and with an invisible place to break in every run of
// characters too long for a narrow panel, so that it breaks anywhere
// instead of widening what holds it. A label that shows a line or two takes
// a smaller limit: what it lays out is all it ever shows.
// Its direction stays inside it, whatever direction controls it holds.
QString forWrappingLabel(const QString& text, qsizetype limit = longestLabelText);

// The same for a name or an address that may wrap (a list of names, a
// request address): on one line of words, without direction controls.
QString forWrappingName(const QString& text, qsizetype limit = longestLabelText);

// One line of `text` (a name, an address) cut with "…" to `width` in
// `metrics`, for a painter or a label that cuts its own text: bounded and
// without direction controls before it is measured, isolated after it is
// cut.
QString elidedLine(const QString& text, const QFontMetrics& metrics, int width);

} // namespace zelvane::LongText
