#include "core/markdown/MarkdownInlineHtmlWriter.h"

#include "core/markdown/MarkdownLongText.h"

namespace zelvane {

void MarkdownInlineHtmlWriter::write(const std::vector<Node>& nodes, bool strong)
{
    for (const Node& node : nodes) {
        switch (node.kind) {
        case Node::Kind::text:
            writeText(node, strong);
            break;
        case Node::Kind::code:
            m_html += m_codeOpen;
            writeCode(node);
            m_html += QLatin1String("</code>");
            break;
        case Node::Kind::emphasis:
            m_html += QLatin1String("<i>");
            write(node.children, strong);
            m_html += QLatin1String("</i>");
            break;
        case Node::Kind::strong:
            m_html += QLatin1String("<b>");
            write(node.children, true);
            m_html += QLatin1String("</b>");
            break;
        case Node::Kind::strike:
            m_html += QLatin1String("<s>");
            write(node.children, strong);
            m_html += QLatin1String("</s>");
            break;
        case Node::Kind::link:
            if (node.href) {
                m_html += QLatin1String("<a href=\"") +
                          QString::fromUtf8(node.href->toEncoded()).toHtmlEscaped() + QLatin1String("\">");
                write(node.children, strong);
                m_html += QLatin1String("</a>");
            } else {
                write(node.children, strong);
            }
            break;
        case Node::Kind::image:
            writePlain(node.children, strong);
            break;
        }
    }
}

void MarkdownInlineHtmlWriter::writePlain(const std::vector<Node>& nodes, bool strong)
{
    for (const Node& node : nodes) {
        if (node.kind == Node::Kind::text)
            writeText(node, strong);
        else if (node.kind == Node::Kind::code)
            writeCode(node);
        else
            writePlain(node.children, strong);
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
        m_html += text.sliced(run, i - run);
        m_html += escape;
        run = i + 1;
    }
    m_html += text.sliced(run);
}

void MarkdownInlineHtmlWriter::writeCode(const Node& node)
{
    // Line breaks in a code span are spaces, and one space goes from each
    // end when both have one and the span is not all spaces.
    QString code = QStringView(m_source).sliced(node.start, node.length).toString();
    code.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (code.size() >= 2 && code.startsWith(QLatin1Char(' ')) && code.endsWith(QLatin1Char(' ')) &&
        !code.trimmed().isEmpty())
        code = code.mid(1, code.size() - 2);
    writeEscaped(code);
}

bool MarkdownInlineHtmlWriter::isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' ||
           QChar::category(c) == QChar::Punctuation_Connector;
}

char32_t MarkdownInlineHtmlWriter::characterBefore(qsizetype at) const
{
    if (at <= 0)
        return U' ';
    const QChar last = m_source.at(at - 1);
    if (last.isLowSurrogate() && at >= 2 && m_source.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(m_source.at(at - 2), last);
    return last.unicode();
}

bool MarkdownInlineHtmlWriter::isEscaped(qsizetype at) const
{
    // An odd run of backslashes before it: the last one escapes it. Only
    // the handle's start is looked at, so a run is walked once per "@".
    qsizetype backslashes = 0;
    while (at - backslashes > 0 && m_source.at(at - backslashes - 1) == QLatin1Char('\\'))
        ++backslashes;
    return backslashes % 2 == 1;
}

void MarkdownInlineHtmlWriter::writeText(const Node& node, bool strong)
{
    const QStringView text = QStringView(m_source).sliced(node.start, node.length);
    if (strong || !text.contains(QLatin1Char('@'))) {
        writeEscaped(text);
        return;
    }
    auto isHandleStart = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    qsizetype written = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('@') || !isHandleStart(text.at(i + 1)))
            continue;
        const char32_t before = characterBefore(node.start + i);
        if (isWordCharacter(before) || before == U'`' || isEscaped(node.start + i))
            continue;
        qsizetype end = i + 2;
        while (end < text.size() && (isHandleStart(text.at(end)) || text.at(end) == QLatin1Char('-')))
            ++end;
        writeEscaped(text.mid(written, i - written));
        m_html += QLatin1String("<b>");
        writeEscaped(text.mid(i, end - i));
        m_html += QLatin1String("</b>");
        written = end;
        i = end - 1;
    }
    writeEscaped(text.mid(written));
}

} // namespace zelvane
