#pragma once

// The markdown the editor writes: what each format tool inserts, the text of
// a mention, and the link of an uploaded file. Plain text in, text out.

#include "core/markdown/UploadResult.h"
#include "core/model/BoardMember.h"

#include <QList>
#include <QString>

namespace zelvane {

// One tool of the editor's format row.
struct MarkdownFormatTool {
    // wrap: around the selection (or marker + "text" + marker at the end);
    // prefix: a line prefix on a new line at the end; append: a literal at
    // the end (`literal`), or the code fence, which depends on the text.
    enum class Action { wrap, prefix, append, code };
    QString symbol;
    QString label;
    QChar key; // Ctrl + key; null for none
    Action action;
    QString literal;
    // append: where in `literal` the caret goes, so that what is typed next
    // fills the markup in; -1 for its end.
    qsizetype caret = -1;
};

// What a tool adds at the end of a text with nothing selected, and where in
// that addition the caret then stands.
struct AppendedMarkup {
    QString added;
    qsizetype caret = 0;
};

namespace MarkdownSnippets {

// The thirteen format tools in the order the toolbar shows them.
const QList<MarkdownFormatTool>& formatTools();

// What a tool adds to the end of `text` with nothing selected (the tools
// never change what is there), with the caret inside the markup: after the
// prefix of a line, in a link's title or a table's first cell, on the empty
// line of a code block, after a wrapped sample.
AppendedMarkup appended(const MarkdownFormatTool& tool, const QString& text);

// `markup` as it goes at the end of `text`: on a line of its own where the
// text's last line is a code fence (also one inside a quote), since joined to
// the fence it would be read as the fence's info string, and a closing fence
// would close nothing. Otherwise unchanged.
AppendedMarkup afterText(const QString& text, AppendedMarkup markup);

// The replacement of a selection by a wrap tool.
QString wrapped(const QString& marker, const QString& selection);

// `prefix` at the end of `text`, on a line of its own.
QString withPrefix(const QString& text, const QString& prefix);

// The mention menu: the title of a member's entry and what choosing it adds.
QString mentionTitle(const BoardMember& member);
QString mentionText(const BoardMember& member);

// The markdown for an uploaded file: a link for kind "file", else an image.
// The text is made safe for both readers of stored text, the block reader
// (whose image line ends its alt text at the first "]", escaped or not) and
// the inline reader: in the name, brackets, parentheses, angle brackets,
// backticks, backslashes, double quotes and line breaks become spaces, so
// that it stays readable; the address keeps only unreserved characters, "/",
// the delimiters of its parts and the escapes already in it, and every other
// byte is percent-encoded. A file's name can thus never end the link and
// start an image of its own.
QString uploadMarkdown(const QString& name, const UploadResult& result);

// `markdown` appended to `text` on a line of its own, followed by "\n".
QString appendedBlock(const QString& text, const QString& markdown);

} // namespace MarkdownSnippets

} // namespace zelvane
