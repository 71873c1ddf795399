/*
 * Turns the reader's parsed items into HTML. The reader hands over the index of the first item,
 * and the items form linked lists: an item without a node is a piece of source text or code, and
 * one with a node leads to a child list that is written by recursion between the node's tags.
 * Source text reaches the output through writeEscaped, which escapes it and adds break points,
 * while writeText first picks out mentions. Pieces hold positions in m_source, so the reader must
 * have been given the same text as the writer.
 */
#include "core/markdown/MarkdownInlineHtmlWriter.h"

#include "core/markdown/MarkdownLongText.h"

namespace zelvane {

void MarkdownInlineHtmlWriter::write(MarkdownInlineReader& reader)
{
    const int first = reader.read();
    // Set only for the length of the walk: the recursive functions look up items and nodes through
    // it, so they must not run outside this call.
    m_reader = &reader;
    write(first, false);
    m_reader = nullptr;
}

void MarkdownInlineHtmlWriter::write(int first, bool strong)
{
    for (int index = first; index >= 0;) {
        const Item& item = m_reader->item(index);
        // Advanced before the item is written, because the branch for plain pieces leaves through
        // continue. A negative index ends the list.
        index = item.next;
        if (item.node < 0) {
            if (item.kind == Node::Kind::code) {
                m_html += m_codeOpen;
                writeCode(item);
                m_html += QLatin1String("</code>");
            } else {
                writeText(item, strong);
            }
            continue;
        }
        const Node& node = m_reader->node(item.node);
        switch (node.kind) {
        case Node::Kind::text:
        case Node::Kind::code:
            break; // text and code are never nodes
        case Node::Kind::emphasis:
            m_html += QLatin1String("<i>");
            write(node.children, strong);
            m_html += QLatin1String("</i>");
            break;
        case Node::Kind::strong:
            m_html += QLatin1String("<b>");
            // Passing true keeps writeText from adding a second bold tag around a mention that is
            // already inside strong text.
            write(node.children, true);
            m_html += QLatin1String("</b>");
            break;
        case Node::Kind::strike:
            m_html += QLatin1String("<s>");
            write(node.children, strong);
            m_html += QLatin1String("</s>");
            break;
        case Node::Kind::link:
            // The address goes in as it stands, not through writeEscaped, so it has to arrive
            // ready for a quoted attribute. Without one, only the link's text is written.
            if (!node.href.isEmpty()) {
                m_html += QLatin1String("<a href=\"") + node.href + QLatin1String("\">");
                write(node.children, strong);
                m_html += QLatin1String("</a>");
            } else {
                write(node.children, strong);
            }
            break;
        case Node::Kind::image:
            // An image leaves just its alt text: writePlain descends through nested nodes and
            // drops their tags, though mentions in it can still turn bold.
            writePlain(node.children, strong);
            break;
        }
    }
}

void MarkdownInlineHtmlWriter::writePlain(int first, bool strong)
{
    for (int index = first; index >= 0;) {
        const Item& item = m_reader->item(index);
        index = item.next;
        if (item.node >= 0)
            writePlain(m_reader->node(item.node).children, strong);
        else if (item.kind == Node::Kind::code)
            writeCode(item);
        else
            writeText(item, strong);
    }
}

void MarkdownInlineHtmlWriter::writeEscaped(QStringView text)
{
    // Runs without a character to escape go in whole. A run of characters
    // with nowhere to break gets a place to, now and then: the text breaks
    // inside words anyway, and laying such a run out costs the square of
    // its length.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Asked for each character in turn. On a break the pending run goes out first and the new
        // run starts at this same character, which then still passes through the switch below and
        // is escaped if need be.
        if (m_runs.breakBefore(text[i])) {
            m_html += text.sliced(run, i - run);
            m_html += QChar(MarkdownLongText::zeroWidthSpace);
            run = i;
        }
        QLatin1String escape;
        switch (text[i].unicode()) {
        case u'<':
            escape = QLatin1String("&lt;");
            break;
        case u'>':
            escape = QLatin1String("&gt;");
            break;
        case u'&':
            escape = QLatin1String("&amp;");
            break;
        case u'"':
            escape = QLatin1String("&quot;");
            break;
        case u'\n':
            escape = QLatin1String("<br/>");
            break;
        default:
            continue;
        }
        // In "a<b" the "<" at index 1 sends out "a" and the escape, run becomes 2, and the last
        // append after the loop adds "b".
        m_html += text.sliced(run, i - run);
        m_html += escape;
        run = i + 1;
    }
    m_html += text.sliced(run);
}

void MarkdownInlineHtmlWriter::writeCode(const Item& code)
{
    // Line breaks in a code span are spaces, and one space goes from each
    // end when both have one and the span is not all spaces.
    QString text = QStringView(m_source).sliced(code.start, code.length).toString();
    // Done before the ends are tested, so a line break there counts as a space: "\na\n" becomes "
    // a " and then "a". Two spaces on each side leave one on each.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.size() >= 2 && text.startsWith(QLatin1Char(' ')) && text.endsWith(QLatin1Char(' ')) &&
        !text.trimmed().isEmpty())
        text = text.mid(1, text.size() - 2);
    writeEscaped(text);
}

bool MarkdownInlineHtmlWriter::isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' ||
           QChar::category(c) == QChar::Punctuation_Connector;
}

char32_t MarkdownInlineHtmlWriter::characterBefore(qsizetype at) const
{
    // The start of the text reads as a space, so a mention can open it.
    if (at <= 0)
        return U' ';
    const QChar last = m_source.at(at - 1);
    // A character outside the basic plane takes two code units. The low half alone would not count
    // as a letter, so the pair is joined before it is classified.
    if (last.isLowSurrogate() && at >= 2 && m_source.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(m_source.at(at - 2), last);
    return last.unicode();
}

bool MarkdownInlineHtmlWriter::isEscaped(qsizetype at) const
{
    // An odd run of backslashes before it: the last one escapes it. Only
    // the handle's start is looked at, so a run is walked once per "@".
    qsizetype backslashes = 0;
    // One backslash before the "@" gives an odd count and keeps it plain. Two give an even count:
    // they are an escaped backslash, and the mention stands.
    while (at - backslashes > 0 && m_source.at(at - backslashes - 1) == QLatin1Char('\\'))
        ++backslashes;
    return backslashes % 2 == 1;
}

void MarkdownInlineHtmlWriter::writeText(const Item& piece, bool strong)
{
    const QStringView text = QStringView(m_source).sliced(piece.start, piece.length);
    if (strong || !text.contains(QLatin1Char('@'))) {
        writeEscaped(text);
        return;
    }
    // Handles are ASCII letters, digits and, after the first character, hyphens. Any other
    // character ends the handle.
    auto isHandleStart = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    qsizetype written = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('@') || !isHandleStart(text.at(i + 1)))
            continue;
        // Looked up in the whole source, not in this piece, since the piece may begin right after
        // other markup. In "`x`@bob" the character before is the closing backtick, so no mention
        // is made.
        const char32_t before = characterBefore(piece.start + i);
        if (isWordCharacter(before) || before == U'`' || isEscaped(piece.start + i))
            continue;
        // The "@" and the first handle character are already checked. In "Hi @ann-lee!" i is 3,
        // the scan starts at 5 and stops at 11, on the "!".
        qsizetype end = i + 2;
        while (end < text.size() && (isHandleStart(text.at(end)) || text.at(end) == QLatin1Char('-')))
            ++end;
        writeEscaped(text.mid(written, i - written));
        m_html += QLatin1String("<b>");
        writeEscaped(text.mid(i, end - i));
        m_html += QLatin1String("</b>");
        written = end;
        // The loop's own increment then lands on end, the first character after the handle, which
        // may be another "@".
        i = end - 1;
    }
    writeEscaped(text.mid(written));
}

} // namespace zelvane
