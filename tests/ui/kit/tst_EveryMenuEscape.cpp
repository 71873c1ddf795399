// Every menu of every screen, opened from the keys and closed with Escape
// (no choice): the keyboard is back on what opened it, and screen readers
// are told so. Qt hands the focus back with no focus change, so a reader
// stayed on the closed menu's entry. The whole program on the real client
// and the in-memory service.

#include "AnnouncementLog.h"
#include "ScreenMenus.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "ui/sidebar/BoardSidebarRow.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTimer>

using namespace zelvane;

namespace tst_EveryMenuEscape {
using namespace zelvane::screenmenus;

namespace {

// The screens and the menus on each, by the name a reader hears of their
// opener; "Board row" and "Cards" open from the Menu key on a sidebar row
// and on the card the keyboard is on.
struct ScreenMenus {
    const char* screen;
    QStringList menus;
};
const QList<ScreenMenus>& everyMenu()
{
    static const QList<ScreenMenus> table{
        {"board",
         {QStringLiteral("Account"), QStringLiteral("Folder options"), QStringLiteral("Board row"),
          QStringLiteral("Group"), QStringLiteral("View"), QStringLiteral("Help"), QStringLiteral("Cards"),
          QStringLiteral("Column options, To Do"), QStringLiteral("Members"), QStringLiteral("Labels"),
          QStringLiteral("Any PR state")}},
        {"fullTask", {QStringLiteral("Share"), QStringLiteral("Mention")}},
        {"newTask", {QStringLiteral("More formatting tools")}},
        {"editTask", {QStringLiteral("More formatting tools")}},
        {"boardSettings", {QStringLiteral("Board visibility"), QStringLiteral("Linked repository")}},
        {"members", {QStringLiteral("Invite permission"), QStringLiteral("Role for Sam")}},
    };
    return table;
}

// The board shown, with a second member whose role has its menu.
void showWithSam(WholeAppFixture& w)
{
    w.showBoard();
    w.f.service.addMember(
        w.board,
        w.f.service.addSignedInUser(QStringLiteral("Sam"), QStringLiteral("sam@example.com")).userId);
    awaitTask(w.state().activeStore()->refresh());
}

// The openers on show in `root`, by the name a reader hears of them.
QList<QPair<QString, QWidget*>> openersIn(WholeAppFixture& w, QWidget* root)
{
    QList<QPair<QString, QWidget*>> openers;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() && isMenuButton(widget))
            openers << qMakePair(heardName(widget), widget);
    for (BoardSidebarRow* row : w.window()->findChildren<BoardSidebarRow*>())
        if (row->isVisible() && root == w.window())
            openers << qMakePair(QStringLiteral("Board row"), static_cast<QWidget*>(row));
    for (QWidget* cards : root->findChildren<QWidget*>(QStringLiteral("columnCards")))
        if (cards->isVisible())
            openers << qMakePair(QStringLiteral("Cards"), cards);
    return openers;
}

} // namespace

class TestEveryMenuEscape : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void escapeGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("menu");
        for (const ScreenMenus& s : everyMenu())
            for (const QString& menu : s.menus)
                QTest::addRow("%s, %s", s.screen, qPrintable(menu)) << QString::fromLatin1(s.screen) << menu;
    }
    void escapeGivesTheKeyboardBack()
    {
        QFETCH(QString, screen);
        QFETCH(QString, menu);
        WholeAppFixture w;
        showWithSam(w);
        QWidget* shown = openScreen(w, screen);
        QVERIFY(shown);
        QWidget* opener = nullptr;
        for (const auto& [name, widget] : openersIn(w, shown))
            if (!opener && name == menu)
                opener = widget;
        QVERIFY2(opener, qPrintable(menu));
        opener->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opener->window()));
        opener->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(opener->hasFocus());
        const bool painted = menu == QLatin1String("Cards");
        if (painted) // onto a card
            QTest::keyClick(opener, Qt::Key_Down);
        drainEvents();
        // A painted list names the card the keyboard is on; a control itself.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(opener);
        const QString told =
            face->focusChild() ? face->focusChild()->text(QAccessible::Name) : heardName(opener);
        QVERIFY(!told.isEmpty());

        // A button's menu runs a loop of its own: Escape is pressed from a
        // timer, once the menu has settled.
        AnnouncementLog log;
        bool escaped = false;
        QTimer::singleShot(0, qApp, [&] {
            QMenu* open = nullptr;
            QTRY_VERIFY((open = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            drainEvents();
            log.clear();
            QTest::keyClick(open, Qt::Key_Escape);
            escaped = true;
        });
        QTest::keyClick(opener,
                        painted || qobject_cast<BoardSidebarRow*>(opener) ? Qt::Key_Menu : Qt::Key_Space);
        QTRY_VERIFY(escaped);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(QApplication::focusWidget(), opener);
        QTRY_VERIFY2(log.focusAndSelection().contains(QStringLiteral("focus ") + told),
                     qPrintable(log.focusAndSelection().join(u", ")));
    }

    // The table above misses no menu: every menu opener on show on each of
    // its screens is in it.
    void everyMenuIsInTheTable_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("menus");
        for (const ScreenMenus& s : everyMenu())
            QTest::newRow(s.screen) << QString::fromLatin1(s.screen) << s.menus;
    }
    void everyMenuIsInTheTable()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, menus);
        WholeAppFixture w;
        showWithSam(w);
        QWidget* shown = openScreen(w, screen);
        QVERIFY(shown);
        QStringList found;
        for (const auto& [name, widget] : openersIn(w, shown))
            if (!found.contains(name))
                found << name;
        QStringList missing;
        for (const QString& name : found)
            if (!menus.contains(name))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ") + QStringLiteral(": not in the table")));
    }
};

} // namespace tst_EveryMenuEscape

ZELVANE_TEST_MAIN(tst_EveryMenuEscape::TestEveryMenuEscape)
#include "tst_EveryMenuEscape.moc"
