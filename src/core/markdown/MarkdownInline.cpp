#include "core/markdown/MarkdownInline.h"

#include "core/api/APIClient.h"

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
    QString text; // text and code
    std::optional<QUrl> href;
    std::vector<Node> children;
    int depth = 0; // how deeply styles nest inside this node
};

// Styles nest at most this deep; runs that would nest deeper stay text, so
// that no text can run the drawing (or the rich-text reader after it) out of
// stack.
constexpr int maxDepth = 48;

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
    Reader(const QString& text, const APIClient& api) : m_text(text), m_api(api) {}

    std::vector<Node> read()
    {
        const qsizetype size = m_text.size();
        qsizetype i = 0;
        while (i < size) {
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('\\') && i + 1 < size && m_text.at(i + 1).unicode() < 128 &&
                isPunctuation(m_text.at(i + 1))) {
                appendText(QString(m_text.at(i + 1)));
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
                appendText(m_text.mid(i, end - i));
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
        bool active;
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

    void appendText(const QString& text)
    {
        Item item;
        item.node.text = text;
        append(std::move(item));
    }

    qsizetype readCode(qsizetype start)
    {
        const qsizetype size = m_text.size();
        qsizetype open = start;
        while (open < size && m_text.at(open) == QLatin1Char('`'))
            ++open;
        const qsizetype length = open - start;
        qsizetype search = open;
        while (search < size) {
            const qsizetype close = m_text.indexOf(QLatin1Char('`'), search);
            if (close < 0)
                break;
            qsizetype end = close;
            while (end < size && m_text.at(end) == QLatin1Char('`'))
                ++end;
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
        appendText(m_text.mid(start, length));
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
        m_brackets.push_back({index, image, true});
    }

    qsizetype closeBracket(qsizetype at)
    {
        if (m_brackets.empty()) {
            appendText(QStringLiteral("]"));
            return at + 1;
        }
        const Bracket bracket = m_brackets.back();
        m_brackets.pop_back();
        if (!bracket.active) {
            appendText(QStringLiteral("]"));
            return at + 1;
        }
        QString destination;
        const qsizetype end = readDestination(at + 1, destination);
        if (end < 0) {
            appendText(QStringLiteral("]"));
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
            node.href = MarkdownInline::linkTarget(destination, m_api);
            node.children = std::move(children);
            node.depth = depth;
            for (Bracket& earlier : m_brackets) {
                if (!earlier.image)
                    earlier.active = false; // links do not nest
            }
        }
        return end;
    }

    // An inline destination "(address "title")" after a "]"; the index after
    // its ")", or -1 when there is none.
    qsizetype readDestination(qsizetype start, QString& destination) const
    {
        const qsizetype size = m_text.size();
        if (start >= size || m_text.at(start) != QLatin1Char('('))
            return -1;
        qsizetype i = start + 1;
        auto skipBlanks = [&] {
            while (i < size && isBlank(m_text.at(i)))
                ++i;
        };
        skipBlanks();
        if (i < size && m_text.at(i) == QLatin1Char('<')) {
            ++i;
            while (i < size && m_text.at(i) != QLatin1Char('>')) {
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
                const QChar c = m_text.at(i);
                if (isBlank(c) || c.category() == QChar::Other_Control)
                    break;
                if (c == QLatin1Char('\\') && i + 1 < size && isPunctuation(m_text.at(i + 1))) {
                    destination += m_text.at(i + 1);
                    i += 2;
                    continue;
                }
                if (c == QLatin1Char('('))
                    ++depth;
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
            const QChar close = m_text.at(i) == QLatin1Char('(') ? QLatin1Char(')') : m_text.at(i);
            ++i;
            while (i < size && m_text.at(i) != close) {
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
            QStringLiteral(R"(\G<([A-Za-z][A-Za-z0-9+.-]{1,31}:[^<>\x00-\x20]*)>)"));
        static const QRegularExpression email(QStringLiteral(
            R"(\G<([A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)>)"));
        QRegularExpressionMatch match = autolink.match(m_text, start);
        QString target;
        QString shown;
        if (match.hasMatch()) {
            shown = target = match.captured(1);
        } else if (match = email.match(m_text, start); match.hasMatch()) {
            shown = match.captured(1);
            target = QStringLiteral("mailto:") + shown;
        } else {
            appendText(QStringLiteral("<"));
            return start + 1;
        }
        Item item;
        item.node.kind = Node::Kind::link;
        item.node.href = MarkdownInline::linkTarget(target, m_api);
        Node text;
        text.text = shown;
        item.node.children.push_back(std::move(text));
        append(std::move(item));
        return match.capturedEnd(0);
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
            const Item& c = m_items[closer];
            if (!c.canClose) {
                closer = c.delimiterNext;
                continue;
            }
            int opener = c.delimiterPrevious;
            bool found = false;
            while (opener > openersBottom[slot(c)]) {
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

    int firstDelimiterAfter(int bottom) const
    {
        int first = -1;
        for (int index = m_lastDelimiter; index > bottom; index = m_items[index].delimiterPrevious)
            first = index;
        return first;
    }

    int depthBetween(int from, int until) const
    {
        int depth = 0;
        for (int index = m_items[from].next; index >= 0 && index != until; index = m_items[index].next)
            depth = std::max(depth, m_items[index].node.depth);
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
        for (int index = from; index >= 0 && index != until; index = m_items[index].next)
            nodes.push_back(std::move(m_items[index].node));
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
    const APIClient& m_api;
    std::vector<Item> m_items;
    std::vector<Bracket> m_brackets;
    int m_first = -1;
    int m_last = -1;
    int m_lastDelimiter = -1;
};

QString escaped(const QString& text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return html;
}

void writeHtml(const std::vector<Node>& nodes, const QString& codeOpen, QString& html)
{
    for (const Node& node : nodes) {
        switch (node.kind) {
        case Node::Kind::text:
            html += escaped(node.text);
            break;
        case Node::Kind::code:
            html += codeOpen + escaped(node.text) + QLatin1String("</code>");
            break;
        case Node::Kind::emphasis:
            html += QLatin1String("<i>");
            writeHtml(node.children, codeOpen, html);
            html += QLatin1String("</i>");
            break;
        case Node::Kind::strong:
            html += QLatin1String("<b>");
            writeHtml(node.children, codeOpen, html);
            html += QLatin1String("</b>");
            break;
        case Node::Kind::strike:
            html += QLatin1String("<s>");
            writeHtml(node.children, codeOpen, html);
            html += QLatin1String("</s>");
            break;
        case Node::Kind::link:
            if (node.href) {
                html += QLatin1String("<a href=\"") +
                        QString::fromUtf8(node.href->toEncoded()).toHtmlEscaped() + QLatin1String("\">");
                writeHtml(node.children, codeOpen, html);
                html += QLatin1String("</a>");
            } else {
                writeHtml(node.children, codeOpen, html);
            }
            break;
        }
    }
}

} // namespace

QString MarkdownInline::rewriteMentions(const QString& text)
{
    static const QRegularExpression mention(QStringLiteral(R"((?<![\w`])@([A-Za-z0-9][A-Za-z0-9-]*))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QString rewritten = text;
    return rewritten.replace(mention, QStringLiteral(R"(**@\1**)"));
}

QString MarkdownInline::toHtml(const QString& text, const APIClient& api, const QString& codeFamily)
{
    const QString rewritten = rewriteMentions(text);
    QString family = codeFamily;
    family.remove(QLatin1Char('\'')).remove(QLatin1Char(';'));
    const QString codeOpen = QStringLiteral("<code style=\"font-family:'%1'\">").arg(family.toHtmlEscaped());
    QString html;
    writeHtml(Reader(rewritten, api).read(), codeOpen, html);
    return html;
}

std::optional<QUrl> MarkdownInline::linkTarget(const QString& destination, const APIClient& api)
{
    const QUrl url(destination);
    if (isOpenable(url))
        return url;
    if (url.scheme().isEmpty())
        return api.mediaURL(destination);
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

std::optional<QUrl> MarkdownInline::videoURL(const QString& text, const APIClient& api)
{
    if (text.contains(QLatin1Char(' ')) || !isVideo(text))
        return std::nullopt;
    return api.mediaURL(text);
}

} // namespace zelvane
