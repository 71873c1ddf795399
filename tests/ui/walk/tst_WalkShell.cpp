// The shell walked with Tab alone: the sign-in screen, and the main window
// around an open board (sidebar, board header with its bell).

#include "../shell/WholeAppFixture.h"
#include "AnnouncementLog.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "ui/shell/Tour.h"

#include <QAccessible>
#include <QApplication>

using namespace zelvane;

namespace tst_WalkShell {

namespace {

// The headings a screen reader finds among the shown widgets of `root`.
QStringList headings(QWidget* root)
{
    QStringList found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (w->isVisible() && face && face->role() == QAccessible::Heading)
            found.append(face->text(QAccessible::Name));
    }
    return found;
}

} // namespace

class TestWalkShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void signInScreen()
    {
        WholeAppFixture w;
        w.showSignedOut();
        w.find(QStringLiteral("signInButton"))->setFocus(Qt::TabFocusReason);
        const QList<TabStop> stops = walkTabStops(w.window());
        QCOMPARE(tabWalkProblems(w.window(), stops), QStringList());
        QCOMPARE(tabStopNames(stops),
                 QStringList({QStringLiteral("Continue with GitHub or browser sign-in"),
                              QStringLiteral("Create an account on 127.0.0.1…"), QStringLiteral("Support"),
                              QStringLiteral("Terms and Conditions"), QStringLiteral("Privacy Policy")}));
        // The web pages are links; the sign-in itself is a button.
        QList<QAccessible::Role> roles;
        for (const TabStop& stop : stops)
            roles.append(stop.role);
        QCOMPARE(roles, QList<QAccessible::Role>({QAccessible::Button, QAccessible::Link, QAccessible::Link,
                                                  QAccessible::Link, QAccessible::Link}));
    }

    void mainWindowAroundABoard()
    {
        WholeAppFixture w;
        w.showBoard();
        w.find(QStringLiteral("sidebarToggle"))->setFocus(Qt::TabFocusReason);
        const QList<TabStop> stops = walkTabStops(w.window());
        // The sidebar top to bottom (the board list is one stop, the open
        // board's row, followed by its share button), then the board's
        // header from its bell on; the board's own controls follow.
        const QStringList shell{QStringLiteral("Hide Sidebar"),
                                QStringLiteral("New Board"),
                                QStringLiteral("Filter boards"),
                                QStringLiteral("New Folder"),
                                QStringLiteral("Launch"),
                                QStringLiteral("Share board, Launch"),
                                QStringLiteral("Connect GitHub"),
                                QStringLiteral("Account"),
                                QStringLiteral("Board notifications"),
                                QStringLiteral("Refresh"),
                                QStringLiteral("Share Board"),
                                QStringLiteral("Open on Website")};
        QVERIFY(stops.size() > shell.size());
        const QList<TabStop> around = stops.first(shell.size());
        QCOMPARE(tabStopNames(around), shell);
        QCOMPARE(tabWalkProblems(w.window(), around), QStringList());
        QCOMPARE(around[4].role, QAccessible::ListItem);
        QVERIFY(headings(w.find(QStringLiteral("sidebar"))).contains(QStringLiteral("Ungrouped")));
    }

    // The shell's own sheets: the folder editor and the guided tour.
    void sheets()
    {
        WholeAppFixture w;
        w.showBoard();
        QWidget* newFolder = w.find(QStringLiteral("newFolderButton"));
        newFolder->setFocus(Qt::TabFocusReason);
        QTest::keyClick(newFolder, Qt::Key_Space);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == QStringLiteral("nameField"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Clients"));
        QList<TabStop> stops = walkTabStops(w.window());
        QCOMPARE(tabWalkProblems(w.window(), stops), QStringList());
        QCOMPARE(tabStopNames(stops), QStringList({QStringLiteral("Folder name"), QStringLiteral("Cancel"),
                                                   QStringLiteral("Save")}));
        QVERIFY(headings(w.window()).contains(QStringLiteral("New Folder")));
        // Escape asks about the typed name first; the keyboard lands on
        // "Keep Editing", and Tab and Space discard it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == QStringLiteral("keepEditing"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == QStringLiteral("discardChanges"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(QApplication::focusWidget(), newFolder);

        w.state().navigator().setShowTour(true);
        QTRY_VERIFY(w.find(QStringLiteral("guidedTour")) && w.find(QStringLiteral("guidedTour"))->hasFocus());
        stops = walkTabStops(w.window());
        QCOMPARE(tabWalkProblems(w.window(), stops), QStringList());
        QCOMPARE(tabStopNames(stops),
                 QStringList({QStringLiteral("Your board"), QStringLiteral("Skip"), QStringLiteral("Next")}));
        QCOMPARE(stops[0].role, QAccessible::Dialog);
        QVERIFY(headings(w.window()).contains(QStringLiteral("Your board")));

        // Next keeps the keyboard and the step it brought is told; Back
        // joins the walk.
        QWidget* next = stops[2].widget;
        next->setFocus(Qt::TabFocusReason);
        AnnouncementLog log;
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(log.announced().size(), 1);
        QVERIFY(log.announced().constFirst().contains(GuidedTour::steps().at(1).text));
        stops = walkTabStops(w.window());
        QCOMPARE(tabWalkProblems(w.window(), stops), QStringList());
        QCOMPARE(tabStopNames(stops),
                 QStringList({QStringLiteral("Next"), QStringLiteral("Pull request columns"),
                              QStringLiteral("Skip"), QStringLiteral("Back")}));
    }
};

} // namespace tst_WalkShell

ZELVANE_TEST_MAIN(tst_WalkShell::TestWalkShell)
#include "tst_WalkShell.moc"
