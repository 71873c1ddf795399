// The shell walked with Tab alone: the sign-in screen, and the main window
// around an open board (sidebar, board header with its bell).

#include "../shell/WholeAppFixture.h"
#include "AnnouncementLog.h"
#include "TabWalk.h"
#include "ui/shell/Tour.h"

#include <QAccessible>
#include <QApplication>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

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
        QCOMPARE(tabStopNames(stops), QStringList({u"Continue with GitHub or browser sign-in"_s,
                                                   u"Create an account on app.zelvane.com…"_s, u"Support"_s,
                                                   u"Terms and Conditions"_s, u"Privacy Policy"_s}));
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
        const QStringList shell{u"Hide Sidebar"_s,   u"New Board"_s,   u"Filter boards"_s,
                                u"New Folder"_s,     u"Launch"_s,      u"Share board, Launch"_s,
                                u"Connect GitHub"_s, u"Account"_s,     u"Board notifications"_s,
                                u"Refresh"_s,        u"Share Board"_s, u"Open on Website"_s};
        QVERIFY(stops.size() > shell.size());
        const QList<TabStop> around = stops.first(shell.size());
        QCOMPARE(tabStopNames(around), shell);
        QCOMPARE(tabWalkProblems(w.window(), around), QStringList());
        QCOMPARE(around[4].role, QAccessible::ListItem);
        QVERIFY(headings(w.find(QStringLiteral("sidebar"))).contains(u"Ungrouped"_s));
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
                    QApplication::focusWidget()->objectName() == u"nameField"_s);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Clients"));
        QList<TabStop> stops = walkTabStops(w.window());
        QCOMPARE(tabWalkProblems(w.window(), stops), QStringList());
        QCOMPARE(tabStopNames(stops), QStringList({u"Folder name"_s, u"Cancel"_s, u"Save"_s}));
        QVERIFY(headings(w.window()).contains(u"New Folder"_s));
        // Escape asks about the typed name first; the keyboard lands on
        // "Keep Editing", and Tab and Space discard it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == u"keepEditing"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == u"discardChanges"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(QApplication::focusWidget(), newFolder);

        w.state().navigator().setShowTour(true);
        QTRY_VERIFY(w.find(QStringLiteral("guidedTour")) && w.find(QStringLiteral("guidedTour"))->hasFocus());
        stops = walkTabStops(w.window());
        QCOMPARE(tabWalkProblems(w.window(), stops), QStringList());
        QCOMPARE(tabStopNames(stops), QStringList({u"Your board"_s, u"Skip"_s, u"Next"_s}));
        QCOMPARE(stops[0].role, QAccessible::Dialog);
        QVERIFY(headings(w.window()).contains(u"Your board"_s));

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
                 QStringList({u"Next"_s, u"Pull request columns"_s, u"Skip"_s, u"Back"_s}));
    }
};

QTEST_MAIN(TestWalkShell)
#include "tst_WalkShell.moc"
