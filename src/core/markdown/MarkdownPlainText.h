#pragma once

// Markdown to one line of plain text, for the task cards: no markdown syntax a
// reader would notice, no line breaks, no runs of white space, nothing blank
// at either end. Independent of the block parser: a fixed chain of
// regular-expression replacements. Single "*" and "_" emphasis marks stay,
// and only one block prefix goes from each line.

#include <QString>

namespace zelvane {

class MarkdownPlainText {
public:
    static QString convert(const QString& markdown);
};

} // namespace zelvane
