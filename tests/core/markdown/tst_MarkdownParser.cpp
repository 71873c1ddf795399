#include "core/markdown/MarkdownParser.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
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
        QTest::newRow("lines join") << u"Line one\nLine two"_s << Blocks{para(u"Line one\nLine two"_s)};
        QTest::newRow("blank line parts")
            << u"Line one\n\nLine two"_s << Blocks{para(u"Line one"_s), para(u"Line two"_s)};
        QTest::newRow("trimmed") << u"  indented text  \n\tnext\t"_s
                                 << Blocks{para(u"indented text\nnext"_s)};
        QTest::newRow("four blanks are no code") << u"    code?"_s << Blocks{para(u"code?"_s)};

        // Headings and rules.
        QTest::newRow("heading") << u"# Title"_s << Blocks{Block::heading(1, u"Title"_s)};
        QTest::newRow("closing hashes stay") << u"## Title ##"_s << Blocks{Block::heading(2, u"Title ##"_s)};
        QTest::newRow("six") << u"###### Six"_s << Blocks{Block::heading(6, u"Six"_s)};
        QTest::newRow("seven is text") << u"####### Seven"_s << Blocks{para(u"####### Seven"_s)};
        QTest::newRow("no blank after marks") << u"#Title"_s << Blocks{para(u"#Title"_s)};
        QTest::newRow("heading ends paragraph")
            << u"text\n# Heading"_s << Blocks{para(u"text"_s), Block::heading(1, u"Heading"_s)};
        for (const char* rule : {"---", "***", "___", "-----", "  ***  "})
            QTest::addRow("rule %s", rule) << rule << Blocks{Block::rule()};
        QTest::newRow("spaced dashes are an item") << u"- - -"_s << Blocks{bullet(0, u"- -"_s)};
        QTest::newRow("mixed marks") << u"-*-"_s << Blocks{para(u"-*-"_s)};
        QTest::newRow("bold") << u"**bold**"_s << Blocks{para(u"**bold**"_s)};

        // Items.
        QTest::newRow("star") << u"* item"_s << Blocks{bullet(0, u"item"_s)};
        QTest::newRow("plus") << u"+ item"_s << Blocks{bullet(0, u"item"_s)};
        QTest::newRow("dash") << u"- item"_s << Blocks{bullet(0, u"item"_s)};
        QTest::newRow("two spaces") << u"  - item"_s << Blocks{bullet(1, u"item"_s)};
        QTest::newRow("three spaces") << u"   - item"_s << Blocks{bullet(1, u"item"_s)};
        QTest::newRow("four spaces") << u"    - item"_s << Blocks{bullet(2, u"item"_s)};
        QTest::newRow("one tab") << u"\t- item"_s << Blocks{bullet(0, u"item"_s)};
        QTest::newRow("bare dash") << u"-"_s << Blocks{para(u"-"_s)};
        QTest::newRow("dash and blank") << u"- "_s << Blocks{bullet(0, u""_s)};
        QTest::newRow("ordered") << u"1. first"_s << Blocks{bullet(0, u"first"_s, u"1."_s)};
        QTest::newRow("parenthesis shows a dot") << u"2) second"_s << Blocks{bullet(0, u"second"_s, u"2."_s)};
        QTest::newRow("not renumbered")
            << u"7. a\n7. b"_s << Blocks{bullet(0, u"a"_s, u"7."_s), bullet(0, u"b"_s, u"7."_s)};
        QTest::newRow("decimal number") << u"1.5 is a number"_s << Blocks{para(u"1.5 is a number"_s)};
        QTest::newRow("arabic-indic digits")
            << u"\u0663. item"_s << Blocks{bullet(0, u"item"_s, u"\u0663."_s)};
        QTest::newRow("done") << u"- [x] done"_s << Blocks{Block::task(0, true, u"done"_s)};
        QTest::newRow("done upper") << u"- [X] done"_s << Blocks{Block::task(0, true, u"done"_s)};
        QTest::newRow("open") << u"  * [ ] open"_s << Blocks{Block::task(1, false, u"open"_s)};
        QTest::newRow("box without blank") << u"- [x]done"_s << Blocks{bullet(0, u"[x]done"_s)};
        QTest::newRow("item ends paragraph")
            << u"text\n- item"_s << Blocks{para(u"text"_s), bullet(0, u"item"_s)};

        // Quotes and callouts.
        QTest::newRow("empty quote") << ">" << Blocks{Block::quote({})};
        QTest::newRow("quote") << u"> one\n>two"_s << Blocks{Block::quote({para(u"one\ntwo"_s)})};
        QTest::newRow("no lazy continuation")
            << u"> quoted\nnot quoted"_s << Blocks{Block::quote({para(u"quoted"_s)}), para(u"not quoted"_s)};
        QTest::newRow("blank line ends quote")
            << u"> a\n\n> b"_s << Blocks{Block::quote({para(u"a"_s)}), Block::quote({para(u"b"_s)})};
        QTest::newRow("nested quote")
            << u"> > text\n> outer"_s
            << Blocks{Block::quote({Block::quote({para(u"text"_s)}), para(u"outer"_s)})};
        QTest::newRow("blocks inside quote")
            << u"> # Head\n> - item"_s
            << Blocks{Block::quote({Block::heading(1, u"Head"_s), bullet(0, u"item"_s)})};
        QTest::newRow("callout") << u"> [!WARNING]\n> Careful"_s
                                 << Blocks{Block::callout(u"warning"_s, {para(u"Careful"_s)})};
        QTest::newRow("callout alone") << u"> [!tip]"_s << Blocks{Block::callout(u"tip"_s, {})};
        QTest::newRow("callout with text on its line")
            << u"> [!NOTE] inline text"_s << Blocks{Block::quote({para(u"[!NOTE] inline text"_s)})};
        QTest::newRow("unknown kind") << u"> [!info]"_s << Blocks{Block::quote({para(u"[!info]"_s)})};

        // Fenced code.
        QTest::newRow("code") << u"```js\n  let a = 1\n```"_s << Blocks{Block::code(u"  let a = 1"_s)};
        QTest::newRow("closing fence with text")
            << u"```\na\n```c\nafter"_s << Blocks{Block::code(u"a"_s), para(u"after"_s)};
        QTest::newRow("unclosed fence")
            << u"text\n```\na\n\n# b"_s << Blocks{para(u"text"_s), Block::code(u"a\n\n# b"_s)};
        QTest::newRow("backticks inside tildes") << u"~~~\n```\n~~~"_s << Blocks{Block::code(u"```"_s)};
        QTest::newRow("empty code") << u"```\n```"_s << Blocks{Block::code(u""_s)};

        // Details sections.
        QTest::newRow("details") << u"<details>\n<summary>More</summary>\nBody\n</details>\nafter"_s
                                 << Blocks{Block::details(u"More"_s, {para(u"Body"_s)}), para(u"after"_s)};
        QTest::newRow("upper case opens")
            << u"<DETAILS>\nBody"_s << Blocks{Block::details(u"Details"_s, {para(u"Body"_s)})};
        QTest::newRow("summary on opening line ignored")
            << u"<details><summary>Inline</summary>\nBody\n</details>"_s
            << Blocks{Block::details(u"Details"_s, {para(u"Body"_s)})};
        QTest::newRow("inner summary wins")
            << u"<details>\n<summary>Outer</summary>\n<details>\n<summary>Inner</summary>\n- "_s
               u"x\n</details>\n</details>"_s
            << Blocks{Block::details(u"Inner"_s, {Block::details(u"Details"_s, {bullet(0, u"x"_s)})})};

        // Tables.
        QTest::newRow("table") << u"| a | b |\n|---|:---:|\n| 1 | 2 |\n| 3 |\nafter"_s
                               << Blocks{Block::table({u"a"_s, u"b"_s}, {{u"1"_s, u"2"_s}, {u"3"_s}}),
                                         para(u"after"_s)};
        QTest::newRow("no separator")
            << u"a | b\nnot a separator"_s << Blocks{para(u"a | b\nnot a separator"_s)};
        QTest::newRow("single dash separator") << u"a | b\n-"_s << Blocks{Block::table({u"a"_s, u"b"_s}, {})};
        QTest::newRow("empty cell") << u"| a | | b |\n|-|-|-|"_s
                                    << Blocks{Block::table({u"a"_s, u""_s, u"b"_s}, {})};
        QTest::newRow("lone pipe") << u"|\n-"_s << Blocks{Block::table({u""_s}, {})};
        QTest::newRow("table ends paragraph")
            << u"text\na | b\n--|--"_s << Blocks{para(u"text"_s), Block::table({u"a"_s, u"b"_s}, {})};

        // Images.
        QTest::newRow("image") << u"![logo](img/logo.png)"_s
                               << Blocks{Block::image(u"logo"_s, u"img/logo.png"_s)};
        QTest::newRow("title dropped")
            << u"![logo](img/logo.png \"The logo\")"_s << Blocks{Block::image(u"logo"_s, u"img/logo.png"_s)};
        QTest::newRow("image and text") << u"![a](b) more"_s << Blocks{para(u"![a](b) more"_s)};

        // Line ends and Unicode blanks.
        QTest::newRow("crlf") << u"one\r\ntwo\r\n\r\nthree"_s
                              << Blocks{para(u"one\ntwo"_s), para(u"three"_s)};
        QTest::newRow("lone cr stays in the line") << u"# Title\rmore"_s << Blocks{para(u"# Title\rmore"_s)};
        QTest::newRow("lone cr at the end") << u"# Title\r"_s << Blocks{Block::heading(1, u"Title"_s)};
        QTest::newRow("lone cr is no blank line") << u"a\n\r"_s << Blocks{para(u"a\n\r"_s)};
        QTest::newRow("cr before crlf") << u"a\r\r\nb"_s << Blocks{para(u"a\r\nb"_s)};
        QTest::newRow("line separator inside") << u"# One\u2028Two"_s << Blocks{para(u"# One\u2028Two"_s)};
        QTest::newRow("line separator at the end") << "---\u2028" << Blocks{Block::rule()};
        QTest::newRow("line separator as white space")
            << u"#\u2028Title"_s << Blocks{Block::heading(1, u"Title"_s)};
        QTest::newRow("nbsp is trimmed") << u"\u00a0# Title\u00a0"_s << Blocks{Block::heading(1, u"Title"_s)};
        QTest::newRow("nbsp after marks") << u"-\u00a0item"_s << Blocks{bullet(0, u"item"_s)};
        QTest::newRow("nbsp indent") << u"\u00a0\u00a0- item"_s << Blocks{bullet(1, u"item"_s)};
        QTest::newRow("ideographic space") << u"\u3000> q"_s << Blocks{Block::quote({para(u"q"_s)})};
        QTest::newRow("vertical tab is no blank") << u"\u000b"_s << Blocks{para(u"\u000b"_s)};

        // Prefixes are whole characters.
        QTest::newRow("combining mark after quote mark") << u">\u0338 x"_s << Blocks{para(u">\u0338 x"_s)};
        QTest::newRow("combining mark after fence")
            << u"```\u0301\ncode"_s << Blocks{para(u"```\u0301\ncode"_s)};
        QTest::newRow("combining mark after tag")
            << u"<details\u0301>\nx"_s << Blocks{para(u"<details\u0301>\nx"_s)};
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
        QTest::newRow("at the cap") << QString(u">"_s).repeated(cap) + u" x"_s << cap << para(u"x"_s);
        QTest::newRow("one beyond") << QString(u">"_s).repeated(cap + 1) + u" x"_s << cap << para(u"> x"_s);
        QTest::newRow("100000 marks") << QString(u">"_s).repeated(100000) + u" deep"_s << cap
                                      << para(QString(u">"_s).repeated(100000 - cap) + u" deep"_s);
        QTest::newRow("100000 spaced marks") << QString(u"> "_s).repeated(100000) + u"deep"_s << cap
                                             << para(QString(u"> "_s).repeated(100000 - cap) + u"deep"_s);
        QTest::newRow("100000 lines")
            << QString(u">"_s).repeated(100000) + u"\n"_s + QString(u">"_s).repeated(100000) << cap
            << para(QString(u">"_s).repeated(100000 - cap) + u"\n"_s +
                    QString(u">"_s).repeated(100000 - cap));
        QTest::newRow("100000 sections") << QString(u"<details>\n"_s).repeated(100000) + u"x"_s << cap
                                         << para(QString(u"<details>\n"_s).repeated(100000 - cap) + u"x"_s);
        QTest::newRow("callouts") << QString(u"> [!NOTE]\n"_s).repeated(1) +
                                         QString(u">"_s).repeated(100000) + u" x"_s
                                  << cap << para(QString(u">"_s).repeated(100000 - cap) + u" x"_s);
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
        QCOMPARE(blocks[3].header(), QStringList({u"a"_s, u"b"_s}));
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
        const Blocks blocks{para(u"x"_s),
                            para(u"x"_s),
                            Block::code(u"x"_s),
                            Block::quote({para(u"x"_s)}),
                            Block::quote({para(u"x"_s)}),
                            Block::quote({para(u"y"_s)}),
                            Block::table({u"a"_s}, {{u"1"_s}}),
                            Block::table({u"a"_s}, {{u"1"_s}}),
                            Block::table({u"a"_s}, {{u"1"_s, u""_s}}),
                            Block::rule(),
                            Block::rule()};
        const QSet<Block> distinct(blocks.begin(), blocks.end());
        QCOMPARE(distinct.size(), 7);
        QVERIFY(para(u"x"_s) != Block::heading(0, u"x"_s));
        QVERIFY(Block::bullet(0, u"•"_s, u"x"_s) != Block::task(0, false, u"x"_s));
        QCOMPARE(Block::heading(2, u"x"_s).text(), u"x"_s);
        QCOMPARE(Block::code(u"x"_s).level(), 0);
        QVERIFY(Block::image(u"a"_s, u"u"_s).text().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMarkdownParser)
#include "tst_MarkdownParser.moc"
