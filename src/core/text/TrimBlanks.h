#pragma once

#include <QString>

namespace zelvane {

// The text without the characters at either end for which `drop` holds.
QString trimEnds(const QString& text, bool (*drop)(QChar));

// Whether trimming takes line breaks too. Each form's fields say which:
// a name, a code or an address typed on one line keeps a line break that
// came with it (the column editor, the label manager, the join and link
// sheets); a title, an address or a draft sent trimmed of "white space and
// line breaks" loses them too (the new-task panel, the members page, the
// sidebar folders, the comment draft).
enum class LineBreaks { keep, trim };

// The text without blanks at either end: spaces (every Unicode space
// separator) and tabs, and with `LineBreaks::trim` every other white space
// as well (line feeds, carriage returns, the Unicode line and paragraph
// separators), as QString::trimmed() takes it. The one rule for every field
// that trims.
QString trimBlanks(const QString& text, LineBreaks lineBreaks = LineBreaks::keep);

} // namespace zelvane
