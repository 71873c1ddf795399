/*
 * Entry points for inline markup: rich text, the reader's step count, and the rules for link and
 * video addresses. For rich text the reader parses the source, and the writer walks the result and
 * collects the HTML.
 */
#include "core/markdown/MarkdownInline.h"

#include "core/markdown/MarkdownInlineHtmlWriter.h"
#include "core/markdown/MarkdownInlineReader.h"
#include "core/text/LinkAddress.h"

#include <QRegularExpression>

namespace zelvane {

QString MarkdownInline::toHtml(const QString& text, const MediaResolver& resolve, const QString& codeFamily)
{
    QString family = codeFamily;
    // The family stands in single quotes inside a style attribute, where a quote would end the
    // name and a semicolon the declaration. "Fira'Mono;" becomes "FiraMono".
    family.remove(QLatin1Char('\'')).remove(QLatin1Char(';'));
    const QString codeOpen = QStringLiteral("<code style=\"font-family:'%1'\">").arg(family.toHtmlEscaped());
    // A text longer than the reader's limit is shown escaped, with no markup read.
    if (text.size() > MarkdownInlineReader::maxLength)
        return text.toHtmlEscaped();
    MarkdownInlineHtmlWriter writer(text, codeOpen);
    MarkdownInlineReader reader(text, resolve);
    writer.write(reader);
    return writer.html();
}

qint64 MarkdownInline::readingSteps(const QString& text)
{
    const MediaResolver none = [](const QString&) { return std::optional<QUrl>(); };
    MarkdownInlineReader reader(text, none);
    reader.read();
    return reader.steps();
}

std::optional<QUrl> MarkdownInline::linkTarget(const QString& destination, const MediaResolver& resolve)
{
    const QUrl url(destination);
    if (auto target = LinkAddress::webOrMail(url))
        return target;
    // An empty std::function throws when called, so the resolver is tested before use here and in
    // videoURL.
    if (url.scheme().isEmpty() && resolve)
        return resolve(destination);
    return std::nullopt;
}

bool MarkdownInline::isVideo(const QString& text)
{
    // The extension must end the text or be followed by a query: "clip.MP4?t=3" matches,
    // "clip.mp4.txt" does not.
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
