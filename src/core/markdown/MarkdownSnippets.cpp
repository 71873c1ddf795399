/*
 * Builds the strings the editor inserts: markup of the format tools, mentions, and links to
 * uploaded files. A tool from the static table goes to appended, which returns the added text and
 * a caret offset counted from the start of that addition, not of the whole text. afterText takes
 * such a result and may push it onto a new line, moving the caret with it. uploadMarkdown cleans
 * the name and the address separately before joining them, since each has its own set of harmful
 * characters. Apart from the table, built once, no state is kept between calls.
 */
#include "core/markdown/MarkdownSnippets.h"

#include "core/markdown/MarkdownParserRules.h"
#include "core/platform/Tr.h"

#include <QByteArray>

#include <string_view>

namespace zelvane {

namespace MarkdownSnippets {

const QList<MarkdownFormatTool>& formatTools()
{
    using A = MarkdownFormatTool::Action;
    // Built on the first call, so the labels keep the translation in force at that moment. Entries
    // without a caret value get -1, which appended reads as the end of the literal.
    static const QList<MarkdownFormatTool> tools{
        {QStringLiteral("bold"), Tr::tr("Bold"), QLatin1Char('B'), A::wrap, QStringLiteral("**")},
        {QStringLiteral("italic"), Tr::tr("Italic"), QLatin1Char('I'), A::wrap, QStringLiteral("_")},
        {QStringLiteral("strikethrough"), Tr::tr("Strikethrough"), QChar(), A::wrap, QStringLiteral("~~")},
        {QStringLiteral("number"), Tr::tr("Heading"), QChar(), A::prefix, QStringLiteral("## ")},
        {QStringLiteral("list.bullet"), Tr::tr("Bulleted list"), QChar(), A::prefix, QStringLiteral("- ")},
        {QStringLiteral("list.number"), Tr::tr("Numbered list"), QChar(), A::prefix, QStringLiteral("1. ")},
        {QStringLiteral("checklist"), Tr::tr("Task list"), QChar(), A::prefix, QStringLiteral("- [ ] ")},
        {QStringLiteral("text.quote"), Tr::tr("Quote"), QChar(), A::prefix, QStringLiteral("> ")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), Tr::tr("Code"), QChar(), A::code, {}},
        {QStringLiteral("link"), Tr::tr("Link"), QLatin1Char('K'), A::append,
         QStringLiteral("[title](https://)"), 6 /* after "title" */},
        {QStringLiteral("tablecells"), Tr::tr("Table"), QChar(), A::append,
         QStringLiteral("\n| Column | Column |\n| --- | --- |\n|  |  |\n"), 37 /* in the first cell */},
        {QStringLiteral("exclamationmark.bubble"), Tr::tr("Callout"), QChar(), A::append,
         QStringLiteral("\n> [!NOTE]\n> ")},
        {QStringLiteral("rectangle.compress.vertical"), Tr::tr("Collapsible section"), QChar(), A::append,
         QStringLiteral("\n<details>\n<summary>Summary</summary>\n\nContent\n\n</details>\n"),
         27 /* after "Summary" */},
    };
    return tools;
}

AppendedMarkup appended(const MarkdownFormatTool& tool, const QString& text)
{
    switch (tool.action) {
    case MarkdownFormatTool::Action::wrap: {
        const QString sample = QStringLiteral("text");
        // The caret stops before the closing marker: "**" gives "**text**" with the caret at 2 + 4
        // = 6.
        return {wrapped(tool.literal, sample), tool.literal.size() + sample.size()};
    }
    case MarkdownFormatTool::Action::prefix: {
        // withPrefix returns the whole text, so its old part is cut off again. For "abc" and "- "
        // this leaves "\n- " with the caret at 3; for an empty text just "- " with the caret at 2.
        const QString added = withPrefix(text, tool.literal).mid(text.size());
        return {added, added.size()};
    }
    case MarkdownFormatTool::Action::code: {
        const QString added = text.isEmpty() ? QStringLiteral("```\n\n```") : QStringLiteral("\n```\n\n```");
        // The last four characters are a line break and the closing fence, so stepping back over
        // them lands on the empty middle line: 8 - 4 = 4 without the leading break, 9 - 4 = 5 with
        // it.
        return {added, added.size() - 4};
    }
    case MarkdownFormatTool::Action::append:
        return {tool.literal, tool.caret < 0 ? tool.literal.size() : tool.caret};
    }
    return {};
}

AppendedMarkup afterText(const QString& text, AppendedMarkup markup)
{
    using namespace MarkdownParserRules;
    if (markup.added.startsWith(QLatin1Char('\n')))
        return markup;
    // Without a line break lastIndexOf gives -1, so the slice starts at 0 and takes the whole
    // text.
    QStringView last = trimmed(QStringView(text).sliced(text.lastIndexOf(QLatin1Char('\n')) + 1));
    // Quote marks come off one at a time, so a nested "> > ```" is still recognised as a fence.
    while (startsWithCharacters(last, u">"))
        last = trimmed(last.sliced(1));
    if (startsWithCharacters(last, u"```") || startsWithCharacters(last, u"~~~")) {
        markup.added.prepend(QLatin1Char('\n'));
        // The caret counts from the start of the addition, so the new line break shifts it by one.
        ++markup.caret;
    }
    return markup;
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
    return Tr::tr("Member");
}

QString mentionText(const BoardMember& member)
{
    QString handle = member.name ? *member.name : member.email ? *member.email : QStringLiteral("member");
    // A mention has to be one unbroken word: "Ann Lee" becomes "@AnnLee ", and the closing space
    // separates it from what is typed next.
    handle.removeIf([](QChar c) { return c.isSpace(); });
    return QLatin1Char('@') + handle + QLatin1Char(' ');
}

namespace {

// The characters that could end the link text early, start other markup
// inside it (a code span, an autolink, an escape, a title) or end the line.
bool snippetEndsLinkText(QChar c)
{
    switch (c.unicode()) {
    case '[':
    case ']':
    case '(':
    case ')':
    case '<':
    case '>':
    case '`':
    case '\\':
    case '"':
        return true;
    default:
        break;
    }
    // Control characters cover tab, LF, CR and NEL; U+2028 and U+2029 have categories of their own
    // and need the two further tests.
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

bool snippetIsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Kept as they are in an address: the unreserved characters, "/", and the
// delimiters that give an address its parts (scheme, query, fragment). None
// of them can end a link's address or start other markup in either reader.
bool snippetKeepsInAddress(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-._~/:?#@&=+,;").find(c) != std::string_view::npos;
}

QString snippetLinkText(const QString& name)
{
    QString text = name;
    // One space for each character keeps the length: "a[1].png" becomes "a 1 .png". The loop
    // changes the copy, not the caller's name.
    for (QChar& c : text) {
        if (snippetEndsLinkText(c))
            c = QLatin1Char(' ');
    }
    return text;
}

QString snippetAddress(const QString& url)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // Escapes stand for bytes, not characters, so the address is encoded from UTF-8: "é" is C3 A9
    // and becomes "%C3%A9".
    const QByteArray utf8 = url.toUtf8();
    QByteArray encoded;
    encoded.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        // An escape the service already wrote stays: encoding its "%" again
        // would name another file.
        const bool escape = c == '%' && i + 2 < utf8.size() && snippetIsHexDigit(utf8.at(i + 1)) &&
                            snippetIsHexDigit(utf8.at(i + 2));
        // Only the "%" of an escape is added here; its two digits pass as kept characters in the
        // next two rounds. A "%" without two hex digits after it becomes "%25".
        if (escape || snippetKeepsInAddress(c)) {
            encoded += c;
        } else {
            // Plain char may be signed; a negative value would give an index outside the hex
            // table.
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return QString::fromLatin1(encoded);
}

} // namespace

QString uploadMarkdown(const QString& name, const UploadResult& result)
{
    const QString link = QLatin1Char('[') + snippetLinkText(name) + QLatin1String("](") +
                         snippetAddress(result.url) + QLatin1Char(')');
    // A missing kind compares unequal to "file" and so gives an image.
    return result.kind == QLatin1String("file") ? link : QLatin1Char('!') + link;
}

QString appendedBlock(const QString& text, const QString& markdown)
{
    // An empty text gets no blank first line: "" and "x" give "x\n", while "a" and "x" give
    // "a\nx\n".
    const bool newLine = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
    return text + (newLine ? QStringLiteral("\n") : QString()) + markdown + QLatin1Char('\n');
}

} // namespace MarkdownSnippets

} // namespace zelvane
