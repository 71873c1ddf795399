#include "core/markdown/MarkdownParser.h"

#include "core/markdown/MarkdownParserRules.h"

namespace zelvane {

using namespace MarkdownParserRules;

namespace {

QString joined(const QList<QStringView>& lines)
{
    if (lines.isEmpty())
        return QString();
    qsizetype size = lines.size() - 1;
    for (const QStringView line : lines)
        size += line.size();
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text.append(u'\n');
        text.append(lines[i]);
    }
    return text;
}

// A paragraph's lines waiting for the line that ends it.
class PendingParagraph {
public:
    explicit PendingParagraph(QList<MarkdownBlock>& out) : m_out(out) {}
    void add(QStringView line) { m_lines.append(line); }
    void flush()
    {
        if (m_lines.isEmpty())
            return;
        m_out.append(MarkdownBlock::paragraph(joined(m_lines)));
        m_lines.clear();
    }

private:
    QList<MarkdownBlock>& m_out;
    QList<QStringView> m_lines;
};

qsizetype itemIndent(const Item& item)
{
    return item.leading / 2;
}

QStringView takeFirst(std::span<const QStringView>& lines)
{
    const QStringView line = lines.front();
    lines = lines.subspan(1);
    return line;
}

} // namespace

QList<MarkdownBlock> MarkdownParser::parse(const QString& text)
{
    // Lines end at each LF, and a CR right before a LF goes with it (as if
    // every CR LF pair were a LF). Any other CR stays in its line.
    const QStringView view(text);
    QList<QStringView> all;
    qsizetype start = 0;
    for (qsizetype end; (end = indexOf(view, u'\n', start)) >= 0; start = end + 1) {
        const qsizetype stop = end > start && view[end - 1] == u'\r' ? end - 1 : end;
        all.append(view.sliced(start, stop - start));
    }
    all.append(view.sliced(start));
    Lines lines(all.constData(), all.size());
    return blocks(lines, 0);
}

QList<MarkdownBlock> MarkdownParser::blocks(Lines& lines, int nesting)
{
    if (nesting >= maxNesting)
        return plainParagraphs(lines);

    QList<MarkdownBlock> out;
    PendingParagraph paragraph(out);
    auto flush = [&paragraph] { paragraph.flush(); };

    while (!lines.empty()) {
        const QStringView raw = takeFirst(lines);
        const QStringView line = trimmed(raw);
        if (line.isEmpty()) {
            flush();
            continue;
        }
        const char16_t first = line.front().unicode();

        // Fenced code: closed only by the same kind of fence, or by the end.
        if ((first == u'`' || first == u'~') &&
            (startsWithCharacters(line, u"```") || startsWithCharacters(line, u"~~~"))) {
            flush();
            const QStringView fence = line.first(3);
            QList<QStringView> code;
            while (!lines.empty()) {
                const QStringView next = takeFirst(lines);
                if (startsWithCharacters(trimmed(next), fence))
                    break;
                code.append(next);
            }
            out.append(MarkdownBlock::code(joined(code)));
            continue;
        }

        // Details section: everything up to the matching closing tag. Nested
        // tags stay in the body, which is parsed again; a summary line at any
        // depth sets this section's summary, the last one winning.
        if (first == u'<' && startsWithCharactersIgnoringCase(line, u"<details")) {
            flush();
            QString summaryText = QStringLiteral("Details");
            int depth = 1;
            QList<QStringView> body;
            while (!lines.empty()) {
                const QStringView next = takeFirst(lines);
                const QStringView tag = trimmed(next);
                if (startsWithCharactersIgnoringCase(tag, u"<details"))
                    ++depth;
                if (startsWithCharactersIgnoringCase(tag, u"</details") && --depth == 0)
                    break;
                if (const auto text = summary(next))
                    summaryText = text->toString();
                else
                    body.append(next);
            }
            Lines inner(body.constData(), body.size());
            out.append(MarkdownBlock::details(summaryText, blocks(inner, nesting + 1)));
            continue;
        }

        if (first == u'#') {
            if (const auto match = heading(line)) {
                flush();
                out.append(MarkdownBlock::heading(match->level, match->text.toString()));
                continue;
            }
        }

        if ((first == u'-' || first == u'*' || first == u'_') && isRule(line)) {
            flush();
            out.append(MarkdownBlock::rule());
            continue;
        }

        // Quote or callout: the run of lines starting with ">", each without
        // its mark. Inner marks stay, so "> > text" nests.
        if (first == u'>' && startsWithCharacters(line, u">")) {
            flush();
            QList<QStringView> quoted{trimmed(line.sliced(1))};
            while (!lines.empty()) {
                const QStringView next = trimmed(lines.front());
                if (!startsWithCharacters(next, u">"))
                    break;
                lines = lines.subspan(1);
                quoted.append(trimmed(next.sliced(1)));
            }
            Lines inner(quoted.constData(), quoted.size());
            if (const auto kind = calloutKind(quoted.front())) {
                inner = inner.subspan(1);
                out.append(MarkdownBlock::callout(kind->toString().toLower(), blocks(inner, nesting + 1)));
            } else {
                out.append(MarkdownBlock::quote(blocks(inner, nesting + 1)));
            }
            continue;
        }

        // Items read the raw line: their indentation counts.
        if (const auto match = taskItem(raw)) {
            flush();
            out.append(MarkdownBlock::task(itemIndent(*match), match->done, match->text.toString()));
            continue;
        }
        if (const auto match = bulletItem(raw)) {
            flush();
            static const QString bulletMarker = QStringLiteral("•");
            out.append(MarkdownBlock::bullet(itemIndent(*match), bulletMarker, match->text.toString()));
            continue;
        }
        if (const auto match = orderedItem(raw)) {
            flush();
            out.append(MarkdownBlock::bullet(itemIndent(*match), match->number.toString() + u'.',
                                             match->text.toString()));
            continue;
        }

        if (first == u'!') {
            if (const auto match = imageLine(line)) {
                flush();
                out.append(MarkdownBlock::image(match->alt.toString(), match->url.toString()));
                continue;
            }
        }

        // Table: a line with a pipe over a separator row, then every
        // following line with a pipe.
        if (!lines.empty() && indexOf(line, u'|') >= 0 && isTableSeparator(lines.front())) {
            flush();
            lines = lines.subspan(1);
            QList<QStringList> rows;
            while (!lines.empty() && indexOf(lines.front(), u'|') >= 0)
                rows.append(cells(takeFirst(lines)));
            out.append(MarkdownBlock::table(cells(line), std::move(rows)));
            continue;
        }

        paragraph.add(line);
    }
    flush();
    return out;
}

// Lines too deeply nested to read further: blank lines part paragraphs, and
// every other line is paragraph text as it stands.
QList<MarkdownBlock> MarkdownParser::plainParagraphs(Lines& lines)
{
    QList<MarkdownBlock> out;
    PendingParagraph paragraph(out);
    while (!lines.empty()) {
        const QStringView line = trimmed(takeFirst(lines));
        if (line.isEmpty())
            paragraph.flush();
        else
            paragraph.add(line);
    }
    paragraph.flush();
    return out;
}

// A table line's cells: one outer pipe goes from each end, and each cell is
// trimmed. A pipe cannot be escaped.
QStringList MarkdownParser::cells(QStringView line)
{
    QStringView text = trimmed(line);
    if (startsWithCharacters(text, u"|"))
        text = text.sliced(1);
    if (text.endsWith(u'|'))
        text.chop(1);
    QStringList cells;
    cells.reserve(std::count(text.begin(), text.end(), u'|') + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype pipe = indexOf(text, u'|', start);
        cells.append(trimmed(text.sliced(start, (pipe < 0 ? text.size() : pipe) - start)).toString());
        if (pipe < 0)
            return cells;
        start = pipe + 1;
    }
}

} // namespace zelvane
