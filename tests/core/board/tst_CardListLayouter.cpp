// Where a painted list puts its cards: a column's single file with group
// headings, and the grid's rows whose cards share their top. Rectangles, the first and last card a band
// shows, the card under a point (the gaps included), and what a later change moves.

#include "TestMain.h"
#include "core/board/CardListLayouter.h"

#include <QTest>

using namespace zelvane;

namespace tst_CardListLayouter {

namespace {

// A column 100 wide, padding 4, 8 between cards, headings 6 high above
// cards 0 and 2:
//   heading 4–10, card 0 10–20; card 1 28–48; heading 56–62, card 2 62–92;
//   content 96 high, cards 92 wide.
CardListLayouter column()
{
    CardListLayouter layout;
    layout.setWidth(100);
    layout.setPadding(4);
    layout.setSpacing(8);
    layout.setMinimumItemWidth(40);
    layout.setHeadingHeight(6);
    layout.setItems({10, 20, 30}, {true, false, true});
    return layout;
}

// A grid 300 wide, 10 between cards at least 90 wide: three a row, each
// 280 / 3 wide. Row 0 is 30 high (cards 10, 30, 20 at its top), row 1
// from 40, 40 high (two cards).
CardListLayouter grid()
{
    CardListLayouter layout;
    layout.setWidth(300);
    layout.setSpacing(10);
    layout.setColumnMinimumWidth(90);
    layout.setMinimumItemWidth(1);
    layout.setItems({10, 30, 20, 40, 40});
    return layout;
}

CardListLayouter make(const QString& kind)
{
    return kind == QStringLiteral("column") ? column() : grid();
}

constexpr qreal gridWidth = 280.0 / 3;

} // namespace

class TestCardListLayouter : public QObject {
    Q_OBJECT

private slots:
    void rects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("card");
        QTest::addColumn<QRectF>("heading");
        const QString c = QStringLiteral("column");
        const QString g = QStringLiteral("grid");
        QTest::newRow("column: first card below its heading")
            << c << 0 << QRectF(4, 10, 92, 10) << QRectF(4, 4, 92, 6);
        QTest::newRow("column: a card without heading")
            << c << 1 << QRectF(4, 28, 92, 20) << QRectF(4, 28, 92, 0);
        QTest::newRow("column: a heading after a card")
            << c << 2 << QRectF(4, 62, 92, 30) << QRectF(4, 56, 92, 6);
        QTest::newRow("column: past the end") << c << 3 << QRectF() << QRectF();
        QTest::newRow("grid: a short card at the top of its row")
            << g << 0 << QRectF(0, 0, gridWidth, 10) << QRectF(0, 0, gridWidth, 0);
        QTest::newRow("grid: the row's tallest card")
            << g << 1 << QRectF(gridWidth + 10, 0, gridWidth, 30) << QRectF(gridWidth + 10, 0, gridWidth, 0);
        QTest::newRow("grid: the last card of a row")
            << g << 2 << QRectF(2 * (gridWidth + 10), 0, gridWidth, 20)
            << QRectF(2 * (gridWidth + 10), 0, gridWidth, 0);
        QTest::newRow("grid: the next row starts one spacing below")
            << g << 3 << QRectF(0, 40, gridWidth, 40) << QRectF(0, 40, gridWidth, 0);
        QTest::newRow("grid: before the start") << g << -1 << QRectF() << QRectF();
    }
    void rects()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(QRectF, card);
        QFETCH(QRectF, heading);
        CardListLayouter layout = make(kind);
        QCOMPARE(layout.itemRect(index), card);
        QCOMPARE(layout.headingRect(index), heading);
    }

    void measures()
    {
        CardListLayouter c = column();
        QCOMPARE(c.columnCount(), 1);
        QCOMPARE(c.contentHeight(), 96.0);
        // Narrower than its padding allows: the cards keep their minimum.
        c.setWidth(30);
        QCOMPARE(c.itemWidth(), 40.0);

        CardListLayouter g = grid();
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.contentHeight(), 80.0);
        // Exactly two cards and their gap fit; one pixel less fits one.
        g.setWidth(190);
        QCOMPARE(g.columnCount(), 2);
        QCOMPARE(g.itemWidth(), 90.0);
        g.setWidth(189);
        QCOMPARE(g.columnCount(), 1);
        QCOMPARE(g.itemWidth(), 189.0);

        // No cards: the padding alone.
        c.setItems({});
        QCOMPARE(c.contentHeight(), 8.0);
        QCOMPARE(c.firstVisibleIndex(0), 0);
        QCOMPARE(c.lastVisibleIndex(100), -1);
        QCOMPARE(c.indexAt(QPointF(10, 6)), -1);
    }

    void visibleIndexes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<int>("first");
        QTest::addColumn<qreal>("bottom");
        QTest::addColumn<int>("last");
        const QString c = QStringLiteral("column");
        const QString g = QStringLiteral("grid");
        QTest::newRow("column: whole list") << c << -50.0 << 0 << 500.0 << 2;
        QTest::newRow("column: a card's last pixel still shows") << c << 19.9 << 0 << 28.1 << 1;
        QTest::newRow("column: band starting at a card's bottom, ending at the next's top")
            << c << 20.0 << 1 << 28.0 << 0;
        QTest::newRow("column: in the gap and the heading") << c << 50.0 << 2 << 60.0 << 1;
        QTest::newRow("column: below the last card") << c << 92.0 << 3 << 10.0 << -1;
        QTest::newRow("grid: a row counts by its tallest card") << g << 29.0 << 0 << 1.0 << 2;
        QTest::newRow("grid: at a row's bottom, at the next row's top") << g << 30.0 << 3 << 40.0 << 2;
        QTest::newRow("grid: the last row holds two cards") << g << 79.0 << 3 << 41.0 << 4;
        QTest::newRow("grid: past the end") << g << 80.0 << 5 << 0.0 << -1;
    }
    void visibleIndexes()
    {
        QFETCH(QString, kind);
        QFETCH(qreal, top);
        QFETCH(int, first);
        QFETCH(qreal, bottom);
        QFETCH(int, last);
        CardListLayouter layout = make(kind);
        QCOMPARE(layout.firstVisibleIndex(top), first);
        QCOMPARE(layout.lastVisibleIndex(bottom), last);
    }

    void indexAt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("index");
        const QString c = QStringLiteral("column");
        const QString g = QStringLiteral("grid");
        QTest::newRow("column: inside a card") << c << QPointF(50, 15) << 0;
        QTest::newRow("column: a card's corner counts") << c << QPointF(96, 20) << 0;
        QTest::newRow("column: its top-left corner too") << c << QPointF(4, 28) << 1;
        QTest::newRow("column: on a heading") << c << QPointF(50, 7) << -1;
        QTest::newRow("column: in the gap between cards") << c << QPointF(50, 24) << -1;
        QTest::newRow("column: in the padding beside") << c << QPointF(2, 15) << -1;
        QTest::newRow("column: past the right edge") << c << QPointF(96.5, 15) << -1;
        QTest::newRow("column: above the first card") << c << QPointF(50, 0) << -1;
        QTest::newRow("column: below the last card") << c << QPointF(50, 93) << -1;
        QTest::newRow("grid: below a short card in its row") << g << QPointF(10, 15) << -1;
        QTest::newRow("grid: on the short card") << g << QPointF(10, 8) << 0;
        QTest::newRow("grid: between two cards side by side") << g << QPointF(gridWidth + 5, 15) << -1;
        QTest::newRow("grid: the left edge of the second") << g << QPointF(gridWidth + 10, 0) << 1;
        QTest::newRow("grid: between rows") << g << QPointF(10, 35) << -1;
        QTest::newRow("grid: where the last row has no card") << g << QPointF(290, 50) << -1;
        QTest::newRow("grid: the last card") << g << QPointF(gridWidth + 20, 80) << 4;
        QTest::newRow("grid: left of the cards") << g << QPointF(-1, 50) << -1;
    }
    void indexAt()
    {
        QFETCH(QString, kind);
        QFETCH(QPointF, point);
        QFETCH(int, index);
        CardListLayouter layout = make(kind);
        QCOMPARE(layout.indexAt(point), index);
    }

    // A change is placed when next asked: the rows it moves move, the rows
    // above stay, and the answer is the one a fresh layout of the same
    // inputs gives.
    void changesMoveWhatFollows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("unmoved"); // the cards before this one keep their place
        const QString c = QStringLiteral("column");
        const QString g = QStringLiteral("grid");
        QTest::newRow("column: the first card grows") << c << 0 << 50.0 << 0;
        QTest::newRow("column: a middle card shrinks") << c << 1 << 5.0 << 1;
        QTest::newRow("column: the last card grows") << c << 2 << 90.0 << 2;
        QTest::newRow("grid: a short card grows past its row") << g << 0 << 60.0 << 0;
        QTest::newRow("grid: the tallest card shrinks") << g << 1 << 5.0 << 0;
        QTest::newRow("grid: a card of the last row") << g << 4 << 70.0 << 3;
    }
    void changesMoveWhatFollows()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(qreal, height);
        QFETCH(int, unmoved);
        CardListLayouter layout = make(kind);
        QList<QRectF> before;
        for (int i = 0; i < layout.count(); ++i)
            before.append(layout.itemRect(i));
        const qreal contentBefore = layout.contentHeight();

        layout.setItemHeight(index, height);
        CardListLayouter fresh = make(kind);
        QList<qreal> heights;
        for (int i = 0; i < fresh.count(); ++i)
            heights.append(i == index ? height : fresh.itemHeight(i));
        QList<bool> headings;
        for (int i = 0; i < fresh.count(); ++i)
            headings.append(fresh.headingRect(i).height() > 0);
        fresh.setItems(heights, headings);

        for (int i = 0; i < layout.count(); ++i) {
            QCOMPARE(layout.itemRect(i), fresh.itemRect(i));
            if (i < unmoved)
                QCOMPARE(layout.itemRect(i), before[i]);
        }
        QCOMPARE(layout.itemRect(index).height(), height);
        QCOMPARE(layout.contentHeight(), fresh.contentHeight());
        QVERIFY(layout.contentHeight() != contentBefore);
        // What is under a point follows the new places.
        const QRectF moved = layout.itemRect(layout.count() - 1);
        QCOMPARE(layout.indexAt(moved.center()), layout.count() - 1);
    }

    // Several changes before the next question: the rows are placed once
    // for all of them, from the earliest, whatever order they came in.
    void changesPlacedTogether()
    {
        CardListLayouter layout = grid();
        QCOMPARE(layout.contentHeight(), 80.0);
        layout.setItemHeight(4, 50);
        layout.setItemHeight(0, 35);
        layout.setWidth(200); // two a row from here: rows 0–1, 2–3, 4
        QCOMPARE(layout.columnCount(), 2);
        // Row 0 is 35 high now; row 1 starts at 45 and is 40 high.
        QCOMPARE(layout.itemRect(1), QRectF(105, 0, 95, 30));
        QCOMPARE(layout.itemRect(2), QRectF(0, 45, 95, 20));
        QCOMPARE(layout.itemRect(4), QRectF(0, 95, 95, 50));
        QCOMPARE(layout.contentHeight(), 145.0);
        QCOMPARE(layout.indexAt(QPointF(110, 20)), 1);
        QCOMPARE(layout.indexAt(QPointF(100, 20)), -1);
        QCOMPARE(layout.indexAt(QPointF(110, 120)), -1);
    }
};

} // namespace tst_CardListLayouter

ZELVANE_GUILESS_TEST_MAIN(tst_CardListLayouter::TestCardListLayouter)
#include "tst_CardListLayouter.moc"
