/*
 * Checks three treatments of long Markdown texts: break points put into unbroken runs, a cut to a
 * number of visible characters, and a split of blocks into limited pieces. Qt Test runs a test
 * slot once for each row its _data slot adds, and QFETCH takes the columns by name and type, so
 * the two must agree. The limits 5, 3 and 10 stand in the test bodies, and the expected values are
 * worked out for them, so changing a limit means redoing its rows.
 */
#include "TestMain.h"
#include "core/markdown/MarkdownLongText.h"

#include <QTest>

using namespace zelvane;

namespace tst_MarkdownLongText {
using Block = MarkdownBlock;

// Q_OBJECT in a .cpp file needs the moc include after the class, or the meta-object through which
// Qt Test finds the slots is not built in.
class TestMarkdownLongText : public QObject {
    Q_OBJECT

private slots:
    // Break opportunities go into runs that have none, every `limit`
    // characters; text that has them stays as it is.
    void withBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // One arg(z) fills both places in a row below, because arg() replaces all occurrences of
        // the lowest-numbered marker.
        const QChar z(MarkdownLongText::zeroWidthSpace);
        QTest::newRow("short") << "abcde"
                               << "abcde";
        // The space and the hyphen both count as break opportunities, so no run is longer than
        // five.
        QTest::newRow("words") << "abcde abcde-abcde"
                               << "abcde abcde-abcde";
        // Eleven letters at limit 5 get breaks after e and j; the k left over needs none.
        QTest::newRow("one run") << "abcdefghijk" << QStringLiteral("abcde%1fghij%1k").arg(z);
        // The count starts again after the space: f is followed by a break in both words, at e and
        // not earlier in the second.
        QTest::newRow("runs between spaces")
            << "abcdefg abcdef" << QStringLiteral("abcde%1fg abcde%1f").arg(z);
        // The pair takes the fifth and sixth code units, so the break waits until after it and
        // never parts its halves.
        QTest::newRow("pair at the limit") << QStringLiteral("abcd𝐀b") << QStringLiteral("abcd𝐀%1b").arg(z);
    }
    void withBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownLongText::withBreaks(text, 5), expected);
    }

    // Cut at three visible characters: format characters (a direction
    // override, a supplementary tag) draw nothing, count for nothing, and
    // only three of them are kept, so what follows a flood of them shows.
    void shortened_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("within") << QStringLiteral("abc") << QStringLiteral("abc");
        // The ellipsis comes on top of the three characters kept.
        QTest::newRow("cut") << QStringLiteral("abcd") << QStringLiteral("abc…");
        // A cut after three code units would split the pair, so the whole pair goes and only two
        // letters stay.
        QTest::newRow("pair at the limit") << QStringLiteral("ab𝐀") << QStringLiteral("ab…");
        QTest::newRow("overrides before the text")
            << QStringLiteral("\u202E\u202Eabcd") << QStringLiteral("\u202E\u202Eabc…");
        // Seven of the ten overrides are dropped, yet no ellipsis appears, since no visible text
        // was lost.
        QTest::newRow("a flood of overrides") << QString(u'\u202E').repeated(10) + QStringLiteral("ab")
                                              << QString(u'\u202E').repeated(3) + QStringLiteral("ab");
        // The allowance of three is measured in code units: the first tag takes two, and the
        // second would make four.
        QTest::newRow("supplementary tags")
            << QStringLiteral("\U000E0041\U000E0042ab") << QStringLiteral("\U000E0041ab");
    }
    void shortened()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownLongText::shortened(text, 3), expected);
    }

    // Long texts go in pieces of the same kind, parted at a line end or a
    // space in the piece's second half where there is one; every piece is
    // within the limit and together they hold the whole text.
    void inPieces_data()
    {
        QTest::addColumn<QList<Block>>("blocks");
        QTest::addColumn<QList<Block>>("expected");
        const QList<Block> ordinary{
            Block::heading(1, QStringLiteral("Title")), Block::paragraph(QStringLiteral("0123456789")),
            Block::code(QStringLiteral("a\nb")),
            Block::table({QStringLiteral("h")}, {{QStringLiteral("c")}, {QStringLiteral("d")}}),
            Block::quote({Block::paragraph(QStringLiteral("q"))})};
        QTest::newRow("within the limit") << ordinary << ordinary;
        // 29 characters without a space are cut hard into 10, 10 and 9.
        QTest::newRow("no space") << QList<Block>{Block::paragraph(
                                         QStringLiteral("0123456789abcdefghijklmnopqrs"))}
                                  << QList<Block>{Block::paragraph(QStringLiteral("0123456789")),
                                                  Block::paragraph(QStringLiteral("abcdefghij")),
                                                  Block::paragraph(QStringLiteral("klmnopqrs"))};
        // The space at index 6 lies in the second half and stays at the end of the first piece.
        QTest::newRow("at a space") << QList<Block>{Block::paragraph(QStringLiteral("012345 789abc"))}
                                    << QList<Block>{Block::paragraph(QStringLiteral("012345 ")),
                                                    Block::paragraph(QStringLiteral("789abc"))};
        // Cutting at index 1 would leave a tiny piece, so the text is cut at the full ten
        // characters.
        QTest::newRow("space too early") << QList<Block>{Block::paragraph(QStringLiteral("0 23456789abc"))}
                                         << QList<Block>{Block::paragraph(QStringLiteral("0 23456789")),
                                                         Block::paragraph(QStringLiteral("abc"))};
        // The line end at index 4 is too early, so the space at index 8 decides and the line end
        // stays inside the piece.
        QTest::newRow("at a line end")
            << QList<Block>{Block::code(QStringLiteral("0123\n567 9abc"))}
            << QList<Block>{Block::code(QStringLiteral("0123\n567 ")), Block::code(QStringLiteral("9abc"))};
        // A line end used as the cut is dropped, because the block boundary replaces it; a space
        // would be kept.
        QTest::newRow("line end first")
            << QList<Block>{Block::code(QStringLiteral("0123\n56\n89abc"))}
            << QList<Block>{Block::code(QStringLiteral("0123\n56")), Block::code(QStringLiteral("89abc"))};
        QTest::newRow("heading") << QList<Block>{Block::heading(2, QStringLiteral("0123456789abc"))}
                                 << QList<Block>{Block::heading(2, QStringLiteral("0123456789")),
                                                 Block::heading(2, QStringLiteral("abc"))};
        // The rest becomes a bullet with an empty marker at the same level, so that no second
        // checkbox shows.
        QTest::newRow("item") << QList<Block>{Block::task(1, true, QStringLiteral("0123456789abc"))}
                              << QList<Block>{Block::task(1, true, QStringLiteral("0123456789")),
                                              Block::bullet(1, QStringLiteral(""), QStringLiteral("abc"))};
        QTest::newRow("in a quote")
            << QList<Block>{Block::quote({Block::paragraph(QStringLiteral("0123456789abc"))})}
            << QList<Block>{Block::quote({Block::paragraph(QStringLiteral("0123456789")),
                                          Block::paragraph(QStringLiteral("abc"))})};
        // Header and two rows make 1 + 4 + 4 = 9 characters, and a third row would make 13. The
        // following table has no header, so it is not repeated.
        QTest::newRow("table rows")
            << QList<Block>{Block::table({QStringLiteral("h")}, {{QStringLiteral("0123")},
                                                                 {QStringLiteral("4567")},
                                                                 {QStringLiteral("89ab")},
                                                                 {QStringLiteral("c")}})}
            << QList<Block>{
                   Block::table({QStringLiteral("h")}, {{QStringLiteral("0123")}, {QStringLiteral("4567")}}),
                   Block::table({}, {{QStringLiteral("89ab")}, {QStringLiteral("c")}})};
        // A single cell is not spread over tables but shortened to ten characters and an ellipsis,
        // so here text is lost.
        QTest::newRow("table cell") << QList<Block>{Block::table({QStringLiteral("0123456789abc")}, {})}
                                    << QList<Block>{Block::table({QStringLiteral("0123456789…")}, {})};
        // Only the description is shortened; the image's second argument passes unchanged.
        QTest::newRow("image description")
            << QList<Block>{Block::image(QStringLiteral("0123456789abc"), QStringLiteral("u"))}
            << QList<Block>{Block::image(QStringLiteral("0123456789…"), QStringLiteral("u"))};
    }
    void inPieces()
    {
        QFETCH(QList<Block>, blocks);
        QFETCH(QList<Block>, expected);
        QCOMPARE(MarkdownLongText::inPieces(blocks, 10), expected);
    }
};

} // namespace tst_MarkdownLongText

ZELVANE_GUILESS_TEST_MAIN(tst_MarkdownLongText::TestMarkdownLongText)
#include "tst_MarkdownLongText.moc"
