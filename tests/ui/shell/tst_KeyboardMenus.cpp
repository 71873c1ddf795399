// The menus a keyboard user opens: an entry that deletes, removes or signs
// out is never the one a menu opens on, so Return right after opening
// destroys nothing. The whole program on the real client and the in-memory
// service, each menu opened by its own keys.

#include "ScreenMenus.h"
#include "SidebarSections.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/session/BoardCommand.h"
#include "core/session/Navigator.h"
#include "ui/board/ColumnCardList.h"
#include "ui/kit/Menu.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/sidebar/BoardSidebarRow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

using namespace zelvane;

namespace tst_KeyboardMenus {
using namespace zelvane::screenmenus;

namespace {

// What a menu showed as it opened from the keys.
struct Opened {
    QStringList entries;
    QString current; // empty: none
    bool marked = false;
    int chosen = 0; // times the destructive entry ran on Return right after opening
};

// Opens the menu with `open`, looks at it once it has settled, presses
// Return and closes it if it is still up. A tool button's menu runs in a
// loop of its own, so the look happens from inside that loop.
void openFromKeys(const std::function<void()>& open, const QString& destructive, Opened& seen)
{
    bool looked = false;
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QMenu> menu;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        drainEvents();
        auto* entry = menu->findChild<QAction*>(destructive);
        QVERIFY2(entry, qPrintable(destructive));
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                seen.entries << a->text();
        seen.current = menu->activeAction() ? menu->activeAction()->text() : QString();
        seen.marked = isDestructive(entry);
        QSignalSpy triggered(entry, &QAction::triggered);
        QTest::keyClick(menu, Qt::Key_Return);
        drainEvents();
        seen.chosen = int(triggered.size());
        if (menu && menu->isVisible())
            menu->close();
        looked = true;
    });
    open();
    QTRY_VERIFY(looked);
    drainEvents();
}

// Whether `keys` on `opener`, which has the keyboard, opened a menu. A tool
// button's menu runs in a loop of its own, so the look happens from a timer.
bool opensMenu(QWidget* opener, const QKeyCombination& keys)
{
    // A menu closed from outside can leave no window active offscreen.
    opener->activateWindow();
    if (!QTest::qWaitForWindowActive(opener->window()))
        return false;
    opener->setFocus(Qt::TabFocusReason);
    if (!waitFor([opener] { return opener->hasFocus(); }))
        return false;
    bool opened = false;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&opened] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            menu->close();
        }
    });
    look.start();
    QTest::keyClick(opener, keys.key(), keys.keyboardModifiers());
    const bool inTime = waitFor([&opened] { return opened; }, 2000);
    look.stop();
    drainEvents();
    return inTime && opened;
}

} // namespace

class TestKeyboardMenus : public QObject {
    Q_OBJECT

private slots:
    void destructiveEntriesAreNeverWhereAMenuOpens_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("destructive");
        QTest::addColumn<QString>("current");
        QTest::newRow("card") << "card"
                              << "deleteTask"
                              << "Move down";
        // Nothing moves a merged card: the menu opens on no entry at all.
        QTest::newRow("merged card") << "merged card"
                                     << "deleteTask" << QString();
        QTest::newRow("column options") << "column"
                                        << "deleteColumn"
                                        << "Narrower";
        QTest::newRow("folder options") << "folder"
                                        << "deleteFolder"
                                        << "Rename Folder…";
        QTest::newRow("account") << "account"
                                 << "signOut"
                                 << "Settings…";
    }
    void destructiveEntriesAreNeverWhereAMenuOpens()
    {
        QFETCH(QString, menu);
        QFETCH(QString, destructive);
        QFETCH(QString, current);
        WholeAppFixture w;
        w.showBoard();
        auto* list = w.window()->findChild<OrganizedBoardList*>();
        QVERIFY(list);
        QWidget* opener = nullptr;
        if (menu == QLatin1String("merged card")) {
            const QString merged =
                w.f.service.addColumn(w.board, QStringLiteral("Merged"), QStringLiteral("pr_merged"));
            w.f.service.state.task(w.f.service.addTask(w.board, merged, QStringLiteral("Shipped")))->prUrl =
                QStringLiteral("https://github.com/acme/app/pull/42");
            awaitTask(w.state().activeStore()->refresh());
            QTRY_COMPARE(w.window()->findChildren<ColumnCardList*>(QStringLiteral("columnCards")).size(), 2);
            for (ColumnCardList* cards :
                 w.window()->findChildren<ColumnCardList*>(QStringLiteral("columnCards")))
                if (cards->tasks().tasks.size() == 1)
                    opener = cards;
        } else if (menu == QLatin1String("card")) {
            opener = w.find(QStringLiteral("columnCards"));
        } else if (menu == QLatin1String("column")) {
            opener = w.find(QStringLiteral("columnOptionsButton"));
        } else if (menu == QLatin1String("folder")) {
            const std::optional<QString> folder = list->arrangement().createFolder(QStringLiteral("Soon"));
            QVERIFY(folder);
            QTRY_VERIFY(sectionHeader(*list, folder));
            opener = sectionHeader(*list, folder)->findChild<QToolButton*>(QStringLiteral("optionsButton"));
        } else {
            opener = w.find(QStringLiteral("accountButton"));
        }
        QVERIFY2(opener, qPrintable(menu));
        opener->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(opener->hasFocus());

        Opened seen;
        openFromKeys(
            [opener] {
                if (auto* cards = qobject_cast<ColumnCardList*>(opener)) {
                    // The Menu key, on the card the keyboard is on.
                    QContextMenuEvent fromKeys(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                               cards->mapToGlobal(QPoint(0, 0)));
                    QApplication::sendEvent(cards, &fromKeys);
                } else {
                    QTest::keyClick(opener, Qt::Key_Space);
                }
            },
            destructive, seen);
        QVERIFY2(seen.marked, qPrintable(seen.entries.join(u", ")));
        QCOMPARE(seen.current, current);
        QCOMPARE(seen.chosen, 0);
    }

    // The Menu key and Shift+F10 open the menu of every menu button on each
    // screen, and the context menu of a board row and of the card the
    // keyboard is on, as Return does; a native menu button opens on either.
    void menuKeysOpenEveryMenu_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("among");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const struct {
            const char* screen;
            std::vector<const char*> among;
        } screens[] = {
            {"board", {"Folder options", "Account", "Group", "View", "Help", "Board row", "Cards"}},
            {"fullTask", {"Share"}},
            {"newTask", {"More formatting tools"}},
            {"editTask", {"More formatting tools"}},
            {"boardSettings", {"Board visibility", "Linked repository"}},
            {"members", {"Invite permission", "Role for Sam"}},
        };
        for (const auto& s : screens) {
            QStringList among;
            for (const char* name : s.among)
                among << QString::fromUtf8(name);
            const QString screen = QString::fromLatin1(s.screen);
            QTest::addRow("%s, Menu key", s.screen) << screen << among << int(Qt::Key_Menu) << 0;
            QTest::addRow("%s, Shift+F10", s.screen)
                << screen << among << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        }
    }
    void menuKeysOpenEveryMenu()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, among);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WholeAppFixture w;
        w.showBoard();
        if (screen == QLatin1String("members")) {
            w.f.service.addMember(
                w.board,
                w.f.service.addSignedInUser(QStringLiteral("Sam"), QStringLiteral("sam@example.com")).userId);
            awaitTask(w.state().activeStore()->refresh());
        }
        QWidget* shown = openScreen(w, screen);
        QVERIFY(shown);
        QList<QPair<QString, QPointer<QWidget>>> openers;
        for (QWidget* widget : shown->findChildren<QWidget*>())
            if (widget->isVisible() && isMenuButton(widget))
                openers << qMakePair(heardName(widget), QPointer<QWidget>(widget));
        if (screen == QLatin1String("board")) {
            for (BoardSidebarRow* row : w.window()->findChildren<BoardSidebarRow*>())
                if (row->isVisible())
                    openers << qMakePair(QStringLiteral("Board row"), QPointer<QWidget>(row));
            openers << qMakePair(QStringLiteral("Cards"),
                                 QPointer<QWidget>(w.find(QStringLiteral("columnCards"))));
        }
        QStringList found, failed;
        for (const auto& [name, opener] : openers) {
            found << name;
            if (!opener ||
                !opensMenu(opener, QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))))
                failed << name;
        }
        for (const QString& name : among)
            QVERIFY2(found.contains(name), qPrintable(found.join(u", ")));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u", ")));
    }
};

} // namespace tst_KeyboardMenus

ZELVANE_TEST_MAIN(tst_KeyboardMenus::TestKeyboardMenus)
#include "tst_KeyboardMenus.moc"
