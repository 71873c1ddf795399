// The zoom rules of a board and its stored percentage per board.

#include "TestMain.h"
#include "core/board/BoardZoom.h"
#include "core/platform/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_BoardZoom {

// Checks the zoom steps and the loading and delayed saving of a board's percentage against real
// settings in a temporary folder. The tests go through BoardZoom, while two helpers reach
// QSettings directly under the same key, so a value that is still pending can be told from one
// already written. The folder is set once before the first test, and the settings are emptied
// before each test and data row, which lets the tests reuse board ids.
class TestBoardZoom : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

    static void store(const QString& boardId, const QVariant& value)
    {
        QSettings().setValue(Settings::boardZoomKeyPrefix + boardId, value);
    }
    static QVariant stored(const QString& boardId)
    {
        return QSettings().value(Settings::boardZoomKeyPrefix + boardId);
    }

private slots:
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    void init() { QSettings().clear(); }

    void steps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("standard") << 100 << 110 << 90;
        // A step adds or takes ten from the value as it is, without rounding to a multiple of ten
        // first.
        QTest::newRow("off the step") << 73 << 83 << 63;
        QTest::newRow("near the top") << 193 << 200 << 183;
        QTest::newRow("near the bottom") << 53 << 63 << 50;
        QTest::newRow("top") << 200 << 200 << 190;
        QTest::newRow("bottom") << 50 << 60 << 50;
        // The step comes before the clamp: -3 + 10 = 7 is raised to 50. Clamping first would give
        // 60.
        QTest::newRow("below range") << -3 << 50 << 50;
        QTest::newRow("above range") << 500 << 200 << 200;
    }
    void steps()
    {
        QFETCH(int, from);
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(BoardZoom::zoomedIn(from), in);
        QCOMPARE(BoardZoom::zoomedOut(from), out);
    }

    void load_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("percent");
        QTest::newRow("never zoomed") << QVariant() << 100;
        QTest::newRow("73 stays") << QVariant(73) << 73;
        QTest::newRow("500") << QVariant(500) << 200;
        QTest::newRow("-3") << QVariant(-3) << 50;
        // A stored 0 counts as a value and is clamped to 50; only a missing key gives 100.
        QTest::newRow("0") << QVariant(0) << 50;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("120")) << 120;
        QTest::newRow("other text") << QVariant(QStringLiteral("big")) << 50;
    }
    void load()
    {
        QFETCH(QVariant, value);
        QFETCH(int, percent);
        // An invalid value stands for a board with no key, so nothing is stored for that row.
        if (value.isValid())
            store(QStringLiteral("b1"), value);
        QCOMPARE(BoardZoom::load(QStringLiteral("b1")), percent);
    }

    void zoomingInStoresEachStepAndReopens()
    {
        // The slash is QSettings' group separator and é is not ASCII; such an id must still find
        // its own value.
        const QString board = QStringLiteral("board/1 é");
        int percent = BoardZoom::load(board);
        QCOMPARE(percent, 100);
        // Each step is kept at once; the settings file gets the last one
        // after the run of steps, in one write.
        for (int expected : {110, 120, 130, 140, 150}) {
            percent = BoardZoom::zoomedIn(percent);
            BoardZoom::save(percent, board);
            QCOMPARE(BoardZoom::load(board), expected);
            // The file has no value yet, so the load above was answered from the pending one.
            QVERIFY(!stored(board).isValid());
        }
        // The retry runs the event loop, which gives the delayed write its chance to happen.
        QTRY_COMPARE(stored(board).toInt(), 150);
        QSettings().sync();
        QCOMPARE(BoardZoom::load(board), 150);
    }

    void savesClampedAndKeepsBoardsApart()
    {
        BoardZoom::save(250, QStringLiteral("a"));
        BoardZoom::save(60, QStringLiteral("b"));
        QTRY_COMPARE(stored(QStringLiteral("a")).toInt(), 200);
        QCOMPARE(BoardZoom::load(QStringLiteral("a")), 200);
        QCOMPARE(BoardZoom::load(QStringLiteral("b")), 60);
        QCOMPARE(BoardZoom::load(QStringLiteral("c")), 100);
        // Clamped to 50, this replaces b's 60 and must leave a at 200.
        BoardZoom::save(0, QStringLiteral("b"));
        QCOMPARE(BoardZoom::load(QStringLiteral("b")), 50);
        QCOMPARE(BoardZoom::load(QStringLiteral("a")), 200);
    }

    // What waits for the file is written when asked, without waiting: the
    // board screen asks as it closes, the program as it quits.
    void pendingStepsAreWrittenWhenAsked_data()
    {
        QTest::addColumn<bool>("byCheck");
        QTest::newRow("writePending") << false;
        QTest::newRow("checkWritable") << true;
    }
    void pendingStepsAreWrittenWhenAsked()
    {
        QFETCH(bool, byCheck);
        BoardZoom::save(120, QStringLiteral("a"));
        BoardZoom::save(70, QStringLiteral("b"));
        // Replaces the pending 120 for a, while b's 70 keeps waiting beside it.
        BoardZoom::save(130, QStringLiteral("a"));
        QVERIFY(!stored(QStringLiteral("a")).isValid());
        if (byCheck)
            Settings::checkWritable(); // false here: this test names no organisation
        else
            Settings::writePending();
        // A plain compare, since the write must be done by the time the call returns.
        QCOMPARE(stored(QStringLiteral("a")).toInt(), 130);
        QCOMPARE(stored(QStringLiteral("b")).toInt(), 70);
        // Nothing is left pending to hide a value stored since.
        store(QStringLiteral("a"), 90);
        // Were 130 still pending, it would be returned here instead of 90.
        QCOMPARE(BoardZoom::load(QStringLiteral("a")), 90);
    }
};

} // namespace tst_BoardZoom

ZELVANE_GUILESS_TEST_MAIN(tst_BoardZoom::TestBoardZoom)
#include "tst_BoardZoom.moc"
