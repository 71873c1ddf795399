#include "core/markdown/MarkdownLongText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;
using Block = MarkdownBlock;

class TestMarkdownLongText : public QObject {
    Q_OBJECT

private slots:
    // Break opportunities go into runs that have none, every `limit`
    // characters; text that has them stays as it is.
    void withBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QChar z(MarkdownLongText::zeroWidthSpace);
        QTest::newRow("short") << "abcde"
                               << "abcde";
        QTest::newRow("words") << "abcde abcde-abcde"
                               << "abcde abcde-abcde";
        QTest::newRow("one run") << "abcdefghijk" << QStringLiteral("abcde%1fghij%1k").arg(z);
        QTest::newRow("runs between spaces")
            << "abcdefg abcdef" << QStringLiteral("abcde%1fg abcde%1f").arg(z);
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
        QTest::newRow("within") << u"abc"_s << u"abc"_s;
        QTest::newRow("cut") << u"abcd"_s << u"abc…"_s;
        QTest::newRow("pair at the limit") << u"ab𝐀"_s << u"ab…"_s;
        QTest::newRow("overrides before the text") << u"\u202E\u202Eabcd"_s << u"\u202E\u202Eabc…"_s;
        QTest::newRow("a flood of overrides")
            << QString(u'\u202E').repeated(10) + u"ab"_s << QString(u'\u202E').repeated(3) + u"ab"_s;
        QTest::newRow("supplementary tags") << u"\U000E0041\U000E0042ab"_s << u"\U000E0041ab"_s;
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
        const QList<Block> ordinary{Block::heading(1, u"Title"_s), Block::paragraph(u"0123456789"_s),
                                    Block::code(u"a\nb"_s), Block::table({u"h"_s}, {{u"c"_s}, {u"d"_s}}),
                                    Block::quote({Block::paragraph(u"q"_s)})};
        QTest::newRow("within the limit") << ordinary << ordinary;
        QTest::newRow("no space") << QList<Block>{Block::paragraph(u"0123456789abcdefghijklmnopqrs"_s)}
                                  << QList<Block>{Block::paragraph(u"0123456789"_s),
                                                  Block::paragraph(u"abcdefghij"_s),
                                                  Block::paragraph(u"klmnopqrs"_s)};
        QTest::newRow("at a space") << QList<Block>{Block::paragraph(u"012345 789abc"_s)}
                                    << QList<Block>{Block::paragraph(u"012345 "_s),
                                                    Block::paragraph(u"789abc"_s)};
        QTest::newRow("space too early")
            << QList<Block>{Block::paragraph(u"0 23456789abc"_s)}
            << QList<Block>{Block::paragraph(u"0 23456789"_s), Block::paragraph(u"abc"_s)};
        QTest::newRow("at a line end") << QList<Block>{Block::code(u"0123\n567 9abc"_s)}
                                       << QList<Block>{Block::code(u"0123\n567 "_s), Block::code(u"9abc"_s)};
        QTest::newRow("line end first") << QList<Block>{Block::code(u"0123\n56\n89abc"_s)}
                                        << QList<Block>{Block::code(u"0123\n56"_s), Block::code(u"89abc"_s)};
        QTest::newRow("heading") << QList<Block>{Block::heading(2, u"0123456789abc"_s)}
                                 << QList<Block>{Block::heading(2, u"0123456789"_s),
                                                 Block::heading(2, u"abc"_s)};
        QTest::newRow("item") << QList<Block>{Block::task(1, true, u"0123456789abc"_s)}
                              << QList<Block>{Block::task(1, true, u"0123456789"_s),
                                              Block::bullet(1, u""_s, u"abc"_s)};
        QTest::newRow("in a quote") << QList<Block>{Block::quote({Block::paragraph(u"0123456789abc"_s)})}
                                    << QList<Block>{Block::quote(
                                           {Block::paragraph(u"0123456789"_s), Block::paragraph(u"abc"_s)})};
        QTest::newRow("table rows") << QList<Block>{Block::table(
                                           {u"h"_s}, {{u"0123"_s}, {u"4567"_s}, {u"89ab"_s}, {u"c"_s}})}
                                    << QList<Block>{Block::table({u"h"_s}, {{u"0123"_s}, {u"4567"_s}}),
                                                    Block::table({}, {{u"89ab"_s}, {u"c"_s}})};
        QTest::newRow("table cell") << QList<Block>{Block::table({u"0123456789abc"_s}, {})}
                                    << QList<Block>{Block::table({u"0123456789…"_s}, {})};
        QTest::newRow("image description") << QList<Block>{Block::image(u"0123456789abc"_s, u"u"_s)}
                                           << QList<Block>{Block::image(u"0123456789…"_s, u"u"_s)};
    }
    void inPieces()
    {
        QFETCH(QList<Block>, blocks);
        QFETCH(QList<Block>, expected);
        QCOMPARE(MarkdownLongText::inPieces(blocks, 10), expected);
    }
};

QTEST_GUILESS_MAIN(TestMarkdownLongText)
#include "tst_MarkdownLongText.moc"
