// What screen readers hear of the kit's pickers, toggles, menus and fields:
// a picker says what it chooses, the choice it holds and that it opens; a
// toggle whether it is on; a menu opened from the keys starts on an item; a
// placeholder that restates a field's name is not heard a second time.

#include "AnnouncementLog.h"
#include "QuietWaits.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/Button.h"
#include "ui/kit/Menu.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/TextField.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

// The text a reader takes as the picker's value (none: no text at all).
QString heardValue(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* text = face->textInterface();
    return text ? text->text(0, text->characterCount()) : u"<none>"_s;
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
        QTest::newRow("checked entry") << u""_s << u"Board"_s << int(QAccessible::ComboBox) << u"Board"_s;
        QTest::newRow("named, title shows the choice")
            << u"Board visibility"_s << u""_s << int(QAccessible::ComboBox) << u"Title"_s;
        QTest::newRow("named and checked")
            << u"Role for Sam"_s << u"Owner"_s << int(QAccessible::ComboBox) << u"Owner"_s;
        QTest::newRow("commands") << u""_s << u""_s << int(QAccessible::ButtonMenu) << u"<none>"_s;
    }
    void menuButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, checked);
        QFETCH(int, role);
        QFETCH(QString, value);
        QWidget window;
        auto* menu = new Menu(u"Title"_s, QString(), &window);
        auto* group = new QActionGroup(menu);
        for (const QString& entry : {u"Board"_s, u"Owner"_s, u"Grid"_s}) {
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
        QCOMPARE(face->text(QAccessible::Name), name.isEmpty() ? u"Title"_s : name);
        QCOMPARE(heardValue(menu), value);
        QVERIFY(face->state().expandable);
        QVERIFY(face->state().collapsed);
        // A title changed later keeps the given name, and the new choice is heard.
        if (!name.isEmpty() && checked.isEmpty()) {
            menu->setTitle(u"Public"_s);
            QCOMPARE(face->text(QAccessible::Name), name);
            QCOMPARE(heardValue(menu), u"Public"_s);
        }
    }

    // A picker named by its screen ("Column") reads its current entry as its
    // text, through every change of it.
    void namedComboBoxReadsItsEntry()
    {
        QComboBox box;
        box.addItems({u"To Do"_s, u"Done"_s});
        nameComboBox(&box, u"Column"_s);
        box.show();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), u"Column"_s);
        QCOMPARE(heardValue(&box), u"To Do"_s);
        box.setCurrentIndex(1);
        QCOMPARE(heardValue(&box), u"Done"_s);
    }

    // A toggle is heard as on or off with its look, through every change.
    void toggleIsHeardOnAndOff()
    {
        Button button(u"Filter"_s);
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
        Button plain(u"Save"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Button);
    }

    // Opened from the keys, a menu starts on its checked entry, else on its
    // first enabled one; opened by the pointer, on none.
    void keyboardMenusStartOnAnItem_data()
    {
        QTest::addColumn<bool>("withChecked");
        QTest::addColumn<bool>("fromKeys");
        QTest::addColumn<QString>("current");
        QTest::newRow("first enabled") << false << true << u"Rename"_s;
        QTest::newRow("checked") << true << true << u"Delete"_s;
        QTest::newRow("pointer") << false << false << u""_s;
    }
    void keyboardMenusStartOnAnItem()
    {
        QFETCH(bool, withChecked);
        QFETCH(bool, fromKeys);
        QFETCH(QString, current);
        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* menu = new QMenu(&window);
        menu->addAction(u"Disabled"_s)->setEnabled(false);
        menu->addSeparator();
        menu->addAction(u"Rename"_s);
        QAction* remove = menu->addAction(u"Delete"_s);
        remove->setCheckable(withChecked);
        remove->setChecked(withChecked);
        openOnCurrentItem(menu);
        if (!fromKeys)
            QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        drainEvents();
        QCOMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), current);
        menu->close();
        if (!fromKeys)
            QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // A placeholder that only restates the field's name is not heard as a
    // second name; one that tells more stays the field's description.
    void placeholderRestatingTheNameIsQuiet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("description");
        QTest::newRow("with an ellipsis") << u"Task title"_s << u"Task title…"_s << u"Task title"_s;
        QTest::newRow("shorter") << u"Search settings"_s << u"Search"_s << u"Search settings"_s;
        QTest::newRow("a hint") << u"Search tasks"_s << u"Title, description or #number"_s
                                << u"Title, description or #number"_s;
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
        field->setAccessibleName(u"Description"_s);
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
        announce(inner, u"Saved plan.png"_s);
        announce(inner, u"Comment posted"_s);
        QCOMPARE(log.announced(), (QStringList{u"Saved plan.png"_s, u"Comment posted"_s}));
        QCOMPARE(window.findChildren<QWidget*>(u"announcer"_s).size(), 1);
        QCOMPARE(window.findChild<QWidget*>(u"announcer"_s)->focusPolicy(), Qt::NoFocus);
        log.clear();
        announceAfterTyping(inner, u"3 of 9 tasks"_s);
        announceAfterTyping(inner, u"1 of 9 tasks"_s);
        QVERIFY(log.announced().isEmpty());
        QTRY_COMPARE(log.announced(), QStringList{u"1 of 9 tasks"_s});
    }
};

QTEST_MAIN(TestHeardControls)
#include "tst_HeardControls.moc"
