#pragma once

// One block of parsed markdown: a heading, a paragraph, a list or task item, a
// quote, a callout, fenced code, a table, a collapsible section, an image line
// or a rule. Quotes, callouts and sections hold blocks of their own.
//
// A plain value: two blocks are equal when they are of the same type and all
// their values are equal. Inline markup (emphasis, links, code spans) stays in
// the texts; the renderer reads it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QDebug;

namespace zelvane {

class MarkdownBlock {
public:
    // In the order that hashing counts them.
    enum class Type : quint8 {
        heading,
        paragraph,
        bullet,
        task,
        quote,
        callout,
        code,
        table,
        details,
        image,
        rule
    };

    MarkdownBlock() = default; // an empty paragraph

    static MarkdownBlock heading(qint64 level, QString text);
    static MarkdownBlock paragraph(QString text);
    // `marker` is what the item shows: "•" for a bullet, "3." for an ordered item.
    static MarkdownBlock bullet(qint64 indent, QString marker, QString text);
    static MarkdownBlock task(qint64 indent, bool done, QString text);
    static MarkdownBlock quote(QList<MarkdownBlock> blocks);
    // `kind` in lower case: "note", "tip", "important", "warning" or "caution".
    static MarkdownBlock callout(QString kind, QList<MarkdownBlock> blocks);
    static MarkdownBlock code(QString text);
    static MarkdownBlock table(QStringList header, QList<QStringList> rows);
    static MarkdownBlock details(QString summary, QList<MarkdownBlock> blocks);
    static MarkdownBlock image(QString alt, QString url);
    static MarkdownBlock rule();

    Type type() const { return m_type; }

    // Each accessor answers for the types named beside it, and gives an empty
    // value (0, false, empty text or list) for every other type.
    qint64 level() const { return m_type == Type::heading ? m_number : 0; } // heading
    qint64 indent() const { return isItem() ? m_number : 0; }               // bullet, task
    bool done() const { return m_done; }                                    // task
    const QString& text() const
    {
        return hasText() ? m_first : empty();
    } // heading, paragraph, bullet, task, code
    const QString& marker() const { return m_type == Type::bullet ? m_second : empty(); }  // bullet
    const QString& kind() const { return m_type == Type::callout ? m_first : empty(); }    // callout
    const QString& summary() const { return m_type == Type::details ? m_first : empty(); } // details
    const QString& alt() const { return m_type == Type::image ? m_first : empty(); }       // image
    const QString& url() const { return m_type == Type::image ? m_second : empty(); }      // image
    const QList<MarkdownBlock>& blocks() const { return m_blocks; } // quote, callout, details
    const QStringList& header() const { return m_header; }          // table
    const QList<QStringList>& rows() const { return m_rows; }       // table

    friend bool operator==(const MarkdownBlock& a, const MarkdownBlock& b);
    friend bool operator!=(const MarkdownBlock& a, const MarkdownBlock& b) { return !(a == b); }
    friend size_t qHash(const MarkdownBlock& block, size_t seed);

private:
    explicit MarkdownBlock(Type type) : m_type(type) {}
    bool isItem() const { return m_type == Type::bullet || m_type == Type::task; }
    bool hasText() const
    {
        return m_type == Type::heading || m_type == Type::paragraph || isItem() || m_type == Type::code;
    }
    static const QString& empty();

    // Values share a few members between the types, so that a block stays
    // small: the number is a heading's level or an item's indent, the first
    // text a text, kind, summary or alt text, the second a marker or address.
    Type m_type = Type::paragraph;
    bool m_done = false;
    qint64 m_number = 0;
    QString m_first;
    QString m_second;
    QList<MarkdownBlock> m_blocks;
    QStringList m_header;
    QList<QStringList> m_rows;
};

size_t qHash(const MarkdownBlock& block, size_t seed = 0);
QDebug operator<<(QDebug debug, const MarkdownBlock& block);

} // namespace zelvane

Q_DECLARE_TYPEINFO(zelvane::MarkdownBlock, Q_RELOCATABLE_TYPE);
