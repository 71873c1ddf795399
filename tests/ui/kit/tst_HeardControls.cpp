// What screen readers hear of the kit's pickers, toggles, menus and fields:
// a picker says what it chooses, the choice it holds and that it opens; a
// toggle whether it is on; a menu opened from the keys starts on an item; a
// placeholder that restates a field's name is not heard a second time.

#include "AnnouncementLog.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessiblePageTab.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Menu.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/TextField.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_HeardControls {

namespace {

// The text a reader takes as the picker's value (none: no text at all).
QString heardValue(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* text = face->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<none>");
}

} // namespace

class TestHeardControls : public QObject {
    Q_OBJECT

private slots:
    // The application's style is what keeps a restating placeholder quiet.
    void initTestCase() { AppStyle::install(); }

    // A menu button that shows a choice is a combo box named after what it
    // chooses, its choice its text; a menu of commands is a button that
    // expands into its menu.
    void menuButtons_data()
    {
        QTest::addColumn<QString>("name");    // given by the screen; empty: none
        QTest::addColumn<QString>("checked"); // the menu's checked entry; empty: none
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("value");
        QTest::newRow("checked entry") << QStringLiteral("") << QStringLiteral("Board")
                                       << int(QAccessible::ComboBox) << QStringLiteral("Board");
        QTest::newRow("named, title shows the choice")
            << QStringLiteral("Board visibility") << QStringLiteral("") << int(QAccessible::ComboBox)
            << QStringLiteral("Title");
        QTest::newRow("named and checked") << QStringLiteral("Role for Sam") << QStringLiteral("Owner")
                                           << int(QAccessible::ComboBox) << QStringLiteral("Owner");
        QTest::newRow("commands") << QStringLiteral("") << QStringLiteral("") << int(QAccessible::ButtonMenu)
                                  << QStringLiteral("<none>");
    }
    void menuButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, checked);
        QFETCH(int, role);
        QFETCH(QString, value);
        QWidget window;
        auto* menu = new Menu(QStringLiteral("Title"), QString(), &window);
        auto* group = new QActionGroup(menu);
        for (const QString& entry :
             {QStringLiteral("Board"), QStringLiteral("Owner"), QStringLiteral("Grid")}) {
            QAction* action = menu->menu()->addAction(entry);
            action->setCheckable(!checked.isEmpty());
            action->setChecked(entry == checked);
            group->addAction(action);
        }
        if (!name.isEmpty())
            menu->setAccessibleName(name);
        window.show();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(int(face->role()), role);
        QCOMPARE(face->text(QAccessible::Name), name.isEmpty() ? QStringLiteral("Title") : name);
        QCOMPARE(heardValue(menu), value);
        QVERIFY(face->state().expandable);
        QVERIFY(face->state().collapsed);
        // A title changed later keeps the given name, and the new choice is heard.
        if (!name.isEmpty() && checked.isEmpty()) {
            menu->setTitle(QStringLiteral("Public"));
            QCOMPARE(face->text(QAccessible::Name), name);
            QCOMPARE(heardValue(menu), QStringLiteral("Public"));
        }
    }

    // A picker named by its screen ("Column") reads its current entry as its
    // text, through every change of it.
    void namedComboBoxReadsItsEntry()
    {
        QComboBox box;
        box.addItems({QStringLiteral("To Do"), QStringLiteral("Done")});
        nameComboBox(&box, QStringLiteral("Column"));
        box.show();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Column"));
        QCOMPARE(heardValue(&box), QStringLiteral("To Do"));
        box.setCurrentIndex(1);
        QCOMPARE(heardValue(&box), QStringLiteral("Done"));
    }

    // A closed drop-down whose entry the keys change tells the new entry as
    // the item now under the keyboard, named or not; a change the user did
    // not make from the keyboard is not told.
    void closedDropDownTellsItsNewEntry_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("key"); // none: the program sets the entry, the picker without the keyboard
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("heard");
        const QString doing = QStringLiteral("Doing");
        const QStringList toldDoing{QStringLiteral("focus Doing")};
        QTest::newRow("arrow, named") << true << int(Qt::Key_Down) << doing << toldDoing;
        QTest::newRow("arrow, unnamed") << false << int(Qt::Key_Down) << doing << toldDoing;
        QTest::newRow("letter") << true << int(Qt::Key_D) << doing << toldDoing;
        QTest::newRow("first entry already")
            << true << int(Qt::Key_Up) << QStringLiteral("To Do") << QStringList();
        QTest::newRow("program") << true << 0 << doing << QStringList();
    }
    void closedDropDownTellsItsNewEntry()
    {
        QFETCH(bool, named);
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(QStringList, heard);
        QWidget window;
        auto* box = new QComboBox(&window);
        box->addItems({QStringLiteral("To Do"), QStringLiteral("Doing"), QStringLiteral("Done")});
        if (named)
            nameComboBox(box, QStringLiteral("Column"));
        auto* other = new QPlainTextEdit(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(box);
        window.layout()->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QWidget* keyboard = key == 0 ? static_cast<QWidget*>(other) : box;
        keyboard->setFocus();
        QTRY_VERIFY(keyboard->hasFocus());
        AnnouncementLog log;
        if (key == 0)
            box->setCurrentIndex(1);
        else
            QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(box->currentText(), entry);
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(log.focusAndSelection(), heard);
    }

    // No control of the kit reports its name again as its description (a
    // tooltip that repeats the name): Orca reads a combo box's description
    // after its value, and every description on "where am I". A tooltip
    // that tells more stays the description.
    void descriptionNeverRestatesTheName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("description");
        const QString same = QStringLiteral("View Column");
        const QString more = QStringLiteral("Shows the cards of one column");
        QTest::newRow("drop-down") << "drop-down" << same << QString();
        QTest::newRow("drop-down, a tooltip that tells more") << "drop-down" << more << more;
        QTest::newRow("menu button") << "menu button" << same << QString();
        QTest::newRow("toggle") << "toggle" << same << QString();
        QTest::newRow("toggle, a tooltip that tells more") << "toggle" << more << more;
    }
    void descriptionNeverRestatesTheName()
    {
        QFETCH(QString, control);
        QFETCH(QString, tip);
        QFETCH(QString, description);
        const QString name = QStringLiteral("View Column");
        QWidget window;
        QWidget* widget = nullptr;
        if (control == QLatin1String("drop-down")) {
            auto* box = new QComboBox(&window);
            box->addItems({QStringLiteral("All Columns"), QStringLiteral("To Do")});
            nameComboBox(box, name);
            widget = box;
        } else if (control == QLatin1String("menu button")) {
            auto* menu = new Menu(name, QString(), &window);
            menu->menu()->addAction(QStringLiteral("Board"));
            widget = menu;
        } else {
            auto* toggle = new Button(name, &window);
            toggle->setHeardAsToggle(true);
            widget = toggle;
        }
        widget->setToolTip(tip);
        window.show();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(face->text(QAccessible::Name), name);
        QCOMPARE(face->text(QAccessible::Description), description);
    }

    // A page tab is selected while its page shows, and says so in words too
    // (Orca 43 reads no selected state of a page tab); it is never heard as
    // a check box.
    void pageTabIsHeardSelected()
    {
        QToolButton tab;
        tab.setText(QStringLiteral("Write"));
        tab.setCheckable(true);
        makePageTab(&tab);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&tab);
        QCOMPARE(face->role(), QAccessible::PageTab);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Write"));
        QVERIFY(face->state().selectable && !face->state().selected && !face->state().checkable);
        QCOMPARE(face->text(QAccessible::Description), QString());
        tab.setChecked(true);
        QVERIFY(face->state().selected && !face->state().checked);
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("Selected"));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!tab.isChecked());
    }

    // A toggle is heard as on or off with its look, through every change.
    void toggleIsHeardOnAndOff()
    {
        Button button(QStringLiteral("Filter"));
        button.setHeardAsToggle(true);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        QCOMPARE(face->role(), QAccessible::CheckBox);
        QVERIFY(face->state().checkable);
        QVERIFY(!face->state().checked);
        button.setSelected(true);
        QVERIFY(face->state().checked);
        button.setSelected(false);
        QVERIFY(!face->state().checked);
        // An ordinary button stays a push button.
        Button plain(QStringLiteral("Save"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Button);
    }

    // Opened from the keys, a menu starts on its checked entry, else on its
    // first enabled one, whose submenu stays closed until asked for; opened
    // by the pointer, on none.
    void keyboardMenusStartOnAnItem_data()
    {
        QTest::addColumn<bool>("withChecked");
        QTest::addColumn<bool>("withSubmenu");
        QTest::addColumn<bool>("fromKeys");
        QTest::addColumn<QString>("current");
        QTest::newRow("first enabled") << false << false << true << QStringLiteral("Rename");
        QTest::newRow("first enabled, a submenu")
            << false << true << true << QStringLiteral("Move to Folder");
        QTest::newRow("checked") << true << false << true << QStringLiteral("Delete");
        QTest::newRow("pointer") << false << false << false << QStringLiteral("");
    }
    void keyboardMenusStartOnAnItem()
    {
        QFETCH(bool, withChecked);
        QFETCH(bool, withSubmenu);
        QFETCH(bool, fromKeys);
        QFETCH(QString, current);
        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* menu = new QMenu(&window);
        menu->addAction(QStringLiteral("Disabled"))->setEnabled(false);
        menu->addSeparator();
        QMenu* submenu = withSubmenu ? menu->addMenu(QStringLiteral("Move to Folder")) : nullptr;
        if (submenu)
            submenu->addAction(QStringLiteral("Ungrouped"));
        menu->addAction(QStringLiteral("Rename"));
        QAction* remove = menu->addAction(QStringLiteral("Delete"));
        remove->setCheckable(withChecked);
        remove->setChecked(withChecked);
        openOnCurrentItem(menu);
        if (!fromKeys)
            QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        drainEvents();
        QCOMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), current);
        if (submenu)
            QVERIFY(!submenu->isVisible());
        menu->close();
        if (!fromKeys)
            QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // A menu closed with no choice tells readers that the keyboard is back
    // on what opened it; a choice, or a widget that tells it itself, leaves
    // that to them.
    void menuClosedWithoutAChoiceTellsWhereTheKeyboardIs_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("tellsItself");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("Escape") << false << false << QStringList{QStringLiteral("focus Group")};
        QTest::newRow("a choice") << true << false << QStringList{};
        QTest::newRow("told by the opener") << false << true << QStringList{};
    }
    void menuClosedWithoutAChoiceTellsWhereTheKeyboardIs()
    {
        QFETCH(bool, choose);
        QFETCH(bool, tellsItself);
        QFETCH(QStringList, heard);
        QWidget window;
        auto* opener = new QPushButton(QStringLiteral("Group"), &window);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        opener->setFocus();
        if (tellsItself)
            tellsFocusBackItself(opener);
        auto* menu = new QMenu(opener);
        menu->addAction(QStringLiteral("None"));
        menu->addAction(QStringLiteral("Status"));
        openOnCurrentItem(menu);
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        drainEvents();
        AnnouncementLog log;
        QTest::keyClick(menu, choose ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        drainEvents();
        QCOMPARE(log.focusAndSelection(), heard);
    }

    // A placeholder that only restates the field's name is not heard as a
    // second name; one that tells more stays the field's description.
    void placeholderRestatingTheNameIsQuiet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("description");
        QTest::newRow("with an ellipsis")
            << QStringLiteral("Task title") << QStringLiteral("Task title…") << QStringLiteral("Task title");
        QTest::newRow("shorter") << QStringLiteral("Search settings") << QStringLiteral("Search")
                                 << QStringLiteral("Search settings");
        QTest::newRow("a hint") << QStringLiteral("Search tasks")
                                << QStringLiteral("Title, description or #number")
                                << QStringLiteral("Title, description or #number");
    }
    void placeholderRestatingTheNameIsQuiet()
    {
        QFETCH(QString, name);
        QFETCH(QString, placeholder);
        QFETCH(QString, description);
        QWidget window;
        auto* field = new TextField(placeholder, &window);
        field->setAccessibleName(name);
        new QVBoxLayout(&window);
        window.layout()->addWidget(field);
        window.show();
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description), description);
    }

    // A multi-line field is one focused object: the viewport inside it,
    // which shares its focus, is neither focusable nor focused.
    void multiLineFieldIsOneFocusedObject()
    {
        QWidget window;
        auto* field = new QPlainTextEdit(&window);
        field->setAccessibleName(QStringLiteral("Description"));
        new QVBoxLayout(&window);
        window.layout()->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        QVERIFY(face->state().focused);
        for (int i = 0; i < face->childCount(); ++i) {
            QVERIFY(!face->child(i)->state().focused);
            QVERIFY(!face->child(i)->state().focusable);
        }
    }

    // An announcement is heard once per text, as a notification of the
    // window, and what follows typing only once the keys pause.
    void announcementsAreHeard()
    {
        QWidget window;
        auto* inner = new QWidget(&window);
        window.show();
        AnnouncementLog log;
        announce(inner, QStringLiteral("Saved plan.png"));
        announce(inner, QStringLiteral("Comment posted"));
        QCOMPARE(log.announced(),
                 (QStringList{QStringLiteral("Saved plan.png"), QStringLiteral("Comment posted")}));
        QCOMPARE(window.findChildren<QWidget*>(QStringLiteral("announcer")).size(), 1);
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("announcer"))->focusPolicy(), Qt::NoFocus);
        log.clear();
        announceAfterTyping(inner, QStringLiteral("3 of 9 tasks"));
        announceAfterTyping(inner, QStringLiteral("1 of 9 tasks"));
        QVERIFY(log.announced().isEmpty());
        QTRY_COMPARE(log.announced(), QStringList{QStringLiteral("1 of 9 tasks")});
    }

    // An error line is heard as its error appears, once per error; one set
    // while its screen is being built is read with the screen, not told.
    void errorLinesAreHeardAsTheyAppear_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("plain") << false;
        QTest::newRow("with its mark") << true;
    }
    void errorLinesAreHeardAsTheyAppear()
    {
        QFETCH(bool, marked);
        QWidget window;
        ErrorLine* line =
            marked ? ErrorLine::marked(QStringLiteral("errorRow"), &window) : new ErrorLine(&window);
        line->setError(QStringLiteral("Built with the screen"));
        layout::Column{line->row()}.attachTo(&window);
        AnnouncementLog log;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(log.announced().isEmpty());

        line->setError(QStringLiteral("Could not save"));
        line->setError(QStringLiteral("Could not save")); // the same again: already heard
        line->setError(std::nullopt);
        line->setError(QStringLiteral("Could not save")); // gone and back: new again
        QCOMPARE(log.announced(),
                 (QStringList{QStringLiteral("Could not save"), QStringLiteral("Could not save")}));
        QVERIFY(line->row()->isVisible());

        // Set while the part of the screen around it is hidden, and that
        // part shown after: heard as it shows, once.
        log.clear();
        line->setError(std::nullopt);
        window.hide();
        auto* part = new QWidget(&window);
        line->row()->setParent(part);
        layout::Column{line->row()}.attachTo(part);
        part->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        line->setError(QStringLiteral("Could not load"));
        line->setError(QStringLiteral("Could not load"));
        QVERIFY(log.announced().isEmpty());
        part->show();
        QCOMPARE(log.announced(), QStringList{QStringLiteral("Could not load")});
    }

    // An error held for a part of the screen that shows later is told only
    // while it is still the screen's error: not once it was cleared or
    // replaced, nor after its screen closed, nor a second time when the same
    // error is set again while the part is hidden.
    void heldErrorsAreToldOnlyWhileCurrent_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("heard");
        const QString held = QStringLiteral("Could not save");
        QTest::newRow("nothing") << "" << QStringList{held};
        QTest::newRow("cleared") << "clear" << QStringList{};
        QTest::newRow("replaced") << "replace" << QStringList{QStringLiteral("Could not load")};
        QTest::newRow("cleared and set again") << "clear set" << QStringList{held};
        QTest::newRow("screen closed") << "close" << QStringList{};
        QTest::newRow("screen closed, then refreshed") << "close set" << QStringList{};
        QTest::newRow("heard, then set again while hidden") << "hear set" << QStringList{held};
    }
    void heldErrorsAreToldOnlyWhileCurrent()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, heard);
        const QString held = QStringLiteral("Could not save");
        QWidget window;
        auto* screen = new QWidget(&window);
        auto* part = new QWidget(screen);
        ErrorLine* line = ErrorLine::marked(QStringLiteral("errorRow"), part);
        layout::Column{line->row()}.attachTo(part);
        layout::Column{part}.attachTo(screen);
        layout::Column{screen}.attachTo(&window);
        part->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AnnouncementLog log;

        line->setError(held);
        QVERIFY(log.announced().isEmpty());
        for (const QString& step : meanwhile.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"clear") {
                line->setError(std::nullopt);
            } else if (step == u"replace") {
                line->setError(QStringLiteral("Could not load"));
            } else if (step == u"set") {
                line->setError(held);
            } else if (step == u"close") {
                screen->hide();
                screen->show();
            } else if (step == u"hear") {
                part->show();
                QCOMPARE(log.announced(), QStringList{held});
                part->hide();
            }
        }
        part->show();
        QCOMPARE(log.announced(), heard);
    }

    // What is told as a dialog of ours answers (a file saved from the save
    // dialog) is told once the dialog has let go of the keyboard: a reader
    // stops speaking as the window it spoke in goes away.
    void announcementsWaitForTheDialogThatHasTheKeyboard()
    {
        QWidget window;
        auto* inner = new QWidget(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
        auto* dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QApplication::setActiveWindow(dialog);
        QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
        AnnouncementLog log;
        // As the save dialog does: the answer is told, then the dialog closes.
        announce(inner, QStringLiteral("Saved plan.png"));
        QVERIFY(log.announced().isEmpty());
        dialog->accept();
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(log.announced(), QStringList{QStringLiteral("Saved plan.png")});
        // Heard once.
        drainEvents();
        QCOMPARE(log.announced().size(), 1);
    }
};

} // namespace tst_HeardControls

ZELVANE_TEST_MAIN(tst_HeardControls::TestHeardControls)
#include "tst_HeardControls.moc"
