#include "ui/kit/LongText.h"

#include "core/markdown/MarkdownLongText.h"

namespace zelvane::LongText {

namespace {

// The run a narrow label can hold on one line.
constexpr qsizetype longestLabelRun = 20;

} // namespace

QString forWrappingLabel(const QString& text, qsizetype limit)
{
    return MarkdownLongText::withBreaks(MarkdownLongText::shortened(text, limit), longestLabelRun);
}

} // namespace zelvane::LongText
