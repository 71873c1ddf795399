#pragma once

#include <QString>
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
struct MarkdownInlineNode {
    enum class Kind { text, emphasis, strong, strike, code, link, image };
    Kind kind = Kind::text;
    QString text;         // text and code
    qsizetype start = -1; // where a text node's first character stands in the source
    std::optional<QUrl> href;
    std::vector<MarkdownInlineNode> children;
    int depth = 0; // how deeply styles nest inside this node
};

} // namespace zelvane
