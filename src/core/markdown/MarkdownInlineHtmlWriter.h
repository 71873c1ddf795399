#pragma once

#include "core/markdown/MarkdownInlineReader.h"
#include "core/markdown/MarkdownLongText.h"

#include <QString>
#include <QStringView>

namespace zelvane {

// Writes what the inline reader read as rich text, escaping every character the
// user wrote. Mentions are marked here, after the inline reading and only in
// plain text runs, so that link addresses, code spans and text that is strong
// already stay as written.
class MarkdownInlineHtmlWriter {
public:
    using Node = MarkdownInlineNode;

    // `source` is the text the nodes were read from (a mention at the start of
    // a node looks at the character before it there); `codeOpen` is the tag
    // that opens a code span.
    MarkdownInlineHtmlWriter(const QString& source, const QString& codeOpen)
        : m_source(source), m_codeOpen(codeOpen)
    {
    }

    // Writes the text `reader` read.
    void write(MarkdownInlineReader& reader);

    const QString& html() const { return m_html; }

private:
    using Item = MarkdownInlineReader::Item;

    // The pieces from `first` to the end of their list.
    void write(int first, bool strong);
    // Their text without tags: an image's description. Mentions are still
    // marked in it.
    void writePlain(int first, bool strong);
    // Appends the characters escaped, line breaks as "<br/>".
    void writeEscaped(QStringView text);
    void writeCode(const Item& code);
    static bool isWordCharacter(char32_t c);
    // The character of the source just before `at`, whole even when it is
    // outside the Basic Multilingual Plane.
    char32_t characterBefore(qsizetype at) const;
    // Whether the character at `at` of the source follows a backslash that
    // escapes it: "\\@name" is no mention.
    bool isEscaped(qsizetype at) const;
    // "@" not after a word character or a backtick, then a letter or digit,
    // then letters, digits and hyphens.
    void writeText(const Item& piece, bool strong);

    const QString& m_source;
    const QString& m_codeOpen;
    const MarkdownInlineReader* m_reader = nullptr;
    QString m_html;
    MarkdownLongText::RunCounter m_runs;
};

} // namespace zelvane
