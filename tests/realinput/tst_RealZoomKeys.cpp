// The board's zoom keys as a user's hands press them, on a US and a German
// keyboard layout (setxkbmap on the test's own X server): Ctrl with the "+"
// key (Shift+= on a US layout, its own key on a German one), Ctrl+= and the
// keypad's + and -.

#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "ui/board/BoardZoomControl.h"

#include <QProcess>
#include <QStandardPaths>

using namespace zelvane;

namespace tst_RealZoomKeys {
namespace ri = zelvane::realinput;

class TestRealZoomKeys : public QObject {
    Q_OBJECT

    static bool useLayout(const QString& layout)
    {
        return QProcess::execute(QStringLiteral("setxkbmap"), {layout}) == 0;
    }

private slots:
    void initTestCase()
    {
        ZELVANE_REQUIRE_REAL_INPUT();
        if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
            QFAIL("setxkbmap is missing (scripts/deps.sh installs it)");
        useTemporarySettings();
    }
    void cleanup() { useLayout(QStringLiteral("us")); }

    // Each row: a layout and keys pressed one after another from 100 %, with
    // the zoom after each.
    void zoomKeys_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("percents");
        QTest::newRow("US: Ctrl++ (Shift+=), Ctrl+=, Ctrl+-")
            << QStringLiteral("us")
            << QStringList{QStringLiteral("ctrl+plus"), QStringLiteral("ctrl+equal"),
                           QStringLiteral("ctrl+minus")}
            << QList<int>{110, 120, 110};
        QTest::newRow("German: Ctrl and the + key, Ctrl+-")
            << QStringLiteral("de")
            << QStringList{QStringLiteral("ctrl+plus"), QStringLiteral("ctrl+plus"),
                           QStringLiteral("ctrl+minus")}
            << QList<int>{110, 120, 110};
        QTest::newRow("German: the keypad's + and -")
            << QStringLiteral("de")
            << QStringList{QStringLiteral("ctrl+KP_Add"), QStringLiteral("ctrl+KP_Subtract"),
                           QStringLiteral("ctrl+KP_Subtract")}
            << QList<int>{110, 100, 90};
    }
    void zoomKeys()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, percents);
        QVERIFY(useLayout(layout));
        WholeAppFixture w;
        w.showBoard();
        w.window()->move(0, 0);
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        auto* zoom = w.find<BoardZoomControl>(QStringLiteral("boardZoomControl"));
        zoom->setPercent(100); // the last row's zoom is kept for the board
        // The keys go to the cards, as after a click on the board.
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        cards->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cards->hasFocus());
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY(ri::key(keys[i]));
            QTRY_COMPARE(zoom->percent(), percents[i]);
        }
    }
};

} // namespace tst_RealZoomKeys

ZELVANE_TEST_MAIN(tst_RealZoomKeys::TestRealZoomKeys)
#include "tst_RealZoomKeys.moc"
