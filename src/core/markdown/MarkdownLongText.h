#pragma once

// Text a teammate wrote can be of any length and shape: a title of a
// megabyte, a description that is one word. Qt lays out a run of characters
// with nowhere to break in time that grows with the square of the run, and a
// paragraph as a whole; these helpers bound both, and leave every ordinary
// text as it is.

#include "core/markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace zelvane::MarkdownLongText {

// The longest run without a break opportunity that is kept as it is.
inline constexpr qsizetype longestRun = 200;

// An invisible break opportunity.
inline constexpr char16_t zeroWidthSpace = u'\u200B';

// Where a line may break: white space, a hyphen, a zero-width space.
bool endsRun(QChar c);

// Past its first break, a long run breaks this often: pieces far shorter
// than a line fill each line, where pieces of `longestRun` left every other
// line half empty.
inline constexpr qsizetype longRunStep = 20;

// Counts a run without break opportunities as text is written, and tells
// where a zero-width space must go so that no run is longer than `limit`,
// and, once a run has gone past it, no piece of it longer than
// `longRunStep`.
class RunCounter {
public:
    explicit RunCounter(qsizetype limit = longestRun) : m_limit(limit) {}
    // Whether a break opportunity must go before `c` (never inside a
    // surrogate pair).
    bool breakBefore(QChar c)
    {
        if (endsRun(c)) {
            m_run = 0;
            m_long = false;
            return false;
        }
        if (++m_run > (m_long ? qMin(m_limit, longRunStep) : m_limit) && !c.isLowSurrogate()) {
            m_run = 1;
            m_long = true;
            return true;
        }
        return false;
    }

private:
    qsizetype m_limit;
    qsizetype m_run = 0;
    bool m_long = false;
};

// The text with a zero-width space in every run longer than `limit`
// characters without a break opportunity; the text itself when it has none.
QString withBreaks(const QString& text, qsizetype limit = longestRun);

// The text cut to at most `limit` visible characters, "…" at its end when
// it was cut (never inside a surrogate pair). Format characters (direction
// overrides, joiners, zero-width spaces) draw nothing: they do not count,
// and past `limit` of them the rest are dropped, so a text that begins
// with thousands of them still shows what follows them.
QString shortened(const QString& text, qsizetype limit);

// The blocks with every heading, paragraph, item and code text longer than
// `limit` characters cut into pieces of at most that many, each a block of
// the same kind, broken at a line end or a space near the end of a piece
// where there is one; a table's rows in tables of about that many
// characters; table cells, image descriptions and section summaries cut
// short at it. Blocks inside quotes, callouts and sections are cut too.
// Blocks within the limit stay as they are.
QList<MarkdownBlock> inPieces(const QList<MarkdownBlock>& blocks, qsizetype limit);

// The size of a block's texts in characters, the blocks inside it included:
// a measure of the work of showing it.
qsizetype sizeOf(const MarkdownBlock& block);

} // namespace zelvane::MarkdownLongText
