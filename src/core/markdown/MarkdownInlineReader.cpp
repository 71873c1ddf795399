#include "core/markdown/MarkdownInlineReader.h"

#include <QRegularExpression>
#include <algorithm>

namespace zelvane {

bool MarkdownInlineReader::isPunctuation(char32_t c)
{
    return QChar::isPunct(c) || QChar::isSymbol(c);
}

bool MarkdownInlineReader::isBlank(char32_t c)
{
    return QChar::isSpace(c);
}

char32_t MarkdownInlineReader::codePointBefore(qsizetype at) const
{
    if (at <= 0)
        return U' ';
    const QChar last = m_text.at(at - 1);
    if (last.isLowSurrogate() && at >= 2 && m_text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(m_text.at(at - 2), last);
    return last.unicode();
}

char32_t MarkdownInlineReader::codePointAt(qsizetype at) const
{
    if (at >= m_text.size())
        return U' ';
    const QChar first = m_text.at(at);
    if (first.isHighSurrogate() && at + 1 < m_text.size() && m_text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, m_text.at(at + 1));
    return first.unicode();
}

namespace {

// The characters that may start markup; every other one is plain text.
constexpr bool isSpecial(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'`':
    case u'*':
    case u'_':
    case u'~':
    case u'!':
    case u'[':
    case u']':
    case u'<':
        return true;
    default:
        return false;
    }
}

QString hrefOf(const std::optional<QUrl>& target)
{
    return target ? QString::fromUtf8(target->toEncoded()).toHtmlEscaped() : QString();
}

} // namespace

int MarkdownInlineReader::read()
{
    const qsizetype size = m_text.size();
    if (size > maxLength)
        return -1;
    const QChar* const chars = m_text.constData();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = m_text.at(i);
        ++m_steps;
        if (c == QLatin1Char('\\') && i + 1 < size && m_text.at(i + 1).unicode() < 128 &&
            isPunctuation(m_text.at(i + 1))) {
            appendText(i + 1, 1);
            i += 2;
        } else if (c == QLatin1Char('`')) {
            i = readCode(i);
        } else if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')) {
            i = readDelimiterRun(i);
        } else if (c == QLatin1Char('!') && i + 1 < size && m_text.at(i + 1) == QLatin1Char('[')) {
            openBracket(i, true);
            i += 2;
        } else if (c == QLatin1Char('[')) {
            openBracket(i, false);
            i += 1;
        } else if (c == QLatin1Char(']')) {
            i = closeBracket(i);
        } else if (c == QLatin1Char('<')) {
            i = readAutolink(i);
        } else {
            qsizetype end = i + 1;
            while (end < size && !isSpecial(chars[end].unicode()))
                ++end;
            m_steps += end - i;
            appendText(i, end - i);
            i = end;
        }
    }
    processEmphasis(-1);
    return m_first;
}

int MarkdownInlineReader::append(const Item& item)
{
    const int index = m_items.push_back(item);
    m_items[index].previous = m_last;
    if (m_last >= 0)
        m_items[m_last].next = index;
    else
        m_first = index;
    m_last = index;
    return index;
}

void MarkdownInlineReader::appendText(qsizetype start, qsizetype length)
{
    // Text that follows on from plain text before it joins that item.
    if (m_last >= 0) {
        Item& last = m_items[m_last];
        if (last.node < 0 && last.kind == Node::Kind::text && !last.isDelimiter && !last.isBracket &&
            last.start + last.length == start) {
            last.length += int(length);
            return;
        }
    }
    Item item;
    item.start = int(start);
    item.length = int(length);
    append(item);
}

int MarkdownInlineReader::appendNode(Node node)
{
    Item item;
    item.node = m_nodes.push_back(std::move(node));
    return append(item);
}

qsizetype MarkdownInlineReader::readCode(qsizetype start)
{
    const qsizetype size = m_text.size();
    qsizetype open = start;
    while (open < size && m_text.at(open) == QLatin1Char('`'))
        ++open;
    m_steps += open - start;
    const qsizetype length = open - start;
    // Once a search has run to the end of the text, the last run of each
    // length is known: an opener after the last run of its length has no
    // closer, and is told so without a search (else "`` ``` ````…"
    // would search to the end once per run).
    const bool noCloser = m_searchedToEnd && m_lastRunOfLength.value(length, -1) < open;
    qsizetype search = open;
    while (!noCloser && search < size) {
        const qsizetype close = m_text.indexOf(QLatin1Char('`'), search);
        if (close < 0) {
            m_steps += size - search;
            break;
        }
        qsizetype end = close;
        while (end < size && m_text.at(end) == QLatin1Char('`'))
            ++end;
        m_steps += end - search;
        m_lastRunOfLength.insert(end - close, close);
        if (end - close == length) {
            Item item;
            item.kind = Node::Kind::code;
            item.start = int(open);
            item.length = int(close - open);
            append(item);
            return end;
        }
        search = end;
    }
    if (!noCloser)
        m_searchedToEnd = true;
    appendText(start, length);
    return open;
}

qsizetype MarkdownInlineReader::readDelimiterRun(qsizetype start)
{
    const qsizetype size = m_text.size();
    const QChar c = m_text.at(start);
    qsizetype end = start;
    while (end < size && m_text.at(end) == c)
        ++end;
    const int count = int(end - start);
    const char32_t before = codePointBefore(start);
    const char32_t after = codePointAt(end);
    const bool leftFlanking =
        !isBlank(after) && (!isPunctuation(after) || isBlank(before) || isPunctuation(before));
    const bool rightFlanking =
        !isBlank(before) && (!isPunctuation(before) || isBlank(after) || isPunctuation(after));
    m_steps += count;
    if (c == QLatin1Char('~') && count != 2) {
        appendText(start, count); // only "~~" strikes through
        return end;
    }
    Item item;
    item.start = int(start);
    item.length = count;
    item.isDelimiter = true;
    item.delimiter = c.unicode();
    item.count = item.originalCount = count;
    if (c == QLatin1Char('_')) {
        item.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
        item.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
    } else {
        item.canOpen = leftFlanking;
        item.canClose = rightFlanking;
    }
    const int index = append(item);
    pushDelimiter(index);
    return end;
}

void MarkdownInlineReader::openBracket(qsizetype start, bool image)
{
    Item item;
    item.start = int(start);
    item.length = image ? 2 : 1;
    item.isBracket = true;
    const int index = append(item);
    m_brackets.push_back({index, image});
}

qsizetype MarkdownInlineReader::closeBracket(qsizetype at)
{
    if (m_brackets.empty()) {
        appendText(at, 1);
        return at + 1;
    }
    const Bracket bracket = m_brackets.back();
    m_brackets.pop_back();
    // Off the stack, the opener is text unless it becomes the link.
    m_items[bracket.item].isBracket = false;
    const qsizetype height = qsizetype(m_brackets.size());
    const bool active = bracket.image ? height >= m_imageBarrier : height >= m_linkBarrier;
    m_linkBarrier = std::min(m_linkBarrier, height);
    m_imageBarrier = std::min(m_imageBarrier, height);
    if (!active) {
        appendText(at, 1);
        return at + 1;
    }
    QString destination;
    const qsizetype end = readDestination(at + 1, destination);
    if (end < 0) {
        appendText(at, 1);
        return at + 1;
    }
    processEmphasis(bracket.item);
    const int inside = depthBetween(bracket.item, -1);
    if (bracket.image && inside >= maxDepth) {
        // Too deep to nest: "![", "]" and the address stay text, and every
        // image still open around it would be too deep as well.
        m_imageBarrier = height;
        appendText(at, 1);
        return at + 1;
    }
    // What follows the opener, up to the last item, is inside the new node.
    Node node;
    node.children = m_items[bracket.item].next;
    node.depth = inside + 1;
    if (bracket.image) {
        // An inline image shows its description and is never loaded.
        node.kind = Node::Kind::image;
    } else {
        node.kind = Node::Kind::link;
        node.href = hrefOf(MarkdownInline::linkTarget(destination, m_resolve));
        // Links do not nest: every "[" still open loses its power to
        // make one ("![" keeps it). A mark, not a walk over the openers.
        m_linkBarrier = height;
    }
    // The new node takes the opener's place.
    Item& opener = m_items[bracket.item];
    opener.next = -1;
    opener.isBracket = false;
    opener.node = m_nodes.push_back(std::move(node));
    m_last = bracket.item;
    return end;
}

qsizetype MarkdownInlineReader::readDestination(qsizetype start, QString& destination)
{
    const qsizetype size = m_text.size();
    if (start >= size || m_text.at(start) != QLatin1Char('('))
        return -1;
    qsizetype i = start + 1;
    auto skipBlanks = [&] {
        while (i < size && isBlank(m_text.at(i))) {
            ++i;
            ++m_steps;
        }
    };
    skipBlanks();
    if (i < size && m_text.at(i) == QLatin1Char('<')) {
        ++i;
        while (i < size && m_text.at(i) != QLatin1Char('>')) {
            ++m_steps;
            if (m_text.at(i) == QLatin1Char('\n') || m_text.at(i) == QLatin1Char('<'))
                return -1;
            if (m_text.at(i) == QLatin1Char('\\') && i + 1 < size && isPunctuation(m_text.at(i + 1)))
                ++i;
            destination += m_text.at(i);
            ++i;
        }
        if (i >= size)
            return -1;
        ++i;
    } else {
        int depth = 0;
        while (i < size) {
            ++m_steps;
            const QChar c = m_text.at(i);
            if (isBlank(c) || c.category() == QChar::Other_Control)
                break;
            if (c == QLatin1Char('\\') && i + 1 < size && isPunctuation(m_text.at(i + 1))) {
                destination += m_text.at(i + 1);
                i += 2;
                continue;
            }
            if (c == QLatin1Char('(') && ++depth > maxParenDepth)
                return -1;
            if (c == QLatin1Char(')')) {
                if (depth == 0)
                    break;
                --depth;
            }
            destination += c;
            ++i;
        }
        if (depth != 0)
            return -1;
    }
    skipBlanks();
    if (i < size && QStringView(u"\"'(").contains(m_text.at(i))) {
        const bool parenthesised = m_text.at(i) == QLatin1Char('(');
        const QChar close = parenthesised ? QLatin1Char(')') : m_text.at(i);
        ++i;
        while (i < size && m_text.at(i) != close) {
            ++m_steps;
            // A title in parentheses holds no unescaped "(" (so one
            // search never runs past the next link's opening).
            if (parenthesised && m_text.at(i) == QLatin1Char('('))
                return -1;
            if (m_text.at(i) == QLatin1Char('\\') && i + 1 < size)
                ++i;
            ++i;
        }
        if (i >= size)
            return -1;
        ++i;
        skipBlanks();
    }
    if (i >= size || m_text.at(i) != QLatin1Char(')'))
        return -1;
    return i + 1;
}

qsizetype MarkdownInlineReader::readAutolink(qsizetype start)
{
    static const QRegularExpression autolink(
        QStringLiteral(R"(^<([A-Za-z][A-Za-z0-9+.-]{1,31}:[^<>\x00-\x20]*)>$)"));
    static const QRegularExpression email(QStringLiteral(
        R"(^<([A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)>$)"));
    // Neither kind holds white space or a "<": the candidate ends at the
    // first ">" before any of them. The patterns then see that piece
    // alone (matching in the whole text would check all of it each time).
    const qsizetype size = m_text.size();
    qsizetype end = start + 1;
    while (end < size && m_text.at(end) != QLatin1Char('>') && m_text.at(end) != QLatin1Char('<') &&
           m_text.at(end).unicode() > 0x20)
        ++end;
    m_steps += end - start;
    QString target;
    bool shown = false;
    if (end < size && m_text.at(end) == QLatin1Char('>')) {
        const QStringView candidate = QStringView(m_text).sliced(start, end + 1 - start);
        if (const QRegularExpressionMatch match = autolink.match(candidate); match.hasMatch()) {
            target = match.captured(1);
            shown = true;
        } else if (const QRegularExpressionMatch mail = email.match(candidate); mail.hasMatch()) {
            target = QStringLiteral("mailto:") + mail.captured(1);
            shown = true;
        }
    }
    if (!shown) {
        appendText(start, 1);
        return start + 1;
    }
    Node link;
    link.kind = Node::Kind::link;
    link.href = hrefOf(MarkdownInline::linkTarget(target, m_resolve));
    // What shows is the address as written, between the brackets: a piece
    // of its own, in no list but the link's.
    Item text;
    text.start = int(start + 1);
    text.length = int(end - start - 1);
    link.children = m_items.push_back(text);
    appendNode(std::move(link));
    return end + 1;
}

} // namespace zelvane
