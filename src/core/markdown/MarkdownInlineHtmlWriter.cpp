#include "core/markdown/MarkdownInlineHtmlWriter.h"

namespace zelvane {

void MarkdownInlineHtmlWriter::write(const std::vector<Node>& nodes, bool strong)
{
    for (const Node& node : nodes) {
        switch (node.kind) {
        case Node::Kind::text:
            writeText(node, strong);
            break;
        case Node::Kind::code:
            m_html += m_codeOpen + escaped(node.text) + QLatin1String("</code>");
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
            m_html += escaped(node.text);
        else
            writePlain(node.children, strong);
    }
}

QString MarkdownInlineHtmlWriter::escaped(QStringView text)
{
    QString html = text.toString().toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return html;
}

bool MarkdownInlineHtmlWriter::isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' ||
           QChar::category(c) == QChar::Punctuation_Connector;
}

char32_t MarkdownInlineHtmlWriter::characterBefore(qsizetype at, const QString& text, qsizetype offset) const
{
    const QString& in = at > 0 ? text : m_source;
    qsizetype index = at > 0 ? at : offset;
    if (index <= 0)
        return U' ';
    const QChar last = in.at(index - 1);
    if (last.isLowSurrogate() && index >= 2 && in.at(index - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(in.at(index - 2), last);
    return last.unicode();
}

void MarkdownInlineHtmlWriter::writeText(const Node& node, bool strong)
{
    const QString& text = node.text;
    if (strong || !text.contains(QLatin1Char('@'))) {
        m_html += escaped(text);
        return;
    }
    auto isHandleStart = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    qsizetype written = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('@') || !isHandleStart(text.at(i + 1)))
            continue;
        const char32_t before = characterBefore(i, text, node.start);
        if (isWordCharacter(before) || before == U'`')
            continue;
        qsizetype end = i + 2;
        while (end < text.size() && (isHandleStart(text.at(end)) || text.at(end) == QLatin1Char('-')))
            ++end;
        m_html += escaped(QStringView(text).mid(written, i - written));
        m_html += QLatin1String("<b>") + escaped(QStringView(text).mid(i, end - i)) + QLatin1String("</b>");
        written = end;
        i = end - 1;
    }
    m_html += escaped(QStringView(text).mid(written));
}

} // namespace zelvane
