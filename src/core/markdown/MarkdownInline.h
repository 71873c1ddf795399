#pragma once

// The inline markup of one markdown text (emphasis, strong emphasis,
// strikethrough, code spans, links, autolinks, backslash escapes and
// mentions) turned into rich text for Qt's text widgets.
//
// Everything the user wrote is escaped before any tag is added, so raw HTML
// in a text ("<img src=file:///…>", "<a href=…>") shows as the characters
// typed and never as markup. Inline images show their alt text and are never
// loaded. Links keep their address only when it is http, https or mailto, or
// when it has no scheme and resolves to a media address of the service;
// every other link keeps its text and loses its address.
//
// No block syntax is read: "# x" and "- x" stay as written, and white space
// and line breaks are kept.

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace zelvane {

class MarkdownInline {
public:
    // How an address without a scheme becomes a loadable address (the
    // service's media addresses); nothing when it does not resolve.
    using MediaResolver = std::function<std::optional<QUrl>(const QString&)>;

    // The rich text (HTML) of a text with inline markup. "@name" after
    // anything but a word character or a backtick shows in bold, in plain
    // text runs only. Code spans take the font family given, so that they
    // match code blocks.
    static QString toHtml(const QString& text, const MediaResolver& resolve,
                          const QString& codeFamily = QStringLiteral("monospace"));

    // The work the reader does for a text, in elementary steps (characters
    // and list items visited). It grows linearly with the text's length:
    // at most `maxStepsPerCharacter` per character, which tests and the
    // fuzz target hold it to.
    static qint64 readingSteps(const QString& text);
    static constexpr int maxStepsPerCharacter = 64;

    // Where a link may point: http and https addresses with a host and
    // mailto addresses (any case), as `LinkAddress::webOrMail` keeps them;
    // addresses without a scheme as `resolve` gives them; nothing for
    // everything else.
    static std::optional<QUrl> linkTarget(const QString& destination, const MediaResolver& resolve);

    // True when the text ends in a video extension (mp4, mov, webm, any
    // case), optionally followed by a query.
    static bool isVideo(const QString& text);

    // The media address of a paragraph that is one video address: nothing
    // when the text holds a space, is no video name, or does not resolve.
    static std::optional<QUrl> videoURL(const QString& text, const MediaResolver& resolve);
};

} // namespace zelvane
