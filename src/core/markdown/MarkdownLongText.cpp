/*
 * Fits long Markdown content to a length limit counted in UTF-16 units, by putting zero width
 * spaces into long runs, by cutting with an ellipsis, or by dividing blocks into several. Dividing
 * walks the block tree recursively: containers are rebuilt around their divided children,
 * summaries, image descriptions and table cells are cut, and other text is parted at line ends or
 * spaces where it can be. No state outlives a call, and the input is left unchanged.
 */
#include "core/markdown/MarkdownLongText.h"

namespace zelvane::MarkdownLongText {

// Judges a single UTF-16 unit, so half of a surrogate pair never ends a run, even when the pair is
// an ideograph.
bool endsRun(QChar c)
{
    const char16_t u = c.unicode();
    // Ideographs break between any two of them already.
    return c.isSpace() || u == u'-' || u == zeroWidthSpace || (u >= 0x2E80 && u <= 0x9FFF) ||
           (u >= 0xF900 && u <= 0xFAFF);
}

QString withBreaks(const QString& text, qsizetype limit)
{
    RunCounter counter(limit);
    QString out;
    // Everything before `copied` is already in `out`, so text is appended in whole stretches
    // between breaks.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!counter.breakBefore(text.at(i)))
            continue;
        // True only at the first break, so text without breaks costs no allocation. The estimate
        // divides by `limit`, which must not be zero.
        if (out.isEmpty())
            out.reserve(text.size() + text.size() / limit + 1);
        out.append(QStringView(text).sliced(copied, i - copied));
        out.append(QChar(zeroWidthSpace));
        copied = i;
    }
    if (copied == 0)
        return text;
    out.append(QStringView(text).sliced(copied));
    return out;
}

// Visible and invisible characters have separate budgets of `limit` units, so the result holds at
// most 2 * limit + 1. With a limit of 4, "abcdef" becomes "abcd…".
QString shortened(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    QString out;
    out.reserve(qMin(text.size(), 2 * limit + 1));
    qsizetype visible = 0;
    qsizetype invisible = 0;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        // Format characters take no visible room, yet a long row of them must not grow the result:
        // past their budget they are dropped without an ellipsis, and reading goes on.
        if (QChar::category(c) == QChar::Other_Format) {
            if (invisible + width <= limit) {
                invisible += width;
                out.append(QStringView(text).sliced(i, width));
            }
        } else {
            // A surrogate pair counts as two and is kept or left out whole: with a limit of 3, a
            // pair after "ab" does not fit and the result is "ab…".
            if (visible + width > limit)
                return out + QChar(u'…');
            visible += width;
            out.append(QStringView(text).sliced(i, width));
        }
        i += width;
    }
    return out;
}

namespace {

// Where the piece of `text` that starts at `start` ends: at most `limit`
// characters on, after the last line end or else the last space in its
// second half, or else at the limit.
qsizetype pieceEnd(const QString& text, qsizetype start, qsizetype limit)
{
    qsizetype end = start + limit;
    if (end >= text.size())
        return text.size();
    const QStringView piece = QStringView(text).sliced(start, limit);
    for (const QChar wanted : {QChar(u'\n'), QChar(u' ')}) {
        const qsizetype at = piece.lastIndexOf(wanted);
        // A line end wins over a later space: with a limit of 10, a line end at 6 and a space at
        // 9, the piece is 7 long. Breaks in the first half are passed over, as they would leave
        // short pieces.
        if (at >= limit / 2)
            return start + at + 1;
    }
    // The cut would split a surrogate pair, so the whole pair goes to the next piece.
    if (text.at(end).isLowSurrogate())
        --end;
    return end;
}

QStringList piecesOf(const QString& text, qsizetype limit)
{
    QStringList pieces;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = pieceEnd(text, start, limit);
        QString piece = text.mid(start, end - start);
        // A line end between two pieces is where they part.
        if (piece.endsWith(u'\n'))
            piece.chop(1);
        pieces.append(piece);
        // `end` still counts the line end chopped above, so the next piece does not begin with it.
        start = end;
    }
    return pieces;
}

} // namespace

QList<MarkdownBlock> inPieces(const QList<MarkdownBlock>& blocks, qsizetype limit)
{
    QList<MarkdownBlock> out;
    out.reserve(blocks.size());
    for (const MarkdownBlock& block : blocks) {
        using Type = MarkdownBlock::Type;
        switch (block.type()) {
        case Type::quote:
            out.append(MarkdownBlock::quote(inPieces(block.blocks(), limit)));
            continue;
        case Type::callout:
            out.append(MarkdownBlock::callout(block.kind(), inPieces(block.blocks(), limit)));
            continue;
        case Type::details:
            out.append(
                MarkdownBlock::details(shortened(block.summary(), limit), inPieces(block.blocks(), limit)));
            continue;
        case Type::image:
            out.append(MarkdownBlock::image(shortened(block.alt(), limit), block.url()));
            continue;
        case Type::table: {
            // Rows go to tables of their own, each about a piece long;
            // the header shows over the first. A cell is cut to a piece.
            const auto cut = [limit](QStringList cells) {
                for (QString& cell : cells)
                    cell = shortened(cell, limit);
                return cells;
            };
            QStringList header = cut(block.header());
            QList<QStringList> rows;
            qsizetype size = 0;
            for (const QStringList& row : block.rows()) {
                QStringList cells = cut(row);
                qsizetype rowSize = 0;
                for (const QString& cell : cells)
                    rowSize += cell.size();
                // Without the check for rows, an oversized first row would send out an empty table
                // that takes the header. With a limit of 100, rows of 60, 30 and 20 become tables
                // of 90 and 20.
                if (!rows.isEmpty() && size + rowSize > limit) {
                    // The exchange empties both lists, so later tables get no header and start
                    // without rows.
                    out.append(MarkdownBlock::table(std::exchange(header, {}), std::exchange(rows, {})));
                    size = 0;
                }
                rows.append(std::move(cells));
                size += rowSize;
            }
            // Reached with the remaining rows, or with none when the table is only a header.
            out.append(MarkdownBlock::table(std::move(header), std::move(rows)));
            continue;
        }
        default:
            break;
        }
        // Blocks that fit, including those without text, pass through with all their properties.
        if (block.text().size() <= limit) {
            out.append(block);
            continue;
        }
        const QStringList pieces = piecesOf(block.text(), limit);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString& piece = pieces.at(i);
            switch (block.type()) {
            case Type::heading:
                out.append(MarkdownBlock::heading(block.level(), piece));
                break;
            case Type::bullet:
            case Type::task:
                // The item's mark goes with its first piece; the rest hang
                // under it as paragraphs would.
                if (i == 0 && block.type() == Type::task)
                    out.append(MarkdownBlock::task(block.indent(), block.done(), piece));
                else
                    out.append(
                        MarkdownBlock::bullet(block.indent(), i == 0 ? block.marker() : QString(), piece));
                break;
            case Type::code:
                out.append(MarkdownBlock::code(piece));
                break;
            default:
                out.append(MarkdownBlock::paragraph(piece));
                break;
            }
        }
    }
    return out;
}

// Counts nested blocks too, but not addresses or list markers.
qsizetype sizeOf(const MarkdownBlock& block)
{
    qsizetype size = block.text().size() + block.summary().size() + block.alt().size();
    for (const QString& cell : block.header())
        size += cell.size();
    for (const QStringList& row : block.rows())
        for (const QString& cell : row)
            size += cell.size();
    for (const MarkdownBlock& inner : block.blocks())
        size += sizeOf(inner);
    return size;
}

} // namespace zelvane::MarkdownLongText
