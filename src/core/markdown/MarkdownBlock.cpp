/*
 * Builds, compares, hashes and prints the blocks of parsed markdown. A factory starts from the
 * private constructor, which sets only the type, and fills the shared members that type uses.
 * Equality, hashing and the unguarded accessors then rely on the other members still holding their
 * defaults. Blocks that hold blocks are compared, hashed and printed by recursion through their
 * lists. A new type needs a factory and a case in both switches below.
 */
#include "core/markdown/MarkdownBlock.h"

#include <QDebug>
#include <QHashFunctions>

namespace zelvane {

MarkdownBlock MarkdownBlock::heading(qint64 level, QString text)
{
    MarkdownBlock block(Type::heading);
    block.m_number = level;
    block.m_first = std::move(text);
    return block;
}

// Given an empty text, this equals a default-constructed block, whose type is paragraph too.
MarkdownBlock MarkdownBlock::paragraph(QString text)
{
    MarkdownBlock block(Type::paragraph);
    block.m_first = std::move(text);
    return block;
}

MarkdownBlock MarkdownBlock::bullet(qint64 indent, QString marker, QString text)
{
    MarkdownBlock block(Type::bullet);
    block.m_number = indent;
    // The marker goes into the second text and the item's own text into the first, where text()
    // looks for it. An ordered item made with indent 0, marker "3." and text "Milk" holds m_number
    // 0, m_second "3." and m_first "Milk".
    block.m_second = std::move(marker);
    block.m_first = std::move(text);
    return block;
}

MarkdownBlock MarkdownBlock::task(qint64 indent, bool done, QString text)
{
    MarkdownBlock block(Type::task);
    block.m_number = indent;
    // done() returns this member without checking the type, so no other factory may set it.
    block.m_done = done;
    block.m_first = std::move(text);
    return block;
}

MarkdownBlock MarkdownBlock::quote(QList<MarkdownBlock> blocks)
{
    MarkdownBlock block(Type::quote);
    // blocks() does not check the type either: it is empty for a heading or a table only because
    // their factories leave m_blocks alone.
    block.m_blocks = std::move(blocks);
    return block;
}

MarkdownBlock MarkdownBlock::callout(QString kind, QList<MarkdownBlock> blocks)
{
    MarkdownBlock block(Type::callout);
    // The kind shares m_first with the texts of other types. text() still gives an empty string
    // for a callout, because hasText() leaves that type out.
    block.m_first = std::move(kind);
    block.m_blocks = std::move(blocks);
    return block;
}

MarkdownBlock MarkdownBlock::code(QString text)
{
    MarkdownBlock block(Type::code);
    block.m_first = std::move(text);
    return block;
}

MarkdownBlock MarkdownBlock::table(QStringList header, QList<QStringList> rows)
{
    MarkdownBlock block(Type::table);
    block.m_header = std::move(header);
    block.m_rows = std::move(rows);
    return block;
}

MarkdownBlock MarkdownBlock::details(QString summary, QList<MarkdownBlock> blocks)
{
    MarkdownBlock block(Type::details);
    block.m_first = std::move(summary);
    block.m_blocks = std::move(blocks);
    return block;
}

MarkdownBlock MarkdownBlock::image(QString alt, QString url)
{
    MarkdownBlock block(Type::image);
    block.m_first = std::move(alt);
    block.m_second = std::move(url);
    return block;
}

MarkdownBlock MarkdownBlock::rule()
{
    return MarkdownBlock(Type::rule);
}

const QString& MarkdownBlock::empty()
{
    // The accessors return references, so the empty answer has to be an object that outlives the
    // call. A static one serves every block, and its initialization is thread-safe.
    static const QString none;
    return none;
}

// The factories leave every member a type does not use at its default, so
// comparing all members compares exactly the type's own values.
bool operator==(const MarkdownBlock& a, const MarkdownBlock& b)
{
    // The cheap members come first, so blocks of different types or numbers are told apart before
    // any text or nested list is compared.
    return a.m_type == b.m_type && a.m_done == b.m_done && a.m_number == b.m_number &&
           a.m_first == b.m_first && a.m_second == b.m_second && a.m_blocks == b.m_blocks &&
           a.m_header == b.m_header && a.m_rows == b.m_rows;
}

size_t qHash(const MarkdownBlock& block, size_t seed)
{
    using Type = MarkdownBlock::Type;
    QtPrivate::QHashCombine combine;
    // The type goes in first, so that a callout and a details block with the same first text and
    // the same blocks get different input. It counts by its place in the enum, heading as 0 and
    // paragraph as 1, so reordering the enum changes the hashes.
    seed = combine(seed, static_cast<int>(block.m_type));
    // Only the members a type uses are hashed. Equal blocks still hash alike, since equality
    // compares these same members among others. A value added to a type must be added to its case
    // too, or blocks that differ only there will collide.
    switch (block.m_type) {
    case Type::heading:
        seed = combine(seed, block.m_number);
        return combine(seed, block.m_first);
    case Type::paragraph:
    case Type::code:
        return combine(seed, block.m_first);
    case Type::bullet:
        seed = combine(seed, block.m_number);
        seed = combine(seed, block.m_second);
        return combine(seed, block.m_first);
    case Type::task:
        seed = combine(seed, block.m_number);
        seed = combine(seed, block.m_done);
        return combine(seed, block.m_first);
    case Type::quote:
        // Hashing the list calls this function again for its blocks, so the cost grows with the
        // whole nested content.
        return combine(seed, block.m_blocks);
    case Type::callout:
    case Type::details:
        seed = combine(seed, block.m_first);
        return combine(seed, block.m_blocks);
    case Type::table:
        seed = combine(seed, block.m_header);
        return combine(seed, block.m_rows);
    case Type::image:
        seed = combine(seed, block.m_first);
        return combine(seed, block.m_second);
    case Type::rule:
        // A rule has no values, so its type alone makes the hash, and any two rules are equal.
        break;
    }
    return seed;
}

QDebug operator<<(QDebug debug, const MarkdownBlock& block)
{
    using Type = MarkdownBlock::Type;
    // Restores the caller's spacing and quoting settings on return, so nospace() does not leak
    // into the rest of the log line.
    QDebugStateSaver saver(debug);
    debug.nospace();
    switch (block.type()) {
    case Type::heading:
        return debug << "heading(" << block.level() << ", " << block.text() << ')';
    case Type::paragraph:
        return debug << "paragraph(" << block.text() << ')';
    case Type::bullet:
        return debug << "bullet(" << block.indent() << ", " << block.marker() << ", " << block.text() << ')';
    case Type::task:
        return debug << "task(" << block.indent() << ", " << block.done() << ", " << block.text() << ')';
    case Type::quote:
        return debug << "quote(" << block.blocks() << ')';
    case Type::callout:
        return debug << "callout(" << block.kind() << ", " << block.blocks() << ')';
    case Type::code:
        return debug << "code(" << block.text() << ')';
    case Type::table:
        return debug << "table(" << block.header() << ", " << block.rows() << ')';
    case Type::details:
        return debug << "details(" << block.summary() << ", " << block.blocks() << ')';
    case Type::image:
        return debug << "image(" << block.alt() << ", " << block.url() << ')';
    case Type::rule:
        return debug << "rule";
    }
    return debug;
}

} // namespace zelvane
