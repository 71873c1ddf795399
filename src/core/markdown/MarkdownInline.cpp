#include "core/markdown/MarkdownInline.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <vector>

namespace zelvane {

namespace {

// A reader in the manner of CommonMark's inline algorithm: the text becomes a
// list of items (text, finished nodes, delimiter runs and bracket openers),
// links close as their "]" is met, and emphasis is matched over a separate
// list of delimiter runs, so that no input makes it walk back over the same
// runs again and again.
struct Node {
    enum class Kind { text, emphasis, strong, strike, code, link };
    Kind kind = Kind::text;
    QString text;         // text and code
    qsizetype start = -1; // where a text node's first character stands in the source
    std::optional<QUrl> href;
    std::vector<Node> children;
    int depth = 0; // how deeply styles nest inside this node
};

// Styles nest at most this deep; runs that would nest deeper stay text, so
// that no text can run the drawing (or the rich-text reader after it) out of
// stack.
constexpr int maxDepth = 48;

// Parentheses nest at most this deep in a link address; deeper, the address
// ends there. Without a bound, text such as "[](" repeated sends the reader
// to the end of the text once for every bracket.
constexpr int maxParenDepth = 32;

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

bool isPunctuation(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

class Reader {
public:
    Reader(const QString& text, const MarkdownInline::MediaResolver& resolve)
        : m_text(text), m_resolve(resolve)
    {
    }

    qint64 steps() const { return m_steps; }

    std::vector<Node> read()
    {
        const qsizetype size = m_text.size();
        qsizetype i = 0;
        while (i < size) {
            const QChar c = m_text.at(i);
            ++m_steps;
            if (c == QLatin1Char('\\') && i + 1 < size && m_text.at(i + 1).unicode() < 128 &&
                isPunctuation(m_text.at(i + 1))) {
                appendText(QString(m_text.at(i + 1)), i + 1);
                i += 2;
            } else if (c == QLatin1Char('`')) {
                i = readCode(i);
            } else if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')) {
                i = readDelimiterRun(i);
            } else if (c == QLatin1Char('!') && i + 1 < size && m_text.at(i + 1) == QLatin1Char('[')) {
                openBracket(QStringLiteral("!["), true);
                i += 2;
            } else if (c == QLatin1Char('[')) {
                openBracket(QStringLiteral("["), false);
                i += 1;
            } else if (c == QLatin1Char(']')) {
                i = closeBracket(i);
            } else if (c == QLatin1Char('<')) {
                i = readAutolink(i);
            } else {
                qsizetype end = i + 1;
                while (end < size && !QStringView(u"\\`*_~![]<").contains(m_text.at(end)))
                    ++end;
                m_steps += end - i;
                appendText(m_text.mid(i, end - i), i);
                i = end;
            }
        }
        processEmphasis(-1);
        return collect(m_first, -1);
    }

private:
    struct Bracket {
        int item;
        bool image;
    };

    int append(Item item)
    {
        item.previous = m_last;
        m_items.push_back(std::move(item));
        const int index = int(m_items.size()) - 1;
        if (m_last >= 0)
            m_items[m_last].next = index;
        else
            m_first = index;
        m_last = index;
        return index;
    }

    void appendText(const QString& text, qsizetype start)
    {
        Item item;
        item.node.text = text;
        item.node.start = start;
        append(std::move(item));
    }

    qsizetype readCode(qsizetype start)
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
                QString code = m_text.mid(open, close - open);
                code.replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (code.size() >= 2 && code.startsWith(QLatin1Char(' ')) &&
                    code.endsWith(QLatin1Char(' ')) && !code.trimmed().isEmpty())
                    code = code.mid(1, code.size() - 2);
                Item item;
                item.node.kind = Node::Kind::code;
                item.node.text = code;
                append(std::move(item));
                return end;
            }
            search = end;
        }
        if (!noCloser)
            m_searchedToEnd = true;
        appendText(m_text.mid(start, length), start);
        return open;
    }

    qsizetype readDelimiterRun(qsizetype start)
    {
        const qsizetype size = m_text.size();
        const QChar c = m_text.at(start);
        qsizetype end = start;
        while (end < size && m_text.at(end) == c)
            ++end;
        const int count = int(end - start);
        const QChar before = start > 0 ? m_text.at(start - 1) : QLatin1Char(' ');
        const QChar after = end < size ? m_text.at(end) : QLatin1Char(' ');
        const bool leftFlanking =
            !isBlank(after) && (!isPunctuation(after) || isBlank(before) || isPunctuation(before));
        const bool rightFlanking =
            !isBlank(before) && (!isPunctuation(before) || isBlank(after) || isPunctuation(after));
        Item item;
        item.node.text = m_text.mid(start, count);
        item.node.start = start;
        m_steps += count;
        if (c == QLatin1Char('~') && count != 2) {
            append(std::move(item)); // only "~~" strikes through
            return end;
        }
        item.isDelimiter = true;
        item.delimiter = c;
        item.count = item.originalCount = count;
        if (c == QLatin1Char('_')) {
            item.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
            item.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
        } else {
            item.canOpen = leftFlanking;
            item.canClose = rightFlanking;
        }
        const int index = append(std::move(item));
        pushDelimiter(index);
        return end;
    }

    void pushDelimiter(int index)
    {
        Item& item = m_items[index];
        item.inDelimiterList = true;
        item.delimiterPrevious = m_lastDelimiter;
        if (m_lastDelimiter >= 0)
            m_items[m_lastDelimiter].delimiterNext = index;
        m_lastDelimiter = index;
    }

    void removeDelimiter(int index)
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

    void unlink(int index)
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

    void openBracket(const QString& text, bool image)
    {
        Item item;
        item.node.text = text;
        const int index = append(std::move(item));
        m_brackets.push_back({index, image});
    }

    qsizetype closeBracket(qsizetype at)
    {
        if (m_brackets.empty()) {
            appendText(QStringLiteral("]"), at);
            return at + 1;
        }
        const Bracket bracket = m_brackets.back();
        m_brackets.pop_back();
        const bool active = bracket.image || qsizetype(m_brackets.size()) >= m_linkBarrier;
        m_linkBarrier = std::min(m_linkBarrier, qsizetype(m_brackets.size()));
        if (!active) {
            appendText(QStringLiteral("]"), at);
            return at + 1;
        }
        QString destination;
        const qsizetype end = readDestination(at + 1, destination);
        if (end < 0) {
            appendText(QStringLiteral("]"), at);
            return at + 1;
        }
        processEmphasis(bracket.item);
        const int depth = depthBetween(bracket.item, -1) + 1;
        std::vector<Node> children = collect(m_items[bracket.item].next, -1);
        // Everything after the opener now lives in the new node.
        m_items[bracket.item].next = -1;
        m_last = bracket.item;
        Node& node = m_items[bracket.item].node;
        if (bracket.image) {
            // An inline image shows its description and is never loaded.
            node = Node{};
            node.text = plainText(children);
        } else {
            node = Node{};
            node.kind = Node::Kind::link;
            node.href = MarkdownInline::linkTarget(destination, m_resolve);
            node.children = std::move(children);
            node.depth = depth;
            // Links do not nest: every "[" still open loses its power to
            // make one ("![" keeps it). A mark, not a walk over the openers.
            m_linkBarrier = qsizetype(m_brackets.size());
        }
        return end;
    }

    // An inline destination "(address "title")" after a "]"; the index after
    // its ")", or -1 when there is none.
    qsizetype readDestination(qsizetype start, QString& destination)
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

    qsizetype readAutolink(qsizetype start)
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
        QString shown;
        if (end < size && m_text.at(end) == QLatin1Char('>')) {
            const QString candidate = m_text.mid(start, end + 1 - start);
            if (const QRegularExpressionMatch match = autolink.match(candidate); match.hasMatch()) {
                shown = target = match.captured(1);
            } else if (const QRegularExpressionMatch mail = email.match(candidate); mail.hasMatch()) {
                shown = mail.captured(1);
                target = QStringLiteral("mailto:") + shown;
            }
        }
        if (shown.isEmpty()) {
            appendText(QStringLiteral("<"), start);
            return start + 1;
        }
        Item item;
        item.node.kind = Node::Kind::link;
        item.node.href = MarkdownInline::linkTarget(target, m_resolve);
        Node text;
        text.text = shown;
        item.node.children.push_back(std::move(text));
        append(std::move(item));
        return end + 1;
    }

    // Matches emphasis runs over the delimiters read after the item
    // `bottom` (-1: all of them). Delimiters are read in text order, so their
    // item indices run in text order too.
    void processEmphasis(int bottom)
    {
        // Per kind of run and closer length modulo 3: at or below which
        // delimiter no opener can be found any more.
        std::array<int, 9> openersBottom;
        openersBottom.fill(bottom);
        auto slot = [](const Item& closer) {
            const int kind = closer.delimiter == QLatin1Char('*')   ? 0
                             : closer.delimiter == QLatin1Char('_') ? 1
                                                                    : 2;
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
                    const bool strikeMatch =
                        c.delimiter != QLatin1Char('~') || (o.count == 2 && c.count == 2);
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

    int firstDelimiterAfter(int bottom)
    {
        int first = -1;
        for (int index = m_lastDelimiter; index > bottom; index = m_items[index].delimiterPrevious) {
            ++m_steps;
            first = index;
        }
        return first;
    }

    int depthBetween(int from, int until)
    {
        int depth = 0;
        for (int index = m_items[from].next; index >= 0 && index != until; index = m_items[index].next) {
            ++m_steps;
            depth = std::max(depth, m_items[index].node.depth);
        }
        return depth;
    }

    // Wraps what lies between a matched opener and closer; returns the
    // closer to carry on from.
    int matchPair(int opener, int closer)
    {
        Item& o = m_items[opener];
        Item& c = m_items[closer];
        const int used = c.delimiter == QLatin1Char('~') ? 2 : (o.count >= 2 && c.count >= 2 ? 2 : 1);
        // Delimiters between the two can no longer match.
        int between = o.delimiterNext;
        while (between >= 0 && between != closer) {
            const int next = m_items[between].delimiterNext;
            removeDelimiter(between);
            between = next;
        }
        Node node;
        node.kind = c.delimiter == QLatin1Char('~') ? Node::Kind::strike
                    : used == 2                     ? Node::Kind::strong
                                                    : Node::Kind::emphasis;
        node.depth = depthBetween(opener, closer) + 1;
        node.children = collect(o.next, closer);
        Item wrapped;
        wrapped.node = std::move(node);
        m_items.push_back(std::move(wrapped));
        const int index = int(m_items.size()) - 1;
        Item& o2 = m_items[opener];
        Item& c2 = m_items[closer];
        m_items[index].previous = opener;
        m_items[index].next = closer;
        o2.next = index;
        c2.previous = index;
        o2.count -= used;
        c2.count -= used;
        o2.node.text.chop(used);
        c2.node.text.chop(used);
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

    // The nodes from `from` up to (not including) `until`.
    std::vector<Node> collect(int from, int until)
    {
        std::vector<Node> nodes;
        for (int index = from; index >= 0 && index != until; index = m_items[index].next) {
            ++m_steps;
            nodes.push_back(std::move(m_items[index].node));
        }
        return nodes;
    }

    static QString plainText(const std::vector<Node>& nodes)
    {
        QString text;
        for (const Node& node : nodes)
            text += node.children.empty() ? node.text : plainText(node.children);
        return text;
    }

    const QString& m_text;
    const MarkdownInline::MediaResolver& m_resolve;
    qint64 m_steps = 0;
    // Brackets below this height of the stack can no longer make links.
    qsizetype m_linkBarrier = 0;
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

// Writes the nodes as rich text. Mentions are marked here, after the inline
// reading and only in plain text runs, so that link addresses, code spans
// and text that is strong already stay as written.
class HtmlWriter {
public:
    HtmlWriter(const QString& source, const QString& codeOpen) : m_source(source), m_codeOpen(codeOpen) {}

    void write(const std::vector<Node>& nodes, bool strong = false)
    {
        for (const Node& node : nodes) {
            switch (node.kind) {
            case Node::Kind::text:
                writeText(node, strong);
                break;
            case Node::Kind::code:
                m_html += m_codeOpen + escaped(node.text) + QLatin1String("</code>");
                break;
            case Node::Kind::emphasis:
                m_html += QLatin1String("<i>");
                write(node.children, strong);
                m_html += QLatin1String("</i>");
                break;
            case Node::Kind::strong:
                m_html += QLatin1String("<b>");
                write(node.children, true);
                m_html += QLatin1String("</b>");
                break;
            case Node::Kind::strike:
                m_html += QLatin1String("<s>");
                write(node.children, strong);
                m_html += QLatin1String("</s>");
                break;
            case Node::Kind::link:
                if (node.href) {
                    m_html += QLatin1String("<a href=\"") +
                              QString::fromUtf8(node.href->toEncoded()).toHtmlEscaped() +
                              QLatin1String("\">");
                    write(node.children, strong);
                    m_html += QLatin1String("</a>");
                } else {
                    write(node.children, strong);
                }
                break;
            }
        }
    }

    const QString& html() const { return m_html; }

private:
    static QString escaped(QStringView text)
    {
        QString html = text.toString().toHtmlEscaped();
        html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        return html;
    }

    static bool isWordCharacter(char32_t c)
    {
        return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' ||
               QChar::category(c) == QChar::Punctuation_Connector;
    }

    // The character of the source just before `at`, whole even when it is
    // outside the Basic Multilingual Plane.
    char32_t characterBefore(qsizetype at, const QString& text, qsizetype offset) const
    {
        const QString& in = at > 0 ? text : m_source;
        qsizetype index = at > 0 ? at : offset;
        if (index <= 0)
            return U' ';
        const QChar last = in.at(index - 1);
        if (last.isLowSurrogate() && index >= 2 && in.at(index - 2).isHighSurrogate())
            return QChar::surrogateToUcs4(in.at(index - 2), last);
        return last.unicode();
    }

    // "@" not after a word character or a backtick, then a letter or digit,
    // then letters, digits and hyphens.
    void writeText(const Node& node, bool strong)
    {
        const QString& text = node.text;
        if (strong || !text.contains(QLatin1Char('@'))) {
            m_html += escaped(text);
            return;
        }
        auto isHandleStart = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
        qsizetype written = 0;
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('@') || !isHandleStart(text.at(i + 1)))
                continue;
            const char32_t before = characterBefore(i, text, node.start);
            if (isWordCharacter(before) || before == U'`')
                continue;
            qsizetype end = i + 2;
            while (end < text.size() && (isHandleStart(text.at(end)) || text.at(end) == QLatin1Char('-')))
                ++end;
            m_html += escaped(QStringView(text).mid(written, i - written));
            m_html +=
                QLatin1String("<b>") + escaped(QStringView(text).mid(i, end - i)) + QLatin1String("</b>");
            written = end;
            i = end - 1;
        }
        m_html += escaped(QStringView(text).mid(written));
    }

    const QString& m_source;
    const QString& m_codeOpen;
    QString m_html;
};

} // namespace

QString MarkdownInline::toHtml(const QString& text, const MediaResolver& resolve, const QString& codeFamily)
{
    QString family = codeFamily;
    family.remove(QLatin1Char('\'')).remove(QLatin1Char(';'));
    const QString codeOpen = QStringLiteral("<code style=\"font-family:'%1'\">").arg(family.toHtmlEscaped());
    HtmlWriter writer(text, codeOpen);
    writer.write(Reader(text, resolve).read());
    return writer.html();
}

qint64 MarkdownInline::readingSteps(const QString& text)
{
    const MediaResolver none = [](const QString&) { return std::optional<QUrl>(); };
    Reader reader(text, none);
    reader.read();
    return reader.steps();
}

std::optional<QUrl> MarkdownInline::linkTarget(const QString& destination, const MediaResolver& resolve)
{
    const QUrl url(destination);
    if (isOpenable(url))
        return url;
    if (url.scheme().isEmpty() && resolve)
        return resolve(destination);
    return std::nullopt;
}

bool MarkdownInline::isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

bool MarkdownInline::isVideo(const QString& text)
{
    static const QRegularExpression video(QStringLiteral(R"(\.(mp4|mov|webm)(\?.*)?$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return video.match(text).hasMatch();
}

std::optional<QUrl> MarkdownInline::videoURL(const QString& text, const MediaResolver& resolve)
{
    if (text.contains(QLatin1Char(' ')) || !isVideo(text) || !resolve)
        return std::nullopt;
    return resolve(text);
}

} // namespace zelvane
