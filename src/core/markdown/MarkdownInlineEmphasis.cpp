// The inline reader's list of delimiter runs and the matching of emphasis,
// strong emphasis and strikethrough over it, after CommonMark's "process
// emphasis" procedure: how far back an opener can still be found is kept per
// kind of run, so that no input sends the closers over the same runs again
// and again.

#include "core/markdown/MarkdownInlineReader.h"

#include <algorithm>
#include <array>

namespace zelvane {

void MarkdownInlineReader::pushDelimiter(int index)
{
    Item& item = m_items[index];
    item.inDelimiterList = true;
    item.delimiterPrevious = m_lastDelimiter;
    if (m_lastDelimiter >= 0)
        m_items[m_lastDelimiter].delimiterNext = index;
    m_lastDelimiter = index;
}

void MarkdownInlineReader::removeDelimiter(int index)
{
    Item& item = m_items[index];
    if (!item.inDelimiterList)
        return;
    if (item.delimiterPrevious >= 0)
        m_items[item.delimiterPrevious].delimiterNext = item.delimiterNext;
    if (item.delimiterNext >= 0)
        m_items[item.delimiterNext].delimiterPrevious = item.delimiterPrevious;
    else
        m_lastDelimiter = item.delimiterPrevious;
    item.inDelimiterList = false;
    item.isDelimiter = false;
}

void MarkdownInlineReader::unlink(int index)
{
    Item& item = m_items[index];
    if (item.previous >= 0)
        m_items[item.previous].next = item.next;
    else
        m_first = item.next;
    if (item.next >= 0)
        m_items[item.next].previous = item.previous;
    else
        m_last = item.previous;
}

void MarkdownInlineReader::processEmphasis(int bottom)
{
    // Per kind of run and closer length modulo 3: at or below which
    // delimiter no opener can be found any more.
    std::array<int, 9> openersBottom;
    openersBottom.fill(bottom);
    auto slot = [](const Item& closer) {
        const int kind = closer.delimiter == u'*' ? 0 : closer.delimiter == u'_' ? 1 : 2;
        return kind * 3 + closer.originalCount % 3;
    };
    int closer = firstDelimiterAfter(bottom);
    while (closer >= 0) {
        ++m_steps;
        const Item& c = m_items[closer];
        if (!c.canClose) {
            closer = c.delimiterNext;
            continue;
        }
        int opener = c.delimiterPrevious;
        bool found = false;
        while (opener > openersBottom[slot(c)]) {
            ++m_steps;
            const Item& o = m_items[opener];
            if (o.delimiter == c.delimiter && o.canOpen) {
                const bool oddMatch = (o.canClose || c.canOpen) &&
                                      (o.originalCount + c.originalCount) % 3 == 0 &&
                                      !(o.originalCount % 3 == 0 && c.originalCount % 3 == 0);
                const bool strikeMatch = c.delimiter != u'~' || (o.count == 2 && c.count == 2);
                if (!oddMatch && strikeMatch) {
                    found = true;
                    break;
                }
            }
            opener = o.delimiterPrevious;
        }
        if (!found) {
            openersBottom[slot(c)] = std::max(bottom, c.delimiterPrevious);
            const int next = c.delimiterNext;
            if (!c.canOpen)
                removeDelimiter(closer);
            closer = next;
            continue;
        }
        if (depthBetween(opener, closer) >= maxDepth) {
            // Every earlier opener would enclose the same deep node, and
            // every earlier delimiter has had its turn as a closer.
            for (int earlier = opener; earlier > bottom;) {
                const int previous = m_items[earlier].delimiterPrevious;
                removeDelimiter(earlier);
                earlier = previous;
            }
            const int next = c.delimiterNext;
            if (!c.canOpen)
                removeDelimiter(closer);
            closer = next;
            continue;
        }
        closer = matchPair(opener, closer);
    }
    // Whatever is left unmatched reads as text.
    for (int left = firstDelimiterAfter(bottom); left >= 0;) {
        const int next = m_items[left].delimiterNext;
        removeDelimiter(left);
        left = next;
    }
}

int MarkdownInlineReader::firstDelimiterAfter(int bottom)
{
    int first = -1;
    for (int index = m_lastDelimiter; index > bottom; index = m_items[index].delimiterPrevious) {
        ++m_steps;
        first = index;
    }
    return first;
}

int MarkdownInlineReader::depthBetween(int from, int until)
{
    int depth = 0;
    for (int index = m_items[from].next; index >= 0 && index != until; index = m_items[index].next) {
        ++m_steps;
        depth = std::max(depth, depthOf(m_items[index]));
    }
    return depth;
}

int MarkdownInlineReader::matchPair(int opener, int closer)
{
    Item& o = m_items[opener];
    Item& c = m_items[closer];
    const int used = c.delimiter == u'~' ? 2 : (o.count >= 2 && c.count >= 2 ? 2 : 1);
    // Delimiters between the two can no longer match.
    int between = o.delimiterNext;
    while (between >= 0 && between != closer) {
        const int next = m_items[between].delimiterNext;
        removeDelimiter(between);
        between = next;
    }
    Node node;
    node.kind = c.delimiter == u'~' ? Node::Kind::strike
                : used == 2         ? Node::Kind::strong
                                    : Node::Kind::emphasis;
    node.depth = depthBetween(opener, closer) + 1;
    // The items between the two become the node's pieces, a list of their
    // own that ends before the closer.
    if (o.next != closer) {
        node.children = o.next;
        m_items[c.previous].next = -1;
    }
    Item wrapped;
    wrapped.node = m_nodes.push_back(std::move(node));
    wrapped.previous = opener;
    wrapped.next = closer;
    const int index = m_items.push_back(wrapped);
    Item& o2 = m_items[opener];
    Item& c2 = m_items[closer];
    o2.next = index;
    c2.previous = index;
    // The opener keeps its first characters, the closer its last.
    o2.count -= used;
    c2.count -= used;
    o2.length -= used;
    c2.start += used;
    c2.length -= used;
    if (o2.count == 0) {
        removeDelimiter(opener);
        unlink(opener);
    }
    if (m_items[closer].count == 0) {
        const int next = m_items[closer].delimiterNext;
        removeDelimiter(closer);
        unlink(closer);
        return next;
    }
    return closer;
}

} // namespace zelvane
