// The keyboard lands where the user's work is, with no stop on the way:
// closing a panel or sheet puts it back where it was, signing in puts it on
// the selected board, signing out on the sign-in button. The whole program on
// the real client and the in-memory service, driven by keys alone.

#include "TabWalk.h"
#include "WholeAppFixture.h"
#include "ui/sidebar/BoardSidebarRow.h"

#include <QAccessible>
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
        QTRY_VERIFY(w.state().navigator().fullTask());
        const QString opened = w.state().navigator().fullTask()->task.id;
        QWidget* view = nullptr;
        QTRY_VERIFY((view = w.find(QStringLiteral("fullTaskView"))) && view->isVisible());
        QTRY_VERIFY(view->isAncestorOf(QApplication::focusWidget()));

        FocusTrail trail;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w.state().navigator().fullTask());
        QTRY_COMPARE(QApplication::focusWidget(), cards);
        QCOMPARE(trail.reached(), QList<QWidget*>{cards});
        // Still on the same card: Return opens the same task again.
        QTest::keyClick(cards, Qt::Key_Return);
        QTRY_VERIFY(w.state().navigator().fullTask());
        QCOMPARE(w.state().navigator().fullTask()->task.id, opened);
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
        QTRY_VERIFY(w.state().navigator().showNewBoardSheet());
        QWidget* inSheet = QApplication::focusWidget();
        QVERIFY(inSheet && inSheet != newBoard);
        FocusTrail trail;
        QTest::keyClick(inSheet, Qt::Key_Escape);
        QTRY_VERIFY(!w.state().navigator().showNewBoardSheet());
        QTRY_COMPARE(QApplication::focusWidget(), newBoard);
        QCOMPARE(trail.reached(), QList<QWidget*>{newBoard});
    }

    // Continue puts the keyboard on the waiting card's Cancel, read with
    // the card's words; the sign-in done, it is on the selected board's row
    // in the sidebar; signing out puts it on the sign-in button.
    void signInAndOutLandOnTheScreensMainControl()
    {
        WholeAppFixture w;
        const QString userId =
            w.f.service.addUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
        w.f.service.addBoard(QStringLiteral("Launch"), userId);
        w.f.service.addBoard(QStringLiteral("Research"), userId);
        w.f.state->navigator().setShowTour(false);
        w.showSignedOut();
        QWidget* signIn = w.find(QStringLiteral("signInButton"));
        QTRY_COMPARE(QApplication::focusWidget(), signIn);

        FocusTrail trail;
        QTest::keyClick(signIn, Qt::Key_Space);
        QVERIFY(w.state().waitingForBrowserSignIn());
        QWidget* cancel = w.find(QStringLiteral("cancelSignIn"));
        QCOMPARE(QApplication::focusWidget(), cancel);
        QCOMPARE(trail.reached(), QList<QWidget*>{cancel});
        const QString description =
            QAccessible::queryAccessibleInterface(cancel)->text(QAccessible::Description);
        QVERIFY2(description.startsWith(QStringLiteral("Finish signing in in your browser. Complete GitHub")),
                 qPrintable(description));

        // The browser comes back: the keyboard goes from Cancel straight to
        // the board, never by the sign-in button.
        trail.clear();
        w.state().handleDeepLink(w.f.followHandoff(w.f.opened.last()));
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedIn);
        QTRY_VERIFY(w.state().selectedBoardID());
        BoardSidebarRow* row = nullptr;
        QTRY_VERIFY((row = qobject_cast<BoardSidebarRow*>(QApplication::focusWidget())));
        QCOMPARE(row->board().id, *w.state().selectedBoardID());
        QVERIFY(row->window() == w.window() && row->isVisible());
        QCOMPARE(trail.reached(), QList<QWidget*>{row});

        trail.clear();
        awaitTask(w.state().signOut());
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        QTRY_VERIFY(w.find(QStringLiteral("signInButton")) &&
                    QApplication::focusWidget() == w.find(QStringLiteral("signInButton")));
        QCOMPARE(trail.reached(), QList<QWidget*>{w.find(QStringLiteral("signInButton"))});
    }

    // A sign-in the app refuses on its way back from the browser brings the
    // keyboard back to the sign-in button, with the error to read.
    void refusedSignInBringsTheKeyboardBack()
    {
        WholeAppFixture w;
        w.showSignedOut();
        QWidget* signIn = w.find(QStringLiteral("signInButton"));
        QTRY_COMPARE(QApplication::focusWidget(), signIn);
        QTest::keyClick(signIn, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), w.find(QStringLiteral("cancelSignIn")));
        FocusTrail trail;
        w.state().handleDeepLink(QUrl(QStringLiteral("zelvane://auth?code=abc&state=stale")));
        QTRY_VERIFY(!w.state().waitingForBrowserSignIn() && w.state().globalBanner());
        QTRY_COMPARE(QApplication::focusWidget(), signIn);
        QCOMPARE(trail.reached(), QList<QWidget*>{signIn});
    }
};

QTEST_MAIN(TestFocusReturn)
#include "tst_FocusReturn.moc"
