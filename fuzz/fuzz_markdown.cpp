// Other users' markdown, as any bytes: the parser and the plain-text
// conversion must neither crash nor break their promises, and the parser
// must not do more than a fixed amount of work per character (so that a new
// path through it that is slower than linear shows here).

#include "core/markdown/MarkdownParser.h"
#include "core/markdown/MarkdownPlainText.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace zelvane;

namespace {

int depthOf(const QList<MarkdownBlock>& blocks)
{
    int depth = 0;
    for (const MarkdownBlock& block : blocks) {
        if (!block.blocks().isEmpty())
            depth = std::max(depth, 1 + depthOf(block.blocks()));
    }
    return depth;
}

bool paragraphsAreFilled(const QList<MarkdownBlock>& blocks)
{
    for (const MarkdownBlock& block : blocks) {
        if (block.type() == MarkdownBlock::Type::paragraph && block.text().isEmpty())
            return false;
        if (!paragraphsAreFilled(block.blocks()))
            return false;
    }
    return true;
}

// One line, single spaces, nothing blank at either end.
bool isOneTidyLine(const QString& text)
{
    if (text.startsWith(u' ') || text.endsWith(u' '))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSpace() && (c != u' ' || (i > 0 && text[i - 1] == u' ')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    if (MarkdownParser::parsingSteps(text) > MarkdownParser::maxStepsPerCharacter * (text.size() + 1))
        std::abort();

    const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
    if (depthOf(blocks) > MarkdownParser::maxNesting || !paragraphsAreFilled(blocks))
        std::abort();

    if (!isOneTidyLine(MarkdownPlainText::convert(text)))
        std::abort();
    return 0;
}
