// Closing a panel or sheet puts the keyboard back where it was: the whole
// program on the real client and the in-memory service, driven by keys alone.

#include "WholeAppFixture.h"

#include <QApplication>

using namespace zelvane;

class TestFocusReturn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // A card opened with Return; Escape closes the full task view and the
    // keyboard is on the same card of the same list again.
    void fullTaskViewReturnsToItsCard()
    {
        WholeAppFixture w;
        w.showBoard();
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        QVERIFY(cards);
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Return);
        QTRY_VERIFY(w.state().fullTask());
        const QString opened = w.state().fullTask()->task.id;
        QWidget* view = nullptr;
        QTRY_VERIFY((view = w.find(QStringLiteral("fullTaskView"))) && view->isVisible());
        QTRY_VERIFY(view->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w.state().fullTask());
        QTRY_COMPARE(QApplication::focusWidget(), cards);
        // Still on the same card: Return opens the same task again.
        QTest::keyClick(cards, Qt::Key_Return);
        QTRY_VERIFY(w.state().fullTask());
        QCOMPARE(w.state().fullTask()->task.id, opened);
    }

    // A sheet asked for from the sidebar's "New Board" button: Escape puts
    // the keyboard back on that button.
    void sheetReturnsToItsButton()
    {
        WholeAppFixture w;
        w.showBoard();
        QWidget* newBoard = w.find(QStringLiteral("newBoardButton"));
        newBoard->setFocus(Qt::TabFocusReason);
        QTest::keyClick(newBoard, Qt::Key_Space);
        QTRY_VERIFY(w.state().showNewBoardSheet());
        QWidget* inSheet = QApplication::focusWidget();
        QVERIFY(inSheet && inSheet != newBoard);
        QTest::keyClick(inSheet, Qt::Key_Escape);
        QTRY_VERIFY(!w.state().showNewBoardSheet());
        QTRY_COMPARE(QApplication::focusWidget(), newBoard);
    }
};

QTEST_MAIN(TestFocusReturn)
#include "tst_FocusReturn.moc"
