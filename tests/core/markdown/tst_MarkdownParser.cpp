/*
 * Pins down which blocks the Markdown parser makes of a text, and that it stays bounded on hostile
 * shapes. Most cases are rows of text and expected blocks, compared as whole trees through the
 * equality of blocks, which the last test checks together with hashing. Further tests measure how
 * deep containers nest, count parsing steps at two text lengths, and change the source and the
 * block texts after parsing to show that shared storage does not leak edits. Several rows fix
 * results that differ from CommonMark, so they are the reference for this dialect.
 */
#include "TestMain.h"
#include "core/markdown/MarkdownParser.h"

#include <QSet>
#include <QTest>

using namespace zelvane;

namespace tst_MarkdownParser {

using Block = MarkdownBlock;
using Blocks = QList<MarkdownBlock>;

namespace {

// Shortens the expected values; the text is taken as given, so rows must write it already trimmed
// and joined.
Block para(const QString& text)
{
    return Block::paragraph(text);
}

// The marker comes last here, so that it can default to the bullet sign, while Block::bullet takes
// it before the text.
Block bullet(qint64 indent, const QString& text, const QString& marker = QStringLiteral("•"))
{
    return Block::bullet(indent, marker, text);
}

// How deep quotes, callouts and sections nest, and the innermost block.
int nestingOf(const Blocks& blocks, Block* innermost)
{
    // Walks down in a loop instead of recursing. For a quote in a quote around "x" it counts 2 and
    // ends at the paragraph.
    int depth = 0;
    const Blocks* level = &blocks;
    // Stops at a level with siblings or with none, and at a block without children. An empty quote
    // is therefore itself the innermost block and adds nothing to the depth.
    while (level->size() == 1 && !level->front().blocks().isEmpty()) {
        ++depth;
        level = &level->front().blocks();
    }
    // For an empty list the caller's block stays as it was.
    if (!level->isEmpty())
        *innermost = level->front();
    return depth;
}

} // namespace

// The slots rely on moc output, which is included after the class at the end of the file.
class TestMarkdownParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // Rows must stream their values in the order and types of these columns. Plain literals
        // are accepted for the QString column, as Qt Test converts them from UTF-8.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Blocks>("blocks");

        // Paragraphs and blank lines.
        QTest::newRow("empty") << "" << Blocks{};
        // Tabs and no-break spaces make a line blank just as spaces do, and blank lines leave no
        // empty paragraphs behind.
        QTest::newRow("blank lines only") << " \n\t\n\u00a0\n" << Blocks{};
        // The line end stays in the paragraph text and is not turned into a space.
        QTest::newRow("lines join") << QStringLiteral("Line one\nLine two")
                                    << Blocks{para(QStringLiteral("Line one\nLine two"))};
        QTest::newRow("blank line parts")
            << QStringLiteral("Line one\n\nLine two")
            << Blocks{para(QStringLiteral("Line one")), para(QStringLiteral("Line two"))};
        // Trimming works line by line, so the blanks around the inner line end go too.
        QTest::newRow("trimmed") << QStringLiteral("  indented text  \n\tnext\t")
                                 << Blocks{para(QStringLiteral("indented text\nnext"))};
        // Unlike CommonMark, indentation makes no code block; only fences do.
        QTest::newRow("four blanks are no code")
            << QStringLiteral("    code?") << Blocks{para(QStringLiteral("code?"))};

        // Headings and rules.
        QTest::newRow("heading") << QStringLiteral("# Title")
                                 << Blocks{Block::heading(1, QStringLiteral("Title"))};
        // CommonMark would drop the trailing hashes; here they belong to the title.
        QTest::newRow("closing hashes stay")
            << QStringLiteral("## Title ##") << Blocks{Block::heading(2, QStringLiteral("Title ##"))};
        QTest::newRow("six") << QStringLiteral("###### Six")
                             << Blocks{Block::heading(6, QStringLiteral("Six"))};
        // Six marks are the limit, and a longer run is not cut down to a heading of level six.
        QTest::newRow("seven is text")
            << QStringLiteral("####### Seven") << Blocks{para(QStringLiteral("####### Seven"))};
        QTest::newRow("no blank after marks")
            << QStringLiteral("#Title") << Blocks{para(QStringLiteral("#Title"))};
        // No blank line is needed: a heading line closes the open paragraph by itself.
        QTest::newRow("heading ends paragraph")
            << QStringLiteral("text\n# Heading")
            << Blocks{para(QStringLiteral("text")), Block::heading(1, QStringLiteral("Heading"))};
        // A rule is three or more of one mark, and blanks around it do not matter.
        for (const char* rule : {"---", "***", "___", "-----", "  ***  "})
            QTest::addRow("rule %s", rule) << rule << Blocks{Block::rule()};
        // CommonMark reads this as a rule. Here the first dash makes an item, and the rest stays
        // plain text instead of being parsed into nested items.
        QTest::newRow("spaced dashes are an item")
            << QStringLiteral("- - -") << Blocks{bullet(0, QStringLiteral("- -"))};
        // The marks of a rule must all be the same, and a dash without a blank after it starts no
        // item.
        QTest::newRow("mixed marks") << QStringLiteral("-*-") << Blocks{para(QStringLiteral("-*-"))};
        // A star starts an item only with a blank after it, and two stars are too few for a rule.
        // Inline markup stays in the text.
        QTest::newRow("bold") << QStringLiteral("**bold**") << Blocks{para(QStringLiteral("**bold**"))};

        // Items.
        QTest::newRow("star") << QStringLiteral("* item") << Blocks{bullet(0, QStringLiteral("item"))};
        QTest::newRow("plus") << QStringLiteral("+ item") << Blocks{bullet(0, QStringLiteral("item"))};
        QTest::newRow("dash") << QStringLiteral("- item") << Blocks{bullet(0, QStringLiteral("item"))};
        // The level is the number of leading blanks halved and rounded down: 2 gives 1, 3 gives 1,
        // 4 gives 2.
        QTest::newRow("two spaces") << QStringLiteral("  - item")
                                    << Blocks{bullet(1, QStringLiteral("item"))};
        QTest::newRow("three spaces")
            << QStringLiteral("   - item") << Blocks{bullet(1, QStringLiteral("item"))};
        QTest::newRow("four spaces") << QStringLiteral("    - item")
                                     << Blocks{bullet(2, QStringLiteral("item"))};
        // A tab counts as one blank, not as a tab stop, so 1 / 2 gives level 0.
        QTest::newRow("one tab") << QStringLiteral("\t- item") << Blocks{bullet(0, QStringLiteral("item"))};
        QTest::newRow("bare dash") << QStringLiteral("-") << Blocks{para(QStringLiteral("-"))};
        // The blank is what tells this empty item from the bare dash above, so it has to be seen
        // before the line end is trimmed.
        QTest::newRow("dash and blank") << QStringLiteral("- ") << Blocks{bullet(0, QStringLiteral(""))};
        QTest::newRow("ordered") << QStringLiteral("1. first")
                                 << Blocks{bullet(0, QStringLiteral("first"), QStringLiteral("1."))};
        // The marker is rebuilt with a dot, whichever of the two signs the text used.
        QTest::newRow("parenthesis shows a dot")
            << QStringLiteral("2) second")
            << Blocks{bullet(0, QStringLiteral("second"), QStringLiteral("2."))};
        // Numbers are shown as written, so equal ones stay equal.
        QTest::newRow("not renumbered") << QStringLiteral("7. a\n7. b")
                                        << Blocks{bullet(0, QStringLiteral("a"), QStringLiteral("7.")),
                                                  bullet(0, QStringLiteral("b"), QStringLiteral("7."))};
        // As with the dash, the mark must be followed by a blank.
        QTest::newRow("decimal number")
            << QStringLiteral("1.5 is a number") << Blocks{para(QStringLiteral("1.5 is a number"))};
        // Digits of other scripts count as numbers and are kept in the marker, not converted to
        // ASCII.
        QTest::newRow("arabic-indic digits")
            << QStringLiteral("\u0663. item")
            << Blocks{bullet(0, QStringLiteral("item"), QStringLiteral("\u0663."))};
        QTest::newRow("done") << QStringLiteral("- [x] done")
                              << Blocks{Block::task(0, true, QStringLiteral("done"))};
        // The case of the x is not kept; both forms give the same block.
        QTest::newRow("done upper") << QStringLiteral("- [X] done")
                                    << Blocks{Block::task(0, true, QStringLiteral("done"))};
        QTest::newRow("open") << QStringLiteral("  * [ ] open")
                              << Blocks{Block::task(1, false, QStringLiteral("open"))};
        // Without a blank after the box the line is still an item, and the brackets become part of
        // its text.
        QTest::newRow("box without blank")
            << QStringLiteral("- [x]done") << Blocks{bullet(0, QStringLiteral("[x]done"))};
        QTest::newRow("item ends paragraph")
            << QStringLiteral("text\n- item")
            << Blocks{para(QStringLiteral("text")), bullet(0, QStringLiteral("item"))};

        // Quotes and callouts.
        QTest::newRow("empty quote") << ">" << Blocks{Block::quote({})};
        // The blank after the mark is optional. Neighbouring quoted lines are stripped of their
        // marks and parsed together, which is why they join into one paragraph.
        QTest::newRow("quote") << QStringLiteral("> one\n>two")
                               << Blocks{Block::quote({para(QStringLiteral("one\ntwo"))})};
        // CommonMark would carry the quoted paragraph on into the next line; here a line without
        // the mark ends the quote.
        QTest::newRow("no lazy continuation")
            << QStringLiteral("> quoted\nnot quoted")
            << Blocks{Block::quote({para(QStringLiteral("quoted"))}), para(QStringLiteral("not quoted"))};
        // The blank line has no mark, so two quotes result rather than one with two paragraphs.
        QTest::newRow("blank line ends quote")
            << QStringLiteral("> a\n\n> b")
            << Blocks{Block::quote({para(QStringLiteral("a"))}), Block::quote({para(QStringLiteral("b"))})};
        // With one mark taken off each line, "> text" and "outer" remain, which parse as an inner
        // quote followed by a paragraph.
        QTest::newRow("nested quote") << QStringLiteral("> > text\n> outer")
                                      << Blocks{Block::quote({Block::quote({para(QStringLiteral("text"))}),
                                                              para(QStringLiteral("outer"))})};
        QTest::newRow("blocks inside quote")
            << QStringLiteral("> # Head\n> - item")
            << Blocks{Block::quote(
                   {Block::heading(1, QStringLiteral("Head")), bullet(0, QStringLiteral("item"))})};
        // The kind is stored in lower case, and its line is not part of the content.
        QTest::newRow("callout") << QStringLiteral("> [!WARNING]\n> Careful")
                                 << Blocks{Block::callout(QStringLiteral("warning"),
                                                          {para(QStringLiteral("Careful"))})};
        QTest::newRow("callout alone")
            << QStringLiteral("> [!tip]") << Blocks{Block::callout(QStringLiteral("tip"), {})};
        // The kind must stand alone on its line; otherwise the whole quote is ordinary and the
        // brackets show.
        QTest::newRow("callout with text on its line")
            << QStringLiteral("> [!NOTE] inline text")
            << Blocks{Block::quote({para(QStringLiteral("[!NOTE] inline text"))})};
        // Only known kinds make a callout, so a word in the right form is not enough.
        QTest::newRow("unknown kind")
            << QStringLiteral("> [!info]") << Blocks{Block::quote({para(QStringLiteral("[!info]"))})};

        // Fenced code.
        QTest::newRow("code") << QStringLiteral("```js\n  let a = 1\n```")
                              << Blocks{Block::code(QStringLiteral("  let a = 1"))};
        // CommonMark would not close here. This parser does, and the text after the closing fence
        // is dropped.
        QTest::newRow("closing fence with text")
            << QStringLiteral("```\na\n```c\nafter")
            << Blocks{Block::code(QStringLiteral("a")), para(QStringLiteral("after"))};
        // An open fence takes everything up to the end of the text, with blank lines and heading
        // marks kept literally.
        QTest::newRow("unclosed fence")
            << QStringLiteral("text\n```\na\n\n# b")
            << Blocks{para(QStringLiteral("text")), Block::code(QStringLiteral("a\n\n# b"))};
        QTest::newRow("backticks inside tildes")
            << QStringLiteral("~~~\n```\n~~~") << Blocks{Block::code(QStringLiteral("```"))};
        // A fence closes only with at least as many marks as opened it: the three backticks inside
        // are shorter than four and stay code.
        QTest::newRow("longer fence holds a shorter one")
            << QStringLiteral("````md\n```js\nlet a = 1\n```\n````\nafter")
            << Blocks{Block::code(QStringLiteral("```js\nlet a = 1\n```")), para(QStringLiteral("after"))};
        QTest::newRow("closing fence may be longer")
            << QStringLiteral("```\na\n`````") << Blocks{Block::code(QStringLiteral("a"))};
        // Three tildes do not close four, but five do.
        QTest::newRow("tilde fences by length too")
            << QStringLiteral("~~~~\n~~~\n~~~~~") << Blocks{Block::code(QStringLiteral("~~~"))};
        QTest::newRow("empty code") << QStringLiteral("```\n```") << Blocks{Block::code(QStringLiteral(""))};

        // Details sections.
        QTest::newRow("details")
            << QStringLiteral("<details>\n<summary>More</summary>\nBody\n</details>\nafter")
            << Blocks{Block::details(QStringLiteral("More"), {para(QStringLiteral("Body"))}),
                      para(QStringLiteral("after"))};
        // Tag names are matched in either case. An unclosed section runs to the end of the text,
        // and one without a summary is titled "Details".
        QTest::newRow("upper case opens")
            << QStringLiteral("<DETAILS>\nBody")
            << Blocks{Block::details(QStringLiteral("Details"), {para(QStringLiteral("Body"))})};
        // A summary counts only on a line of its own, so this title is lost and the default stands
        // in.
        QTest::newRow("summary on opening line ignored")
            << QStringLiteral("<details><summary>Inline</summary>\nBody\n</details>")
            << Blocks{Block::details(QStringLiteral("Details"), {para(QStringLiteral("Body"))})};
        // Both summary lines go to the outer section, the later replacing the earlier. None is
        // left for the inner section, which gets the default title.
        QTest::newRow("inner summary wins")
            << QStringLiteral("<details>\n<summary>Outer</summary>\n<details>\n<summary>Inner</summary>\n- "
                              "x\n</details>\n</details>")
            << Blocks{Block::details(
                   QStringLiteral("Inner"),
                   {Block::details(QStringLiteral("Details"), {bullet(0, QStringLiteral("x"))})})};

        // Tables.
        QTest::newRow("table") << QStringLiteral("| a | b |\n|---|:---:|\n| 1 | 2 |\n| 3 |\nafter")
                               << Blocks{Block::table({QStringLiteral("a"), QStringLiteral("b")},
                                                      {{QStringLiteral("1"), QStringLiteral("2")},
                                                       {QStringLiteral("3")}}),
                                         para(QStringLiteral("after"))};
        // A line with a pipe is a table header only if the line after it is a separator.
        QTest::newRow("no separator") << QStringLiteral("a | b\nnot a separator")
                                      << Blocks{para(QStringLiteral("a | b\nnot a separator"))};
        // One dash is enough, and the separator need not have as many columns as the header.
        QTest::newRow("single dash separator")
            << QStringLiteral("a | b\n-")
            << Blocks{Block::table({QStringLiteral("a"), QStringLiteral("b")}, {})};
        // Only the outer pipes are dropped; an empty cell between two pipes keeps its column.
        QTest::newRow("empty cell")
            << QStringLiteral("| a | | b |\n|-|-|-|")
            << Blocks{Block::table({QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b")}, {})};
        // Stripping the pipe leaves one empty cell, not an empty header.
        QTest::newRow("lone pipe") << QStringLiteral("|\n-")
                                   << Blocks{Block::table({QStringLiteral("")}, {})};
        // The paragraph must stop one line before the separator, so the parser has to look ahead
        // to tell a header from more text.
        QTest::newRow("table ends paragraph")
            << QStringLiteral("text\na | b\n--|--")
            << Blocks{para(QStringLiteral("text")),
                      Block::table({QStringLiteral("a"), QStringLiteral("b")}, {})};

        // Images.
        QTest::newRow("image") << QStringLiteral("![logo](img/logo.png)")
                               << Blocks{
                                      Block::image(QStringLiteral("logo"), QStringLiteral("img/logo.png"))};
        QTest::newRow("title dropped")
            << QStringLiteral("![logo](img/logo.png \"The logo\")")
            << Blocks{Block::image(QStringLiteral("logo"), QStringLiteral("img/logo.png"))};
        // An image is a block only when it fills its line; with other text it stays as written in
        // the paragraph.
        QTest::newRow("image and text")
            << QStringLiteral("![a](b) more") << Blocks{para(QStringLiteral("![a](b) more"))};

        // Line ends and Unicode blanks.
        QTest::newRow("crlf") << QStringLiteral("one\r\ntwo\r\n\r\nthree")
                              << Blocks{para(QStringLiteral("one\ntwo")), para(QStringLiteral("three"))};
        // A lone carriage return ends no line, and with one inside, the line is no longer taken as
        // a heading.
        QTest::newRow("lone cr stays in the line")
            << QStringLiteral("# Title\rmore") << Blocks{para(QStringLiteral("# Title\rmore"))};
        // At the end of the line it is trimmed like a blank, so the heading is recognized.
        QTest::newRow("lone cr at the end")
            << QStringLiteral("# Title\r") << Blocks{Block::heading(1, QStringLiteral("Title"))};
        // Although it can be trimmed after a title, a carriage return alone does not make a blank
        // line and stays in the paragraph.
        QTest::newRow("lone cr is no blank line")
            << QStringLiteral("a\n\r") << Blocks{para(QStringLiteral("a\n\r"))};
        // Only the second carriage return belongs to the line end; the first stays in the text, so
        // the result holds "\r\n" again.
        QTest::newRow("cr before crlf")
            << QStringLiteral("a\r\r\nb") << Blocks{para(QStringLiteral("a\r\nb"))};
        // The line separator behaves like the lone carriage return: inside a line it prevents the
        // heading, at the end it is trimmed.
        QTest::newRow("line separator inside")
            << QStringLiteral("# One\u2028Two") << Blocks{para(QStringLiteral("# One\u2028Two"))};
        QTest::newRow("line separator at the end") << "---\u2028" << Blocks{Block::rule()};
        // Straight after the marks it serves as the blank that a heading needs.
        QTest::newRow("line separator as white space")
            << QStringLiteral("#\u2028Title") << Blocks{Block::heading(1, QStringLiteral("Title"))};
        QTest::newRow("nbsp is trimmed")
            << QStringLiteral("\u00a0# Title\u00a0") << Blocks{Block::heading(1, QStringLiteral("Title"))};
        QTest::newRow("nbsp after marks")
            << QStringLiteral("-\u00a0item") << Blocks{bullet(0, QStringLiteral("item"))};
        // No-break spaces count towards the level as ordinary ones do: two make level 1.
        QTest::newRow("nbsp indent") << QStringLiteral("\u00a0\u00a0- item")
                                     << Blocks{bullet(1, QStringLiteral("item"))};
        QTest::newRow("ideographic space")
            << QStringLiteral("\u3000> q") << Blocks{Block::quote({para(QStringLiteral("q"))})};
        // QChar::isSpace() is true for this character, so trimming with it or with
        // QString::trimmed() would lose the paragraph.
        QTest::newRow("vertical tab is no blank")
            << QStringLiteral("\u000b") << Blocks{para(QStringLiteral("\u000b"))};

        // Prefixes are whole characters.
        QTest::newRow("combining mark after quote mark")
            << QStringLiteral(">\u0338 x") << Blocks{para(QStringLiteral(">\u0338 x"))};
        // The accent joins the last backtick into one character, which leaves two plain ones, too
        // few for a fence.
        QTest::newRow("combining mark after fence")
            << QStringLiteral("```\u0301\ncode") << Blocks{para(QStringLiteral("```\u0301\ncode"))};
        // The accented s makes this a different tag name, so no section opens.
        QTest::newRow("combining mark after tag")
            << QStringLiteral("<details\u0301>\nx") << Blocks{para(QStringLiteral("<details\u0301>\nx"))};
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
        // Taken from the parser, so that the rows follow when the cap changes; they need it to
        // stay below 100000.
        const int cap = MarkdownParser::maxNesting;
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("depth");
        QTest::addColumn<Block>("innermost");
        QTest::newRow("at the cap") << QString(QStringLiteral(">")).repeated(cap) + QStringLiteral(" x")
                                    << cap << para(QStringLiteral("x"));
        // The mark beyond the cap is not dropped but shows up in the innermost paragraph.
        QTest::newRow("one beyond") << QString(QStringLiteral(">")).repeated(cap + 1) + QStringLiteral(" x")
                                    << cap << para(QStringLiteral("> x"));
        // Each level takes off one mark, so 100000 - cap of them remain as text.
        QTest::newRow("100000 marks")
            << QString(QStringLiteral(">")).repeated(100000) + QStringLiteral(" deep") << cap
            << para(QString(QStringLiteral(">")).repeated(100000 - cap) + QStringLiteral(" deep"));
        QTest::newRow("100000 spaced marks")
            << QString(QStringLiteral("> ")).repeated(100000) + QStringLiteral("deep") << cap
            << para(QString(QStringLiteral("> ")).repeated(100000 - cap) + QStringLiteral("deep"));
        // Each level strips both lines, so each keeps the same number of marks and the line end
        // between them survives.
        QTest::newRow("100000 lines")
            << QString(QStringLiteral(">")).repeated(100000) + QStringLiteral("\n") +
                   QString(QStringLiteral(">")).repeated(100000)
            << cap
            << para(QString(QStringLiteral(">")).repeated(100000 - cap) + QStringLiteral("\n") +
                    QString(QStringLiteral(">")).repeated(100000 - cap));
        // Sections share the cap with quotes. Opening tags beyond it stay as lines of the
        // paragraph.
        QTest::newRow("100000 sections")
            << QString(QStringLiteral("<details>\n")).repeated(100000) + QStringLiteral("x") << cap
            << para(QString(QStringLiteral("<details>\n")).repeated(100000 - cap) + QStringLiteral("x"));
        // The callout takes the first mark of each line and counts as one level. That leaves cap -
        // 1 for quotes, so again 100000 - cap marks remain.
        QTest::newRow("callouts") << QString(QStringLiteral("> [!NOTE]\n")).repeated(1) +
                                         QString(QStringLiteral(">")).repeated(100000) + QStringLiteral(" x")
                                  << cap
                                  << para(QString(QStringLiteral(">")).repeated(100000 - cap) +
                                          QStringLiteral(" x"));
    }

    void nestingIsCapped()
    {
        QFETCH(QString, text);
        QFETCH(int, depth);
        QFETCH(Block, innermost);
        Block found;
        // The parsed tree is a temporary that lives until the end of this statement; nestingOf
        // copies the innermost block into found, which can therefore be compared afterwards.
        QCOMPARE(nestingOf(MarkdownParser::parse(text), &found), depth);
        QCOMPARE(found, innermost);
    }

    // The parser's work grows with the text, whatever its shape: within a
    // fixed number of steps per character, and four times the text takes
    // about four times the steps.
    void parsingIsLinear_data()
    {
        // Each unit is repeated to fill the text, so a row is a shape that could make a parser go
        // over the same characters again and again.
        QTest::addColumn<QString>("unit");
        QTest::newRow("quote marks") << ">";
        QTest::newRow("spaced quote marks") << "> ";
        // Many marks on many lines: reading the rest of a line anew at each level would show here.
        QTest::newRow("quoted lines")
            << "> > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > x\n";
        // These sections are never closed, so a search for the closing tag from each one would run
        // to the end of the text.
        QTest::newRow("sections") << "<details>\n";
        // Mixes both kinds of container, whose contents are marked off in different ways.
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
        // One copy more than the division gives makes up for its rounding, and left() cuts to the
        // exact length. "word " at 10000 is repeated 2001 times, giving 10005 characters, so the
        // last copy may be incomplete.
        const auto text = [&unit](qsizetype length) {
            return unit.repeated(length / unit.size() + 1).left(length);
        };
        // Steps are counted instead of time, so the result does not depend on the machine or its
        // load.
        const qint64 small = MarkdownParser::parsingSteps(text(10'000));
        const qint64 large = MarkdownParser::parsingSteps(text(40'000));
        // Four times the text should take about four times the steps; 5 leaves room for fixed
        // costs, while quadratic work would give about 16.
        QVERIFY2(large <= 5 * small, qPrintable(QStringLiteral("%1 → %2").arg(small).arg(large)));
        // The ratio alone would pass a parser that is linear but slow, so the steps per character
        // are bounded too, with one character added to the length.
        QVERIFY2(large <= MarkdownParser::maxStepsPerCharacter * 40'001, qPrintable(QString::number(large)));
    }

    // Block texts are parts of the parsed text that share its storage: each
    // stays as it was parsed when the text changes or goes, and changing one
    // leaves the others and the text alone.
    void textsStandOnTheirOwn()
    {
        QString source =
            QStringLiteral("# Title\n\nfirst line\nsecond line\n\n- item\n| a | b |\n|---|---|\n| c | d |");
        // Refers to the same characters as source until source is written to, so an edit that
        // wrote through shared storage would show in the last comparison with it.
        const QString original = source;
        QList<MarkdownBlock> blocks = MarkdownParser::parse(source);
        // A failure here leaves the test, so the indexes 0 to 3 used below are in range.
        QCOMPARE(blocks.size(), 4);
        // Index 2 is the T of "Title", a character the heading's text was taken from.
        source[2] = u'X';
        source.append(QStringLiteral(" more"));
        QCOMPARE(blocks[0].text(), QStringLiteral("Title"));
        QCOMPARE(blocks[1].text(), QStringLiteral("first line\nsecond line"));
        // Gives up the source's own hold on its characters; the blocks must keep theirs.
        source.clear();
        QString title = blocks[0].text();
        // In the source, "Title" is followed by the paragraph. Growing the title in place would
        // overwrite "first line", which is why blocks[1] is compared again below.
        title.append(QStringLiteral(" grown past its end"));
        title[0] = u't';
        QCOMPARE(title, QStringLiteral("title grown past its end"));
        QCOMPARE(blocks[0].text(), QStringLiteral("Title"));
        QCOMPARE(blocks[1].text(), QStringLiteral("first line\nsecond line"));
        QCOMPARE(blocks[2].text(), QStringLiteral("item"));
        QCOMPARE(blocks[3].header(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        // The last holder of the storage may grow its text in place.
        QString cell = blocks[3].rows().value(0).value(0);
        // The cell was copied out first, so it outlives the blocks and may now be the only one
        // holding the storage.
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

    // Builds a set from eleven blocks, which needs equality and hash to agree: equal blocks with
    // different hashes could be kept twice.
    void equalityAndHashing()
    {
        const Blocks blocks{para(QStringLiteral("x")),
                            para(QStringLiteral("x")),
                            Block::code(QStringLiteral("x")),
                            Block::quote({para(QStringLiteral("x"))}),
                            Block::quote({para(QStringLiteral("x"))}),
                            Block::quote({para(QStringLiteral("y"))}),
                            Block::table({QStringLiteral("a")}, {{QStringLiteral("1")}}),
                            Block::table({QStringLiteral("a")}, {{QStringLiteral("1")}}),
                            Block::table({QStringLiteral("a")}, {{QStringLiteral("1"), QStringLiteral("")}}),
                            Block::rule(),
                            Block::rule()};
        const QSet<Block> distinct(blocks.begin(), blocks.end());
        // The seven are the paragraph, the code, the quotes of x and of y, the two different
        // tables and the rule. An extra empty cell makes a row different, so short rows are not
        // treated as padded.
        QCOMPARE(distinct.size(), 7);
        // Text and level are alike here, so only the kind can tell the two apart.
        QVERIFY(para(QStringLiteral("x")) != Block::heading(0, QStringLiteral("x")));
        // An open task is not the same as a bullet, even with equal level and text.
        QVERIFY(Block::bullet(0, QStringLiteral("•"), QStringLiteral("x")) !=
                Block::task(0, false, QStringLiteral("x")));
        QCOMPARE(Block::heading(2, QStringLiteral("x")).text(), QStringLiteral("x"));
        // Kinds without a level report 0.
        QCOMPARE(Block::code(QStringLiteral("x")).level(), 0);
        // An image's description is not its text, so code that reads only text() gets nothing for
        // images.
        QVERIFY(Block::image(QStringLiteral("a"), QStringLiteral("u")).text().isEmpty());
    }
};

} // namespace tst_MarkdownParser

// The macro stands outside the namespace, so the class needs its qualified name.
ZELVANE_GUILESS_TEST_MAIN(tst_MarkdownParser::TestMarkdownParser)
#include "tst_MarkdownParser.moc"
