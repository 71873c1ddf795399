#include "core/markdown/MarkdownLongText.h"

#include <QTest>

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

    void shortened()
    {
        QCOMPARE(MarkdownLongText::shortened(QStringLiteral("abc"), 3), QStringLiteral("abc"));
        QCOMPARE(MarkdownLongText::shortened(QStringLiteral("abcd"), 3), QStringLiteral("abc…"));
        QCOMPARE(MarkdownLongText::shortened(QStringLiteral("ab𝐀"), 3), QStringLiteral("ab…"));
    }

    // Long texts go in pieces of the same kind, parted at a line end or a
    // space in the piece's second half where there is one; every piece is
    // within the limit and together they hold the whole text.
    void inPieces_data()
    {
        QTest::addColumn<QList<Block>>("blocks");
        QTest::addColumn<QList<Block>>("expected");
        const QList<Block> ordinary{Block::heading(1, "Title"), Block::paragraph("0123456789"),
                                    Block::code("a\nb"), Block::table({"h"}, {{"c"}, {"d"}}),
                                    Block::quote({Block::paragraph("q")})};
        QTest::newRow("within the limit") << ordinary << ordinary;
        QTest::newRow("no space") << QList<Block>{Block::paragraph("0123456789abcdefghijklmnopqrs")}
                                  << QList<Block>{Block::paragraph("0123456789"),
                                                  Block::paragraph("abcdefghij"),
                                                  Block::paragraph("klmnopqrs")};
        QTest::newRow("at a space") << QList<Block>{Block::paragraph("012345 789abc")}
                                    << QList<Block>{Block::paragraph("012345 "), Block::paragraph("789abc")};
        QTest::newRow("space too early")
            << QList<Block>{Block::paragraph("0 23456789abc")}
            << QList<Block>{Block::paragraph("0 23456789"), Block::paragraph("abc")};
        QTest::newRow("at a line end") << QList<Block>{Block::code("0123\n567 9abc")}
                                       << QList<Block>{Block::code("0123\n567 "), Block::code("9abc")};
        QTest::newRow("line end first") << QList<Block>{Block::code("0123\n56\n89abc")}
                                        << QList<Block>{Block::code("0123\n56"), Block::code("89abc")};
        QTest::newRow("heading") << QList<Block>{Block::heading(2, "0123456789abc")}
                                 << QList<Block>{Block::heading(2, "0123456789"), Block::heading(2, "abc")};
        QTest::newRow("item") << QList<Block>{Block::task(1, true, "0123456789abc")}
                              << QList<Block>{Block::task(1, true, "0123456789"),
                                              Block::bullet(1, "", "abc")};
        QTest::newRow("in a quote") << QList<Block>{Block::quote({Block::paragraph("0123456789abc")})}
                                    << QList<Block>{Block::quote(
                                           {Block::paragraph("0123456789"), Block::paragraph("abc")})};
        QTest::newRow("table rows") << QList<Block>{Block::table({"h"},
                                                                 {{"0123"}, {"4567"}, {"89ab"}, {"c"}})}
                                    << QList<Block>{Block::table({"h"}, {{"0123"}, {"4567"}}),
                                                    Block::table({}, {{"89ab"}, {"c"}})};
        QTest::newRow("table cell") << QList<Block>{Block::table({"0123456789abc"}, {})}
                                    << QList<Block>{Block::table({"0123456789…"}, {})};
        QTest::newRow("image description") << QList<Block>{Block::image("0123456789abc", "u")}
                                           << QList<Block>{Block::image("0123456789…", "u")};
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
