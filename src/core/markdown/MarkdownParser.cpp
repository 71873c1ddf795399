#include "core/markdown/MarkdownParser.h"

#include "core/markdown/MarkdownParserRules.h"
#include "core/platform/Tr.h"

#include <QVarLengthArray>
#include <array>

namespace zelvane {

using namespace MarkdownParserRules;

namespace {

// Lines gathered for one block. Most blocks have a few, kept on the stack:
// a long text has thousands of blocks, and their allocations were a good
// part of parsing it.
using ParserLineList = QVarLengthArray<QStringView, 16>;

// The text being parsed, while it is.
thread_local const QString* parserSource = nullptr;
// The work done on it so far, in characters of lines visited.
thread_local qint64 parserSteps = 0;

// A line looked at once more.
QStringView visit(QStringView line)
{
    parserSteps += line.size() + 1;
    return line;
}

// The characters of `part`. When they lie in the text being parsed, the
// string shares that text's storage instead of copying them: most block
// texts are a part of it as it stands, and a long text has thousands of
// them. (Shared storage is released with the last string that uses it.)
QString parserTextOf(QStringView part)
{
    if (parserSource && !part.isEmpty()) {
        const QString::DataPointer& whole = parserSource->data_ptr();
        const char16_t* begin = whole.ptr;
        const auto* first = reinterpret_cast<const char16_t*>(part.utf16());
        if (whole.isMutable() && first >= begin && first + part.size() <= begin + whole.size) {
            QString::DataPointer shared(whole);
            shared.ptr = const_cast<char16_t*>(first);
            shared.size = part.size();
            return QString(std::move(shared));
        }
    }
    return part.toString();
}

QString joined(const ParserLineList& lines)
{
    if (lines.isEmpty())
        return QString();
    // Lines that follow each other in the text, a line feed apart, are that
    // part of the text.
    bool adjacent = true;
    for (qsizetype i = 1; adjacent && i < lines.size(); ++i) {
        const QStringView before = lines[i - 1];
        adjacent =
            before.utf16() + before.size() + 1 == lines[i].utf16() && before.data()[before.size()] == u'\n';
    }
    if (adjacent) {
        const QStringView first = lines.front();
        const QStringView last = lines.back();
        return parserTextOf(QStringView(first.utf16(), last.utf16() + last.size()));
    }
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
    ParserLineList m_lines;
};

// An ordered item's marker ("3."): the common ones are made once and shared.
QString orderedMarker(QStringView number)
{
    static const std::array<QString, 100> common = [] {
        std::array<QString, 100> markers;
        for (int i = 0; i < 100; ++i)
            markers[size_t(i)] = QString::number(i) + u'.';
        return markers;
    }();
    if (number.size() <= 2 &&
        std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        const int value = number.size() == 1 ? number[0].unicode() - u'0'
                                             : (number[0].unicode() - u'0') * 10 + number[1].unicode() - u'0';
        if (number.size() == 1 || number[0] != u'0')
            return common[size_t(value)];
    }
    return number.toString() + u'.';
}

// A callout's kind in lower case, shared.
QString calloutKindName(QStringView kind)
{
    static const std::array<QString, 5> kinds = {QStringLiteral("note"), QStringLiteral("tip"),
                                                 QStringLiteral("important"), QStringLiteral("warning"),
                                                 QStringLiteral("caution")};
    const bool ascii = std::all_of(kind.begin(), kind.end(), [](QChar c) { return c.unicode() < 0x80; });
    for (const QString& name : kinds)
        if (ascii && kind.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    return kind.toString().toLower();
}

qsizetype itemIndent(const Item& item)
{
    return item.leading / 2;
}

QStringView takeFirst(std::span<const QStringView>& lines)
{
    const QStringView line = visit(lines.front());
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
    // Room for lines of forty characters; longer lines are the usual case.
    all.reserve(view.size() / 40 + 1);
    qsizetype start = 0;
    for (qsizetype end; (end = view.indexOf(u'\n', start)) >= 0; start = end + 1) {
        const qsizetype stop = end > start && view[end - 1] == u'\r' ? end - 1 : end;
        all.append(view.sliced(start, stop - start));
    }
    all.append(view.sliced(start));
    Lines lines(all.constData(), all.size());
    const QString* outer = std::exchange(parserSource, &text);
    parserSteps += view.size();
    QList<MarkdownBlock> parsed = blocks(lines, 0);
    parserSource = outer;
    return parsed;
}

qint64 MarkdownParser::parsingSteps(const QString& text)
{
    const qint64 before = std::exchange(parserSteps, 0);
    parse(text);
    return std::exchange(parserSteps, before);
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

        // Fenced code: closed only by a fence of the same kind at least as
        // long as the opening one, or by the end. (A longer fence is how an
        // example that itself holds a fence is written.)
        if ((first == u'`' || first == u'~') &&
            (startsWithCharacters(line, u"```") || startsWithCharacters(line, u"~~~"))) {
            flush();
            const QStringView fence = line.first(fenceLength(line));
            ParserLineList code;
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
            QString summaryText = Tr::tr("Details");
            int depth = 1;
            ParserLineList body;
            while (!lines.empty()) {
                const QStringView next = takeFirst(lines);
                const QStringView tag = trimmed(next);
                if (startsWithCharactersIgnoringCase(tag, u"<details"))
                    ++depth;
                if (startsWithCharactersIgnoringCase(tag, u"</details") && --depth == 0)
                    break;
                if (const auto text = summary(next))
                    summaryText = parserTextOf(*text);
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
                out.append(MarkdownBlock::heading(match->level, parserTextOf(match->text)));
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
            ParserLineList quoted{trimmed(line.sliced(1))};
            while (!lines.empty()) {
                const QStringView next = trimmed(visit(lines.front()));
                if (!startsWithCharacters(next, u">"))
                    break;
                lines = lines.subspan(1);
                quoted.append(trimmed(next.sliced(1)));
            }
            Lines inner(quoted.constData(), quoted.size());
            if (const auto kind = calloutKind(quoted.front())) {
                inner = inner.subspan(1);
                out.append(MarkdownBlock::callout(calloutKindName(*kind), blocks(inner, nesting + 1)));
            } else {
                out.append(MarkdownBlock::quote(blocks(inner, nesting + 1)));
            }
            continue;
        }

        // Items read the raw line: their indentation counts.
        if (const auto match = taskItem(raw)) {
            flush();
            out.append(MarkdownBlock::task(itemIndent(*match), match->done, parserTextOf(match->text)));
            continue;
        }
        if (const auto match = bulletItem(raw)) {
            flush();
            static const QString bulletMarker = QStringLiteral("•");
            out.append(MarkdownBlock::bullet(itemIndent(*match), bulletMarker, parserTextOf(match->text)));
            continue;
        }
        if (const auto match = orderedItem(raw)) {
            flush();
            out.append(MarkdownBlock::bullet(itemIndent(*match), orderedMarker(match->number),
                                             parserTextOf(match->text)));
            continue;
        }

        if (first == u'!') {
            if (const auto match = imageLine(line)) {
                flush();
                out.append(MarkdownBlock::image(parserTextOf(match->alt), parserTextOf(match->url)));
                continue;
            }
        }

        // Table: a line with a pipe over a separator row, then every
        // following line with a pipe.
        if (!lines.empty() && indexOf(line, u'|') >= 0 && isTableSeparator(visit(lines.front()))) {
            flush();
            lines = lines.subspan(1);
            QList<QStringList> rows;
            while (!lines.empty() && indexOf(visit(lines.front()), u'|') >= 0)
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
        cells.append(parserTextOf(trimmed(text.sliced(start, (pipe < 0 ? text.size() : pipe) - start))));
        if (pipe < 0)
            return cells;
        start = pipe + 1;
    }
}

} // namespace zelvane
