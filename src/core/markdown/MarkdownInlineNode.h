#pragma once

#include <QUrl>
#include <optional>
#include <vector>

namespace zelvane {

// One piece of a text's inline markup as the inline reader finds it: a run of
// text, a code span, a link, an image, or a style around the pieces inside
// it. The reader builds the tree; the rich-text writer turns it into HTML.
// An image is never loaded: its children are its description, written as
// plain text. They stay nodes rather than one string, so that images inside
// images do not copy the text inside them once for every level.
//
// Text and code keep where their characters stand in the source rather than
// a copy of them: a long text is mostly such runs, and a string each was
// most of the reader's memory.
struct MarkdownInlineNode {
    enum class Kind : quint8 { text, emphasis, strong, strike, code, link, image };
    Kind kind = Kind::text;
    int depth = 0; // how deeply styles nest inside this node
    // Text: its characters in the source. Code: the source between its
    // backtick runs, before line breaks become spaces and one space is
    // taken from each end.
    qsizetype start = 0;
    qsizetype length = 0;
    std::optional<QUrl> href;
    std::vector<MarkdownInlineNode> children;
};

} // namespace zelvane
