#include "core/markdown/MarkdownSnippets.h"

#include <QUrl>

namespace zelvane {

namespace MarkdownSnippets {

const QList<MarkdownFormatTool>& formatTools()
{
    using A = MarkdownFormatTool::Action;
    static const QList<MarkdownFormatTool> tools{
        {QStringLiteral("bold"), QStringLiteral("Bold"), QLatin1Char('B'), A::wrap, QStringLiteral("**")},
        {QStringLiteral("italic"), QStringLiteral("Italic"), QLatin1Char('I'), A::wrap, QStringLiteral("_")},
        {QStringLiteral("strikethrough"), QStringLiteral("Strikethrough"), QChar(), A::wrap,
         QStringLiteral("~~")},
        {QStringLiteral("number"), QStringLiteral("Heading"), QChar(), A::prefix, QStringLiteral("## ")},
        {QStringLiteral("list.bullet"), QStringLiteral("Bulleted list"), QChar(), A::prefix,
         QStringLiteral("- ")},
        {QStringLiteral("list.number"), QStringLiteral("Numbered list"), QChar(), A::prefix,
         QStringLiteral("1. ")},
        {QStringLiteral("checklist"), QStringLiteral("Task list"), QChar(), A::prefix,
         QStringLiteral("- [ ] ")},
        {QStringLiteral("text.quote"), QStringLiteral("Quote"), QChar(), A::prefix, QStringLiteral("> ")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"),
         QStringLiteral("Code"),
         QChar(),
         A::code,
         {}},
        {QStringLiteral("link"), QStringLiteral("Link"), QLatin1Char('K'), A::append,
         QStringLiteral("[title](https://)")},
        {QStringLiteral("tablecells"), QStringLiteral("Table"), QChar(), A::append,
         QStringLiteral("\n| Column | Column |\n| --- | --- |\n|  |  |\n")},
        {QStringLiteral("exclamationmark.bubble"), QStringLiteral("Callout"), QChar(), A::append,
         QStringLiteral("\n> [!NOTE]\n> ")},
        {QStringLiteral("rectangle.compress.vertical"), QStringLiteral("Collapsible section"), QChar(),
         A::append, QStringLiteral("\n<details>\n<summary>Summary</summary>\n\nContent\n\n</details>\n")},
    };
    return tools;
}

QString applied(const MarkdownFormatTool& tool, const QString& text)
{
    switch (tool.action) {
    case MarkdownFormatTool::Action::wrap:
        return text + wrapped(tool.literal, QStringLiteral("text"));
    case MarkdownFormatTool::Action::prefix:
        return withPrefix(text, tool.literal);
    case MarkdownFormatTool::Action::code:
        return text + (text.isEmpty() ? QStringLiteral("```\n\n```") : QStringLiteral("\n```\n\n```"));
    case MarkdownFormatTool::Action::append:
        return text + tool.literal;
    }
    return text;
}

QString wrapped(const QString& marker, const QString& selection)
{
    return marker + selection + marker;
}

QString withPrefix(const QString& text, const QString& prefix)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        return text + prefix;
    return text + QLatin1Char('\n') + prefix;
}

QString mentionTitle(const BoardMember& member)
{
    if (member.name)
        return *member.name;
    if (member.email)
        return *member.email;
    return QStringLiteral("Member");
}

QString mentionText(const BoardMember& member)
{
    QString handle = member.name ? *member.name : member.email ? *member.email : QStringLiteral("member");
    handle.removeIf([](QChar c) { return c.isSpace(); });
    return QLatin1Char('@') + handle + QLatin1Char(' ');
}

namespace {

QString escapedName(const QString& name)
{
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            escaped += QLatin1Char('\\');
        // A line break would end the paragraph and with it the link.
        escaped += (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? QLatin1Char(' ') : c;
    }
    return escaped;
}

QString encodedAddress(const QString& url)
{
    QString encoded;
    encoded.reserve(url.size());
    for (const QChar c : url) {
        if (c == QLatin1Char(' '))
            encoded += QLatin1String("%20");
        else if (c == QLatin1Char('('))
            encoded += QLatin1String("%28");
        else if (c == QLatin1Char(')'))
            encoded += QLatin1String("%29");
        else if (c.isSpace())
            encoded += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            encoded += c;
    }
    return encoded;
}

} // namespace

QString uploadMarkdown(const QString& name, const UploadResult& result)
{
    const QString link = QLatin1Char('[') + escapedName(name) + QLatin1String("](") +
                         encodedAddress(result.url) + QLatin1Char(')');
    return result.kind == QLatin1String("file") ? link : QLatin1Char('!') + link;
}

QString appendedBlock(const QString& text, const QString& markdown)
{
    const bool newLine = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
    return text + (newLine ? QStringLiteral("\n") : QString()) + markdown + QLatin1Char('\n');
}

} // namespace MarkdownSnippets

} // namespace zelvane
