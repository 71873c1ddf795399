// Other users' inline markdown, as any bytes: the inline reader must neither
// crash nor do more than linear work, and what it writes must stay balanced
// markup in which nothing the user typed becomes a tag.

#include "core/markdown/MarkdownInline.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace zelvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    // The bound the tests hold the reader to: a fixed number of steps per
    // character, whatever the text.
    if (MarkdownInline::readingSteps(text) > MarkdownInline::maxStepsPerCharacter * (text.size() + 1))
        std::abort();

    const MarkdownInline::MediaResolver resolve = [](const QString& reference) -> std::optional<QUrl> {
        if (reference.startsWith(QLatin1Char('/')))
            return QUrl(QStringLiteral("https://service.example") + reference);
        return std::nullopt;
    };
    const QString html = MarkdownInline::toHtml(text, resolve);
    // Only the reader's own tags: every "<" it writes opens or closes one
    // of them, and they balance.
    static const QStringList tags{QStringLiteral("b"), QStringLiteral("i"),    QStringLiteral("s"),
                                  QStringLiteral("a"), QStringLiteral("code"), QStringLiteral("br/")};
    int depth = 0;
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const bool closing = html.at(at + 1) == u'/';
        qsizetype nameStart = at + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && html.at(nameEnd) != u'>' && html.at(nameEnd) != u' ')
            ++nameEnd;
        const QString name = html.mid(nameStart, nameEnd - nameStart);
        if (!tags.contains(name))
            std::abort();
        if (name != QLatin1String("br/"))
            depth += closing ? -1 : 1;
        if (depth < 0)
            std::abort();
    }
    if (depth != 0)
        std::abort();
    return 0;
}
