#pragma once

#include <QString>

namespace zelvane {

// A link, an image or a style as the inline reader finds it, around the
// pieces of text inside it. The reader keeps the pieces (runs of text and
// code spans where they stand in the source, and such nodes) in lists of its
// own; the rich-text writer walks them. An image is never loaded: what it
// holds is its description, written as plain text.
//
// Nothing holds a copy of the text, and no node holds a list: a piece's place
// in its list says where the one after it is, so a long text costs a few
// entries of the reader's lists per piece and no allocation of a size that
// grows with the text (those were fresh memory for every text read, whose
// pages fault in one by one).
struct MarkdownInlineNode {
    enum class Kind : quint8 { text, emphasis, strong, strike, code, link, image };
    Kind kind = Kind::text;
    int depth = 0; // how deeply styles nest inside this node
    // The first piece inside it (-1: none).
    int children = -1;
    // A link's address as the rich text carries it, encoded and escaped;
    // empty for a link that keeps its text and loses its address. Made once
    // as the link is read, so that no address object stays for every link
    // of a long text.
    QString href;
};

} // namespace zelvane
