// The menu bar's keys with real key presses in a real window (xdotool under
// an X server of its own): Ctrl+F reaches the board's search, Alt+letter and
// F10 open menus, the Menu key and Shift+F10 open the menu of what has the
// keyboard, and the editing keys and items act on the focused text.

#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnView.h"
#include "ui/kit/Menu.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

using namespace zelvane;

namespace tst_RealMenus {
namespace ri = zelvane::realinput;

class TestRealMenus : public QObject {
    Q_OBJECT

    // The whole app on its board, the window active for the keys.
    static void show(WholeAppFixture& w)
    {
        w.showBoard();
        w.window()->move(0, 0);
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
    }
    static QStringList shownTitles(WholeAppFixture& w)
    {
        QStringList out;
        ColumnView* column = w.find<BoardColumnsView>(QStringLiteral("boardColumns"))->columnView(w.column);
        for (const Task& t : column->visibleTasks().tasks)
            out << t.title;
        return out;
    }
    static QString openMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->objectName() : QString();
    }

private slots:
    void initTestCase()
    {
        ZELVANE_REQUIRE_REAL_INPUT();
        useTemporarySettings();
    }

    // Ctrl+F from the cards puts the keys in "Search tasks"; what is typed
    // filters the board.
    void ctrlFSearchesTheBoard()
    {
        WholeAppFixture w;
        show(w);
        auto* search = w.find<QLineEdit>(QStringLiteral("boardSearch"));
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        cards->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cards->hasFocus());
        QCOMPARE(shownTitles(w),
                 (QStringList{QStringLiteral("Write the plan"), QStringLiteral("Book the room")}));

        QVERIFY(ri::key(QStringLiteral("ctrl+f")));
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QVERIFY(ri::type(QStringLiteral("plan")));
        QTRY_COMPARE(search->text(), QStringLiteral("plan"));
        QTRY_COMPARE(shownTitles(w), QStringList{QStringLiteral("Write the plan")});
    }

    // Alt with a title's letter opens that menu and a letter then picks an
    // item; F10 opens the first menu.
    void mnemonicsAndF10OpenMenus()
    {
        WholeAppFixture w;
        show(w);
        QVERIFY(ri::key(QStringLiteral("alt+f")));
        QTRY_COMPARE(openMenu(), QStringLiteral("fileMenu"));
        QVERIFY(ri::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QVERIFY(ri::key(QStringLiteral("F10")));
        QTRY_COMPARE(openMenu(), QStringLiteral("fileMenu"));
        QVERIFY(ri::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QVERIFY(ri::keys({QStringLiteral("alt+h"), QStringLiteral("a")}));
        QMessageBox* about = nullptr;
        QTRY_VERIFY((about = w.find<QMessageBox>(QStringLiteral("aboutBox"))) && about->isVisible());
        QVERIFY(ri::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!w.find<QMessageBox>(QStringLiteral("aboutBox")));
    }

    // The Menu key and Shift+F10, pressed on the X server, open the menu of
    // the menu button or the row that has the keyboard, and a card's.
    void menuKeyAndShiftF10OpenMenus_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("keys");
        for (const char* opener : {"folder options", "board row", "Group", "card"})
            for (const char* keys : {"Menu", "shift+F10"})
                QTest::addRow("%s, %s", opener, keys)
                    << QString::fromLatin1(opener) << QString::fromLatin1(keys);
    }
    void menuKeyAndShiftF10OpenMenus()
    {
        QFETCH(QString, opener);
        QFETCH(QString, keys);
        WholeAppFixture w;
        show(w);
        QWidget* target = nullptr;
        if (opener == QLatin1String("folder options")) {
            auto* list = w.window()->findChild<OrganizedBoardList*>();
            QVERIFY(list && list->arrangement().createFolder(QStringLiteral("Soon")));
            QTRY_VERIFY((target = w.find(QStringLiteral("optionsButton"))) && target->isVisible());
            drainEvents(); // the rows of the build before go
            target = w.find(QStringLiteral("optionsButton"));
        } else if (opener == QLatin1String("board row")) {
            target = w.window()->findChild<BoardSidebarRow*>();
        } else if (opener == QLatin1String("Group")) {
            for (Menu* menu : w.window()->findChildren<Menu*>())
                if (menu->isVisible() && menu->title() == QLatin1String("Group"))
                    target = menu;
        } else {
            target = w.find(QStringLiteral("columnCards"));
        }
        QVERIFY(target && target->isVisible());
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());

        // A button's menu runs a loop of its own: it is seen, and closed,
        // from a timer.
        QString opened;
        QTimer look;
        look.setInterval(5);
        connect(&look, &QTimer::timeout, this, [&opened] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = menu->title().isEmpty() ? menu->objectName() : menu->title();
                if (opened.isEmpty())
                    opened = QStringLiteral("menu");
                menu->close();
            }
        });
        look.start();
        QVERIFY(ri::key(keys));
        QTRY_VERIFY2(!opened.isEmpty(), qPrintable(opener));
        look.stop();
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // In the search field: Ctrl+A and Ctrl+Z act on its text, and so do the
    // Edit menu's Select All and Undo reached by their mnemonics.
    void editingKeysAndItemsActOnTheFocusedText()
    {
        WholeAppFixture w;
        show(w);
        auto* search = w.find<QLineEdit>(QStringLiteral("boardSearch"));
        QVERIFY(ri::key(QStringLiteral("ctrl+f")));
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QVERIFY(ri::type(QStringLiteral("plan")));
        QTRY_COMPARE(search->text(), QStringLiteral("plan"));

        QVERIFY(ri::key(QStringLiteral("ctrl+a")));
        QTRY_COMPARE(search->selectedText(), QStringLiteral("plan"));
        QVERIFY(ri::type(QStringLiteral("room")));
        QTRY_COMPARE(shownTitles(w), QStringList{QStringLiteral("Book the room")});
        QVERIFY(ri::key(QStringLiteral("ctrl+z")));
        QTRY_COMPARE(search->text(), QStringLiteral("plan"));

        search->deselect();
        QVERIFY(ri::keys({QStringLiteral("alt+e"), QStringLiteral("a")}));
        QTRY_COMPARE(search->selectedText(), QStringLiteral("plan"));
        QCOMPARE(QApplication::focusWidget(), search);
        QVERIFY(ri::type(QStringLiteral("room")));
        QTRY_COMPARE(search->text(), QStringLiteral("room"));
        QVERIFY(ri::keys({QStringLiteral("alt+e"), QStringLiteral("u")}));
        QTRY_COMPARE(search->text(), QStringLiteral("plan"));
        QTRY_COMPARE(shownTitles(w), QStringList{QStringLiteral("Write the plan")});
    }
};

} // namespace tst_RealMenus

ZELVANE_TEST_MAIN(tst_RealMenus::TestRealMenus)
#include "tst_RealMenus.moc"
