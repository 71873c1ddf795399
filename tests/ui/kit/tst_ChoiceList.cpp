// The list of choices a board can hold by the thousand (members, labels):
// what a press reports, what the marks show, how tall it stands, what the
// keyboard and a screen reader get, and the list inside a menu.

#include "ChoiceRows.h"
#include "TestMain.h"
#include "ui/kit/ChoiceList.h"

#include <QAccessible>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_ChoiceList {

namespace {

QList<ChoiceList::Choice> people(int count)
{
    QList<ChoiceList::Choice> out;
    for (int i = 1; i <= count; ++i)
        out.append({.id = QStringLiteral("m%1").arg(i), .text = QStringLiteral("Member %1").arg(i)});
    return out;
}

} // namespace

class TestChoiceList : public QObject {
    Q_OBJECT

private slots:
    // A press asks for the other state and changes no mark by itself: the
    // owner answers. Space presses the keyboard's row; Return picks in a list
    // of picks and is left to the form in a list of toggles.
    void pressesAreReported_data()
    {
        QTest::addColumn<int>("mark");
        QTest::newRow("check boxes") << int(ChoiceList::Mark::checkBox);
        QTest::newRow("check marks") << int(ChoiceList::Mark::checkMark);
        QTest::newRow("picks") << int(ChoiceList::Mark::none);
    }
    void pressesAreReported()
    {
        QFETCH(int, mark);
        const bool picks = ChoiceList::Mark(mark) == ChoiceList::Mark::none;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new ChoiceList(ChoiceList::Mark(mark), &window);
        layout->addWidget(list);
        list->setChoices(people(3));
        list->setChosen({QStringLiteral("m2")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy toggled(list, &ChoiceList::toggled);
        QSignalSpy picked(list, &ChoiceList::picked);

        QVERIFY(clickChoice(list, QStringLiteral("m2")));
        if (picks) {
            QCOMPARE(picked.size(), 1);
            QCOMPARE(picked.last().first().toString(), QStringLiteral("m2"));
        } else {
            QCOMPARE(toggled.size(), 1);
            QCOMPARE(toggled.last(), (QVariantList{QStringLiteral("m2"), false}));
            QCOMPARE(choiceTexts(list), (QStringList{QStringLiteral("Member 1"), QStringLiteral("Member 2*"),
                                                     QStringLiteral("Member 3")}));
        }

        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(list->rowOf(QStringLiteral("m3")), 0));
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Return);
        if (picks) {
            QCOMPARE(picked.size(), 3);
            QCOMPARE(picked.last().first().toString(), QStringLiteral("m3"));
        } else {
            QCOMPARE(toggled.size(), 2);
            QCOMPARE(toggled.last(), (QVariantList{QStringLiteral("m3"), true}));
            list->setChosen({QStringLiteral("m3")});
            QCOMPARE(choiceTexts(list), (QStringList{QStringLiteral("Member 1"), QStringLiteral("Member 2"),
                                                     QStringLiteral("Member 3*")}));
        }
    }

    // As tall as its rows, up to its maximum; a list of a hundred thousand
    // stands as tall as that maximum and reaches its last row by keys.
    void heightFollowsTheRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("capped");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("three") << 3 << false;
        QTest::newRow("a hundred thousand") << 100'000 << true;
    }
    void heightFollowsTheRows()
    {
        QFETCH(int, count);
        QFETCH(bool, capped);
        ChoiceList list(ChoiceList::Mark::checkBox);
        list.setMaximumListHeight(110);
        list.setChoices(people(count));
        const int rows = count * list.rowHeight() - (count > 0 ? list.rowGap() : 0);
        QCOMPARE(list.sizeHint().height(), capped ? 110 : rows);
        if (count == 0)
            return;
        list.resize(240, list.sizeHint().height());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&list, Qt::Key_End);
        QCOMPARE(list.currentIndex().row(), count - 1);
        QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
    }

    // Each row is heard as a check box with its name as written, checked
    // while chosen.
    void rowsReadAsCheckBoxes()
    {
        ChoiceList list(ChoiceList::Mark::checkBox);
        list.setChoices({{.id = QStringLiteral("a"),
                          .text = QStringLiteral("R&D <b>"),
                          .dotted = true,
                          .dotColor = QStringLiteral("#ff0000")},
                         {.id = QStringLiteral("b"), .text = QStringLiteral("Ops")}});
        list.setChosen({QStringLiteral("b")});
        list.resize(240, list.sizeHint().height());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
        QCOMPARE(face->childCount(), 2);
        QCOMPARE(face->child(0)->text(QAccessible::Name), QStringLiteral("R&D <b>"));
        QVERIFY(face->child(0)->state().checkable);
        QVERIFY(!face->child(0)->state().checked);
        QVERIFY(face->child(1)->state().checked);
    }

    // In a menu, the keyboard lands on the first row as the menu opens; the
    // arrows and Space work the rows, the menu stays open for more, and
    // Escape closes it.
    void keyboardInAMenu()
    {
        QWidget anchor;
        anchor.resize(200, 40);
        anchor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anchor));
        QMenu menu(&anchor);
        auto* list = new ChoiceList(ChoiceList::Mark::checkBox, &menu);
        list->setMenuLook(true);
        list->setChoices(people(5));
        list->addTo(&menu);
        QSignalSpy toggled(list, &ChoiceList::toggled);
        menu.popup(anchor.mapToGlobal(QPoint(0, 40)));
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.last(), (QVariantList{QStringLiteral("m2"), true}));
        QVERIFY(menu.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!menu.isVisible());
    }
};

} // namespace tst_ChoiceList

ZELVANE_TEST_MAIN(tst_ChoiceList::TestChoiceList)
#include "tst_ChoiceList.moc"
