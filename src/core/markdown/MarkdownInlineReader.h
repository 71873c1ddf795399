#pragma once

#include "core/markdown/MarkdownInline.h"
#include "core/markdown/MarkdownInlineNode.h"

#include <QHash>
#include <QString>
#include <vector>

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

    std::vector<Node> read();

private:
    struct Item {
        Node node;
        bool isDelimiter = false;
        QChar delimiter;
        int count = 0;
        int originalCount = 0;
        bool canOpen = false;
        bool canClose = false;
        int previous = -1;
        int next = -1;
        int delimiterPrevious = -1;
        int delimiterNext = -1;
        bool inDelimiterList = false;
    };

    struct Bracket {
        int item;
        bool image;
    };

    static bool isPunctuation(QChar c);
    static bool isBlank(QChar c);

    // Reading the text.
    int append(Item item);
    void appendText(const QString& text, qsizetype start);
    qsizetype readCode(qsizetype start);
    qsizetype readDelimiterRun(qsizetype start);
    void openBracket(const QString& text, bool image);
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
    // The nodes from `from` up to (not including) `until`.
    std::vector<Node> collect(int from, int until);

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
    std::vector<Item> m_items;
    std::vector<Bracket> m_brackets;
    int m_first = -1;
    int m_last = -1;
    int m_lastDelimiter = -1;
};

} // namespace zelvane
