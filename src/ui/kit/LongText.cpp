/*
 * Shortens text through ShownText first, then either gives its long runs places to break or cuts
 * it to a pixel width.
 */
#include "ui/kit/LongText.h"

#include "core/markdown/MarkdownLongText.h"
#include "core/text/ShownText.h"

#include <QFontMetrics>

namespace zelvane::LongText {

namespace {

// The run a narrow label can hold on one line.
constexpr qsizetype longestLabelRun = 20;

} // namespace

QString forWrappingLabel(const QString& text, qsizetype limit)
{
    // Cut first, so the added break places don't use up `limit`.
    return MarkdownLongText::withBreaks(ShownText::prose(text, limit), longestLabelRun);
}

QString forWrappingName(const QString& text, qsizetype limit)
{
    return MarkdownLongText::withBreaks(ShownText::label(text, limit), longestLabelRun);
}

QString elidedLine(const QString& text, const QFontMetrics& metrics, int width)
{
    // Isolated last, so eliding can't cut the isolation off; a negative width counts as 0.
    return ShownText::isolated(metrics.elidedText(ShownText::line(text), Qt::ElideRight, qMax(0, width)));
}

} // namespace zelvane::LongText
