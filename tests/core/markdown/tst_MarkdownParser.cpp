#include "core/markdown/MarkdownParser.h"

#include <QSet>
#include <QTest>

using namespace zelvane;

using Block = MarkdownBlock;
using Blocks = QList<MarkdownBlock>;

namespace {

Block para(const QString& text)
{
    return Block::paragraph(text);
}

Block bullet(qint64 indent, const QString& text, const QString& marker = QStringLiteral("•"))
{
    return Block::bullet(indent, marker, text);
}

// How deep quotes, callouts and sections nest, and the innermost block.
int nestingOf(const Blocks& blocks, Block* innermost)
{
    int depth = 0;
    const Blocks* level = &blocks;
    while (level->size() == 1 && !level->front().blocks().isEmpty()) {
        ++depth;
        level = &level->front().blocks();
    }
    if (!level->isEmpty())
        *innermost = level->front();
    return depth;
}

} // namespace

Q_DECLARE_METATYPE(MarkdownBlock)

class TestMarkdownParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Blocks>("blocks");

        // Paragraphs and blank lines.
        QTest::newRow("empty") << "" << Blocks{};
        QTest::newRow("blank lines only") << " \n\t\n\u00a0\n" << Blocks{};
        QTest::newRow("lines join") << "Line one\nLine two" << Blocks{para("Line one\nLine two")};
        QTest::newRow("blank line parts")
            << "Line one\n\nLine two" << Blocks{para("Line one"), para("Line two")};
        QTest::newRow("trimmed") << "  indented text  \n\tnext\t" << Blocks{para("indented text\nnext")};
        QTest::newRow("four blanks are no code") << "    code?" << Blocks{para("code?")};

        // Headings and rules.
        QTest::newRow("heading") << "# Title" << Blocks{Block::heading(1, "Title")};
        QTest::newRow("closing hashes stay") << "## Title ##" << Blocks{Block::heading(2, "Title ##")};
        QTest::newRow("six") << "###### Six" << Blocks{Block::heading(6, "Six")};
        QTest::newRow("seven is text") << "####### Seven" << Blocks{para("####### Seven")};
        QTest::newRow("no blank after marks") << "#Title" << Blocks{para("#Title")};
        QTest::newRow("heading ends paragraph")
            << "text\n# Heading" << Blocks{para("text"), Block::heading(1, "Heading")};
        for (const char* rule : {"---", "***", "___", "-----", "  ***  "})
            QTest::addRow("rule %s", rule) << rule << Blocks{Block::rule()};
        QTest::newRow("spaced dashes are an item") << "- - -" << Blocks{bullet(0, "- -")};
        QTest::newRow("mixed marks") << "-*-" << Blocks{para("-*-")};
        QTest::newRow("bold") << "**bold**" << Blocks{para("**bold**")};

        // Items.
        QTest::newRow("star") << "* item" << Blocks{bullet(0, "item")};
        QTest::newRow("plus") << "+ item" << Blocks{bullet(0, "item")};
        QTest::newRow("dash") << "- item" << Blocks{bullet(0, "item")};
        QTest::newRow("two spaces") << "  - item" << Blocks{bullet(1, "item")};
        QTest::newRow("three spaces") << "   - item" << Blocks{bullet(1, "item")};
        QTest::newRow("four spaces") << "    - item" << Blocks{bullet(2, "item")};
        QTest::newRow("one tab") << "\t- item" << Blocks{bullet(0, "item")};
        QTest::newRow("bare dash") << "-" << Blocks{para("-")};
        QTest::newRow("dash and blank") << "- " << Blocks{bullet(0, "")};
        QTest::newRow("ordered") << "1. first" << Blocks{bullet(0, "first", "1.")};
        QTest::newRow("parenthesis shows a dot") << "2) second" << Blocks{bullet(0, "second", "2.")};
        QTest::newRow("not renumbered") << "7. a\n7. b" << Blocks{bullet(0, "a", "7."), bullet(0, "b", "7.")};
        QTest::newRow("decimal number") << "1.5 is a number" << Blocks{para("1.5 is a number")};
        QTest::newRow("arabic-indic digits") << "\u0663. item" << Blocks{bullet(0, "item", "\u0663.")};
        QTest::newRow("done") << "- [x] done" << Blocks{Block::task(0, true, "done")};
        QTest::newRow("done upper") << "- [X] done" << Blocks{Block::task(0, true, "done")};
        QTest::newRow("open") << "  * [ ] open" << Blocks{Block::task(1, false, "open")};
        QTest::newRow("box without blank") << "- [x]done" << Blocks{bullet(0, "[x]done")};
        QTest::newRow("item ends paragraph") << "text\n- item" << Blocks{para("text"), bullet(0, "item")};

        // Quotes and callouts.
        QTest::newRow("empty quote") << ">" << Blocks{Block::quote({})};
        QTest::newRow("quote") << "> one\n>two" << Blocks{Block::quote({para("one\ntwo")})};
        QTest::newRow("no lazy continuation")
            << "> quoted\nnot quoted" << Blocks{Block::quote({para("quoted")}), para("not quoted")};
        QTest::newRow("blank line ends quote")
            << "> a\n\n> b" << Blocks{Block::quote({para("a")}), Block::quote({para("b")})};
        QTest::newRow("nested quote")
            << "> > text\n> outer" << Blocks{Block::quote({Block::quote({para("text")}), para("outer")})};
        QTest::newRow("blocks inside quote")
            << "> # Head\n> - item" << Blocks{Block::quote({Block::heading(1, "Head"), bullet(0, "item")})};
        QTest::newRow("callout") << "> [!WARNING]\n> Careful"
                                 << Blocks{Block::callout("warning", {para("Careful")})};
        QTest::newRow("callout alone") << "> [!tip]" << Blocks{Block::callout("tip", {})};
        QTest::newRow("callout with text on its line")
            << "> [!NOTE] inline text" << Blocks{Block::quote({para("[!NOTE] inline text")})};
        QTest::newRow("unknown kind") << "> [!info]" << Blocks{Block::quote({para("[!info]")})};

        // Fenced code.
        QTest::newRow("code") << "```js\n  let a = 1\n```" << Blocks{Block::code("  let a = 1")};
        QTest::newRow("closing fence with text")
            << "```\na\n```c\nafter" << Blocks{Block::code("a"), para("after")};
        QTest::newRow("unclosed fence")
            << "text\n```\na\n\n# b" << Blocks{para("text"), Block::code("a\n\n# b")};
        QTest::newRow("backticks inside tildes") << "~~~\n```\n~~~" << Blocks{Block::code("```")};
        QTest::newRow("empty code") << "```\n```" << Blocks{Block::code("")};

        // Details sections.
        QTest::newRow("details") << "<details>\n<summary>More</summary>\nBody\n</details>\nafter"
                                 << Blocks{Block::details("More", {para("Body")}), para("after")};
        QTest::newRow("upper case opens")
            << "<DETAILS>\nBody" << Blocks{Block::details("Details", {para("Body")})};
        QTest::newRow("summary on opening line ignored")
            << "<details><summary>Inline</summary>\nBody\n</details>"
            << Blocks{Block::details("Details", {para("Body")})};
        QTest::newRow("inner summary wins")
            << "<details>\n<summary>Outer</summary>\n<details>\n<summary>Inner</summary>\n- "
               "x\n</details>\n</details>"
            << Blocks{Block::details("Inner", {Block::details("Details", {bullet(0, "x")})})};

        // Tables.
        QTest::newRow("table") << "| a | b |\n|---|:---:|\n| 1 | 2 |\n| 3 |\nafter"
                               << Blocks{Block::table({"a", "b"}, {{"1", "2"}, {"3"}}), para("after")};
        QTest::newRow("no separator") << "a | b\nnot a separator" << Blocks{para("a | b\nnot a separator")};
        QTest::newRow("single dash separator") << "a | b\n-" << Blocks{Block::table({"a", "b"}, {})};
        QTest::newRow("empty cell") << "| a | | b |\n|-|-|-|" << Blocks{Block::table({"a", "", "b"}, {})};
        QTest::newRow("lone pipe") << "|\n-" << Blocks{Block::table({""}, {})};
        QTest::newRow("table ends paragraph")
            << "text\na | b\n--|--" << Blocks{para("text"), Block::table({"a", "b"}, {})};

        // Images.
        QTest::newRow("image") << "![logo](img/logo.png)" << Blocks{Block::image("logo", "img/logo.png")};
        QTest::newRow("title dropped")
            << "![logo](img/logo.png \"The logo\")" << Blocks{Block::image("logo", "img/logo.png")};
        QTest::newRow("image and text") << "![a](b) more" << Blocks{para("![a](b) more")};

        // Line ends and Unicode blanks.
        QTest::newRow("crlf") << "one\r\ntwo\r\n\r\nthree" << Blocks{para("one\ntwo"), para("three")};
        QTest::newRow("lone cr stays in the line") << "# Title\rmore" << Blocks{para("# Title\rmore")};
        QTest::newRow("lone cr at the end") << "# Title\r" << Blocks{Block::heading(1, "Title")};
        QTest::newRow("lone cr is no blank line") << "a\n\r" << Blocks{para("a\n\r")};
        QTest::newRow("cr before crlf") << "a\r\r\nb" << Blocks{para("a\r\nb")};
        QTest::newRow("line separator inside") << "# One\u2028Two" << Blocks{para("# One\u2028Two")};
        QTest::newRow("line separator at the end") << "---\u2028" << Blocks{Block::rule()};
        QTest::newRow("line separator as white space")
            << "#\u2028Title" << Blocks{Block::heading(1, "Title")};
        QTest::newRow("nbsp is trimmed") << "\u00a0# Title\u00a0" << Blocks{Block::heading(1, "Title")};
        QTest::newRow("nbsp after marks") << "-\u00a0item" << Blocks{bullet(0, "item")};
        QTest::newRow("nbsp indent") << "\u00a0\u00a0- item" << Blocks{bullet(1, "item")};
        QTest::newRow("ideographic space") << "\u3000> q" << Blocks{Block::quote({para("q")})};
        QTest::newRow("vertical tab is no blank") << "\u000b" << Blocks{para("\u000b")};

        // Prefixes are whole characters.
        QTest::newRow("combining mark after quote mark") << ">\u0338 x" << Blocks{para(">\u0338 x")};
        QTest::newRow("combining mark after fence") << "```\u0301\ncode" << Blocks{para("```\u0301\ncode")};
        QTest::newRow("combining mark after tag")
            << "<details\u0301>\nx" << Blocks{para("<details\u0301>\nx")};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Blocks, blocks);
        QCOMPARE(MarkdownParser::parse(text), blocks);
    }

    // Other users' text must not be able to exhaust the stack: nesting stops
    // at the cap and the rest is paragraph text.
    void nestingIsCapped_data()
    {
        const int cap = MarkdownParser::maxNesting;
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("depth");
        QTest::addColumn<Block>("innermost");
        QTest::newRow("at the cap") << QString(">").repeated(cap) + " x" << cap << para("x");
        QTest::newRow("one beyond") << QString(">").repeated(cap + 1) + " x" << cap << para("> x");
        QTest::newRow("100000 marks") << QString(">").repeated(100000) + " deep" << cap
                                      << para(QString(">").repeated(100000 - cap) + " deep");
        QTest::newRow("100000 spaced marks") << QString("> ").repeated(100000) + "deep" << cap
                                             << para(QString("> ").repeated(100000 - cap) + "deep");
        QTest::newRow("100000 lines")
            << QString(">").repeated(100000) + "\n" + QString(">").repeated(100000) << cap
            << para(QString(">").repeated(100000 - cap) + "\n" + QString(">").repeated(100000 - cap));
        QTest::newRow("100000 sections") << QString("<details>\n").repeated(100000) + "x" << cap
                                         << para(QString("<details>\n").repeated(100000 - cap) + "x");
        QTest::newRow("callouts") << QString("> [!NOTE]\n").repeated(1) + QString(">").repeated(100000) + " x"
                                  << cap << para(QString(">").repeated(100000 - cap) + " x");
    }

    void nestingIsCapped()
    {
        QFETCH(QString, text);
        QFETCH(int, depth);
        QFETCH(Block, innermost);
        Block found;
        QCOMPARE(nestingOf(MarkdownParser::parse(text), &found), depth);
        QCOMPARE(found, innermost);
    }

    // The parser's work grows with the text, whatever its shape: within a
    // fixed number of steps per character, and four times the text takes
    // about four times the steps.
    void parsingIsLinear_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("quote marks") << ">";
        QTest::newRow("spaced quote marks") << "> ";
        QTest::newRow("quoted lines")
            << "> > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > x\n";
        QTest::newRow("sections") << "<details>\n";
        QTest::newRow("sections in quotes") << "> <details>\n> > ";
        QTest::newRow("tables") << "|a|b|\n|-|-|\n";
        QTest::newRow("pipes") << "|\n";
        QTest::newRow("fences") << "```\n";
        QTest::newRow("items") << "- [ ] ";
        QTest::newRow("words") << "word ";
    }
    void parsingIsLinear()
    {
        QFETCH(QString, unit);
        const auto text = [&unit](qsizetype length) {
            return unit.repeated(length / unit.size() + 1).left(length);
        };
        const qint64 small = MarkdownParser::parsingSteps(text(10'000));
        const qint64 large = MarkdownParser::parsingSteps(text(40'000));
        QVERIFY2(large <= 5 * small, qPrintable(QStringLiteral("%1 → %2").arg(small).arg(large)));
        QVERIFY2(large <= MarkdownParser::maxStepsPerCharacter * 40'001, qPrintable(QString::number(large)));
    }

    // Block texts are parts of the parsed text that share its storage: each
    // stays as it was parsed when the text changes or goes, and changing one
    // leaves the others and the text alone.
    void textsStandOnTheirOwn()
    {
        QString source =
            QStringLiteral("# Title\n\nfirst line\nsecond line\n\n- item\n| a | b |\n|---|---|\n| c | d |");
        const QString original = source;
        QList<MarkdownBlock> blocks = MarkdownParser::parse(source);
        QCOMPARE(blocks.size(), 4);
        source[2] = u'X';
        source.append(QStringLiteral(" more"));
        QCOMPARE(blocks[0].text(), QStringLiteral("Title"));
        QCOMPARE(blocks[1].text(), QStringLiteral("first line\nsecond line"));
        source.clear();
        QString title = blocks[0].text();
        title.append(QStringLiteral(" grown past its end"));
        title[0] = u't';
        QCOMPARE(title, QStringLiteral("title grown past its end"));
        QCOMPARE(blocks[0].text(), QStringLiteral("Title"));
        QCOMPARE(blocks[1].text(), QStringLiteral("first line\nsecond line"));
        QCOMPARE(blocks[2].text(), QStringLiteral("item"));
        QCOMPARE(blocks[3].header(), QStringList({"a", "b"}));
        // The last holder of the storage may grow its text in place.
        QString cell = blocks[3].rows().value(0).value(0);
        blocks.clear();
        cell.append(QStringLiteral("ell"));
        QCOMPARE(cell, QStringLiteral("cell"));
        QCOMPARE(
            original,
            QStringLiteral("# Title\n\nfirst line\nsecond line\n\n- item\n| a | b |\n|---|---|\n| c | d |"));
        // A text without storage of its own (a literal) is copied.
        const QList<MarkdownBlock> literal = MarkdownParser::parse(QStringLiteral("plain"));
        QCOMPARE(literal.value(0).text(), QStringLiteral("plain"));
    }

    void equalityAndHashing()
    {
        const Blocks blocks{para("x"),
                            para("x"),
                            Block::code("x"),
                            Block::quote({para("x")}),
                            Block::quote({para("x")}),
                            Block::quote({para("y")}),
                            Block::table({"a"}, {{"1"}}),
                            Block::table({"a"}, {{"1"}}),
                            Block::table({"a"}, {{"1", ""}}),
                            Block::rule(),
                            Block::rule()};
        const QSet<Block> distinct(blocks.begin(), blocks.end());
        QCOMPARE(distinct.size(), 7);
        QVERIFY(para("x") != Block::heading(0, "x"));
        QVERIFY(Block::bullet(0, "•", "x") != Block::task(0, false, "x"));
        QCOMPARE(Block::heading(2, "x").text(), "x");
        QCOMPARE(Block::code("x").level(), 0);
        QVERIFY(Block::image("a", "u").text().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMarkdownParser)
#include "tst_MarkdownParser.moc"
