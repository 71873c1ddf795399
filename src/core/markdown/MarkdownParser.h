#pragma once

// The block parser of the program's markdown dialect: fenced code,
// collapsible <details> sections, headings, rules, quotes, callouts, task,
// bullet and ordered items, image lines, pipe tables and paragraphs. It reads
// the text line by line in one pass and leaves inline markup in the texts.
// Every line no rule claims is paragraph text, so parsing never fails.
//
// It is not CommonMark: "## Title ##" keeps its closing hashes, "- - -" is a
// list item, a quote has no lazy continuation, and a table separator may be a
// single "-".

#include "core/markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace zelvane {

class MarkdownParser {
public:
    static QList<MarkdownBlock> parse(const QString& text);

    // The work parsing a text takes, in characters of lines looked at (a
    // line inside a quote is looked at again for each quote around it).
    // It grows linearly with the text: at most `maxStepsPerCharacter` per
    // character, which tests and the fuzz target hold it to.
    static qint64 parsingSteps(const QString& text);

    // Quotes, callouts and details sections nest at most this deep. Whatever
    // lies deeper is kept as paragraph text, so that no text, however
    // written, can run the parser (or a renderer walking its blocks) out of
    // stack.
    static constexpr int maxNesting = 32;
    static constexpr int maxStepsPerCharacter = 4 * (maxNesting + 2);

private:
    // Lines are consumed from the front.
    using Lines = std::span<const QStringView>;

    static QList<MarkdownBlock> blocks(Lines& lines, int nesting);
    static QList<MarkdownBlock> plainParagraphs(Lines& lines);
    static QStringList cells(QStringView line);
};

} // namespace zelvane
