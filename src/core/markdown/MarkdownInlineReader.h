#pragma once

#include "core/markdown/MarkdownChunkedList.h"
#include "core/markdown/MarkdownInline.h"
#include "core/markdown/MarkdownInlineNode.h"

#include <QHash>
#include <QString>
#include <limits>

namespace zelvane {

// A reader in the manner of CommonMark's inline algorithm: the text becomes a
// list of items (text, finished nodes, delimiter runs and bracket openers),
// links close as their "]" is met, and emphasis is matched over a separate
// list of delimiter runs, so that no input makes it walk back over the same
// runs again and again.
//
// The reading of the text (code spans, delimiter runs, brackets, link
// addresses, autolinks) is in MarkdownInlineReader.cpp; the delimiter list
// and the matching of emphasis over it in MarkdownInlineEmphasis.cpp. Both
// count their work in the one step counter.
class MarkdownInlineReader {
public:
    using Node = MarkdownInlineNode;

    // Styles and images nest at most this deep; runs and images that would
    // nest deeper stay text, so that no text can run the drawing (or the
    // rich-text reader after it) out of stack.
    static constexpr int maxDepth = 48;

    // Parentheses nest at most this deep in a link address; deeper, the address
    // ends there. Without a bound, text such as "[](" repeated sends the reader
    // to the end of the text once for every bracket.
    static constexpr int maxParenDepth = 32;

    MarkdownInlineReader(const QString& text, const MarkdownInline::MediaResolver& resolve)
        : m_text(text), m_resolve(resolve)
    {
    }

    // The elementary steps (characters and list items visited) taken so far.
    qint64 steps() const { return m_steps; }

    // One entry of the list the text becomes. Text, code, delimiter runs and
    // bracket openers keep where they stand in the source; links, images,
    // autolinks and styles, once finished, are a node of `m_nodes`. Kept
    // small: a text of brackets or delimiters is one item per character.
    // Once read, every item left is a piece of the text: a node, or text or
    // code (`kind`) from `start`, `length` characters long; `next` is the
    // piece after it at its level (-1: the last).
    struct Item {
        // Positions in the text, which is at most `maxLength` long.
        int start = 0;
        int length = 0;
        int previous = -1;
        int next = -1;
        int delimiterPrevious = -1;
        int delimiterNext = -1;
        int count = 0;
        int originalCount = 0;
        int node = -1;
        char16_t delimiter = 0;
        Node::Kind kind = Node::Kind::text; // text or code, while `node` is -1
        bool isDelimiter : 1 = false;
        bool canOpen : 1 = false;
        bool canClose : 1 = false;
        bool inDelimiterList : 1 = false;
        bool isBracket : 1 = false;
    };

    // The longest text read: positions and list entries are counted in
    // ints, which keeps each entry small (a text of brackets or delimiters
    // is one entry per character). A longer text (four gigabytes) is no
    // text anyone reads.
    static constexpr qsizetype maxLength = std::numeric_limits<int>::max();

    // Reads the text; returns its first piece (-1: none, also for a text
    // longer than `maxLength`).
    int read();

    const Item& item(int index) const { return m_items[index]; }
    const Node& node(int index) const { return m_nodes[index]; }

private:
    struct Bracket {
        int item = -1;
        bool image = false;
    };

    // Unicode punctuation and symbols, and white space, by code point:
    // flanking is decided on characters, so an emoji or a symbol beyond the
    // Basic Multilingual Plane counts as the punctuation it is.
    static bool isPunctuation(char32_t c);
    static bool isPunctuation(QChar c) { return isPunctuation(char32_t(c.unicode())); }
    static bool isBlank(char32_t c);
    static bool isBlank(QChar c) { return isBlank(char32_t(c.unicode())); }
    // The code point that ends just before `at`, and the one that starts at
    // `at`; a space beyond either end of the text.
    char32_t codePointBefore(qsizetype at) const;
    char32_t codePointAt(qsizetype at) const;

    // Reading the text.
    int append(const Item& item);
    void appendText(qsizetype start, qsizetype length);
    // Makes a finished node an item of the list.
    int appendNode(Node node);
    int depthOf(const Item& item) const { return item.node >= 0 ? m_nodes[item.node].depth : 0; }
    qsizetype readCode(qsizetype start);
    qsizetype readDelimiterRun(qsizetype start);
    void openBracket(qsizetype start, bool image);
    qsizetype closeBracket(qsizetype at);
    // An inline destination "(address "title")" after a "]"; the index after
    // its ")", or -1 when there is none.
    qsizetype readDestination(qsizetype start, QString& destination);
    qsizetype readAutolink(qsizetype start);

    // The delimiter list and emphasis.
    void pushDelimiter(int index);
    void removeDelimiter(int index);
    void unlink(int index);
    // Matches emphasis runs over the delimiters read after the item
    // `bottom` (-1: all of them). Delimiters are read in text order, so their
    // item indices run in text order too.
    void processEmphasis(int bottom);
    int firstDelimiterAfter(int bottom);
    int depthBetween(int from, int until);
    // Wraps what lies between a matched opener and closer; returns the
    // closer to carry on from.
    int matchPair(int opener, int closer);

    const QString& m_text;
    const MarkdownInline::MediaResolver& m_resolve;
    qint64 m_steps = 0;
    // Brackets below this height of the stack can no longer make links.
    qsizetype m_linkBarrier = 0;
    // Brackets below this height can no longer make images: they would hold
    // an image that could not nest any deeper.
    qsizetype m_imageBarrier = 0;
    // Code spans: the last run of backticks of each length seen so far, and
    // whether a search for a closing run has reached the end of the text.
    QHash<qsizetype, qsizetype> m_lastRunOfLength;
    bool m_searchedToEnd = false;
    MarkdownChunkedList<Item> m_items;
    MarkdownChunkedList<Node> m_nodes;
    MarkdownChunkedList<Bracket> m_brackets;
    int m_first = -1;
    int m_last = -1;
    int m_lastDelimiter = -1;
};

} // namespace zelvane
