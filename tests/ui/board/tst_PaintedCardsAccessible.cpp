// Painted cards reach screen readers: each card in view is an accessible
// child of its list, named by the title and described by its visible rows,
// following scrolling and reloads; pressing one selects the task, its other
// action opens the full task.

#include "AnnouncementLog.h"
#include "BoardScreenFixture.h"
#include "TestMain.h"
#include "core/session/AppState.h"
#include "ui/board/PaintedCardList.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <initializer_list>

using namespace zelvane;

namespace tst_PaintedCardsAccessible {

class TestPaintedCardsAccessible : public QObject {
    Q_OBJECT

    static QAccessibleInterface* cardsOf(QAbstractScrollArea* area)
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area->viewport());
        return list && list->role() == QAccessible::List ? list : nullptr;
    }
    // Opens the board with `titles` in To Do, the window active; its card list.
    static QAbstractScrollArea* openWithTodo(BoardScreenFixture& f, std::initializer_list<const char*> titles)
    {
        for (const char* title : titles)
            f.addTask(f.todo, QString::fromLatin1(title));
        f.open();
        QApplication::setActiveWindow(f.window.get());
        return f.find<QWidget>(QStringLiteral("column:") + f.todo)->findChild<QAbstractScrollArea*>();
    }
    static QStringList names(QAccessibleInterface* list)
    {
        QStringList out;
        for (int i = 0; i < list->childCount(); ++i)
            out << list->child(i)->text(QAccessible::Name);
        return out;
    }

private slots:
    // Dates are written as the locale writes them; these read as in the
    // United States.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Each list is named after its column with its count, each options
    // button after its column.
    void listNames()
    {
        BoardScreenFixture f;
        for (const char* title : {"One", "Two", "Three"})
            f.addTask(f.todo, QString::fromLatin1(title));
        f.addTask(f.doing, QStringLiteral("Alone"));
        f.open();
        QStringList names, options;
        for (auto* area : f.window->findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards")))
            names << cardsOf(area)->text(QAccessible::Name);
        for (auto* button : f.window->findChildren<QWidget*>(QStringLiteral("columnOptionsButton")))
            options << button->accessibleName();
        names.sort();
        options.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Doing, 1 task"), QStringLiteral("Done, 0 tasks"),
                                     QStringLiteral("To Do, 3 tasks")}));
        QCOMPARE(options,
                 (QStringList{QStringLiteral("Column options, Doing"), QStringLiteral("Column options, Done"),
                              QStringLiteral("Column options, To Do")}));
        // The board's title is heard as the heading of the screen.
        QAccessibleInterface* title =
            QAccessible::queryAccessibleInterface(f.find<QWidget>(QStringLiteral("boardTitle")));
        QCOMPARE(title->role(), QAccessible::Heading);
        QVERIFY(!title->text(QAccessible::Name).isEmpty());
        // A filter changes the count heard.
        auto* search = f.find<QWidget>(QStringLiteral("boardSearch"));
        QCOMPARE(search->accessibleName(), QStringLiteral("Search tasks"));
        QTest::keyClicks(search, QStringLiteral("Tw"));
        auto* todo = f.find<QWidget>(QStringLiteral("column:") + f.todo)->findChild<QAbstractScrollArea*>();
        QTRY_COMPARE(cardsOf(todo)->text(QAccessible::Name), QStringLiteral("To Do, 1 task"));
    }

    // The card the keyboard is on is the focused, selected child of its
    // list, and each move is announced on that child.
    void keyboardCardIsFocusedAndAnnounced()
    {
        BoardScreenFixture f;
        QAbstractScrollArea* area = openWithTodo(f, {"First", "Second", "Third"});
        QAccessibleInterface* list = cardsOf(area);
        AnnouncementLog log;

        area->setFocus(Qt::TabFocusReason);
        // Once the list's own focus is out, the card it lands on.
        QVERIFY(log.focusAndSelection().isEmpty());
        QTRY_COMPARE(log.focusAndSelection(),
                     (QStringList{QStringLiteral("focus First"), QStringLiteral("selection First")}));
        QAccessibleInterface* first = list->child(0);
        QVERIFY(first->state().focusable);
        QVERIFY(first->state().focused);
        QVERIFY(first->state().selected);
        // Whoever asks the focused widget hears the card.
        QCOMPARE(QAccessible::queryAccessibleInterface(area)->focusChild(), first);
        QCOMPARE(list->focusChild(), first);

        log.clear();
        QTest::keyClick(area, Qt::Key_Down);
        QCOMPARE(log.focusAndSelection(),
                 (QStringList{QStringLiteral("focus Second"), QStringLiteral("selection Second")}));
        QVERIFY(!first->state().focused);
        QVERIFY(!first->state().selected);
        QVERIFY(list->child(1)->state().focused);
        QVERIFY(list->child(1)->state().selected);

        // Away from the list, no card has focus.
        f.find<QWidget>(QStringLiteral("boardSearch"))->setFocus();
        QVERIFY(!list->child(1)->state().focused);
        QCOMPARE(list->focusChild(), nullptr);
    }

    // The list widget that holds the keyboard is the cards' one list: a
    // list named after its column whose children are the cards, each card's
    // parent. The viewport that paints them is no second object beside it,
    // so one object of that name is focused, not two.
    void focusStopIsTheCardList()
    {
        BoardScreenFixture f;
        QAbstractScrollArea* area = openWithTodo(f, {"First", "Second"});
        area->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(area->hasFocus());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("To Do, 2 tasks"));
        QCOMPARE(names(list), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        QCOMPARE(list->child(1)->parent(), list);
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        // Walking down from the column meets the cards once, under one
        // focused list.
        QStringList focused;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
            if (face->state().focused && face->role() != QAccessible::ListItem)
                focused << face->text(QAccessible::Name);
            for (int i = 0; i < face->childCount(); ++i)
                walk(face->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(f.find<QWidget>(QStringLiteral("column:") + f.todo)));
        QCOMPARE(focused, QStringList{QStringLiteral("To Do, 2 tasks")});
    }

    // What changes beside the keyboard is told: Space opening the preview
    // (the keys stay on the card), and the count a filter leaves, once the
    // typing pauses.
    void changesBesideTheKeysAreTold()
    {
        BoardScreenFixture f;
        QAbstractScrollArea* area = openWithTodo(f, {"Plan the launch", "Book the room", "Plan the party"});
        area->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(area->hasFocus());
        AnnouncementLog log;
        QTest::keyClick(area, Qt::Key_Space);
        QTRY_VERIFY(f.find<QWidget>(QStringLiteral("taskPreviewPanel")));
        QCOMPARE(log.announced(), QStringList{QStringLiteral("Preview: Plan the launch")});

        log.clear();
        auto* search = f.find<QWidget>(QStringLiteral("boardSearch"));
        QTest::keyClicks(search, QStringLiteral("Plan"));
        QTRY_COMPARE(log.announced(), QStringList{QStringLiteral("2 of 3 tasks")});
    }

    // Left and Right go to the card beside in the next column: it is heard
    // once, as the list's focused and selected card, and nothing else is.
    void movingBetweenColumnsIsHeardOnce()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Here"));
        f.addTask(f.doing, QStringLiteral("There"));
        f.open();
        const auto cards = [&f](const QString& column) {
            return f.find<QWidget>(QStringLiteral("column:") + column)->findChild<QAbstractScrollArea*>();
        };
        QApplication::setActiveWindow(f.window.get());
        cards(f.todo)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cards(f.todo)->hasFocus());
        drainEvents(); // the landing is announced an event later
        AnnouncementLog log;

        QTest::keyClick(cards(f.todo), Qt::Key_Right);
        QVERIFY(cards(f.doing)->hasFocus());
        drainEvents();
        QCOMPARE(log.focusAndSelection(),
                 (QStringList{QStringLiteral("focus There"), QStringLiteral("selection There")}));

        log.clear();
        QTest::keyClick(cards(f.doing), Qt::Key_Left);
        QVERIFY(cards(f.todo)->hasFocus());
        drainEvents();
        QCOMPARE(log.focusAndSelection(),
                 (QStringList{QStringLiteral("focus Here"), QStringLiteral("selection Here")}));
    }

    // A column panned out of the window is not showing, nor are its cards.
    void cardOutOfTheWindowIsOffscreen()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Near"));
        f.addTask(f.done, QStringLiteral("Far"));
        f.open(QSize(600, 600));
        // The column itself (a group named by it), its list and the list
        // widget that holds the keyboard say the same as its cards.
        const auto offscreen = [&](const QString& column) {
            auto* view = f.find<QWidget>(QStringLiteral("column:") + column);
            auto* area = view->findChild<QAbstractScrollArea*>();
            QList<bool> states;
            for (QAccessibleInterface* face :
                 {QAccessible::queryAccessibleInterface(view), QAccessible::queryAccessibleInterface(area),
                  cardsOf(area), cardsOf(area)->child(0)})
                states << face->state().offscreen;
            return states;
        };
        QCOMPARE(QAccessible::queryAccessibleInterface(f.find<QWidget>(QStringLiteral("column:") + f.done))
                     ->text(QAccessible::Name),
                 QStringLiteral("Done"));
        QCOMPARE(offscreen(f.todo), (QList<bool>{false, false, false, false}));
        QCOMPARE(offscreen(f.done), (QList<bool>{true, true, true, true}));
        auto* columns = f.find<QAbstractScrollArea>(QStringLiteral("boardColumns"));
        columns->horizontalScrollBar()->setValue(columns->horizontalScrollBar()->maximum());
        QTRY_COMPARE(offscreen(f.done), (QList<bool>{false, false, false, false}));
        QCOMPARE(offscreen(f.todo), (QList<bool>{true, true, true, true}));
    }

    void columnCards()
    {
        BoardScreenFixture f;
        f.seedRichTasks();
        for (int i = 0; i < 30; ++i)
            f.addTask(f.todo, QStringLiteral("Filler %1").arg(i));
        QStringList previewed;
        f.makers.taskPreviewPanel = [&previewed](AppState&, BoardStore&, const Task& task, const QString&,
                                                 ScreenMakers::Close) {
            previewed << task.title;
            return new QWidget;
        };
        BoardView* view = f.open(QSize(1200, 600));
        auto* area = f.window->findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards")).first();
        QAccessibleInterface* list = cardsOf(area);
        QVERIFY(list);

        // Only the cards in view, first to last, each where it is drawn.
        const int inView = list->childCount();
        QVERIFY2(inView > 1 && inView < 32, qPrintable(QString::number(inView)));
        QAccessibleInterface* rich = list->child(0);
        QCOMPARE(rich->role(), QAccessible::ListItem);
        QCOMPARE(rich->text(QAccessible::Name), view->store().tasks(f.todo).first().title);
        const QString description = rich->text(QAccessible::Description);
        for (const char* row : {"Checklist 3 of 5 done", "in progress", "#42", "1 assignee;",
                                "1 code reviewer;", "Due 2026-12-24", "Locked", "bug, ui & ux, api"})
            QVERIFY2(description.contains(QLatin1String(row)), qPrintable(description));
        const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        QVERIFY(viewport.contains(rich->rect().topLeft()));
        QCOMPARE(list->childAt(rich->rect().center().x(), rich->rect().center().y()), rich);
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        // Its parent is the list a reader meets: the widget with the keys.
        QCOMPARE(rich->parent(), QAccessible::queryAccessibleInterface(area));
        QVERIFY(!rich->state().selected);

        // Pressing a card selects it, as a click does.
        rich->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(previewed, QStringList{rich->text(QAccessible::Name)});
        QVERIFY(rich->state().selected);
        // Its other action opens the full task.
        QCOMPARE(rich->actionInterface()->actionNames().size(), 2);
        rich->actionInterface()->doAction(rich->actionInterface()->actionNames().last());
        QVERIFY(f.app.state->navigator().fullTask());
        QCOMPARE(f.app.state->navigator().fullTask()->task.title, rich->text(QAccessible::Name));

        // Scrolled to the end: the last cards, not the first.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCOMPARE(names(list).last(), QStringLiteral("Filler 29"));
        QVERIFY(!names(list).contains(rich->text(QAccessible::Name)));

        // A task that leaves the board leaves its card invalid.
        QAccessibleInterface* last = list->child(list->childCount() - 1);
        awaitTask(view->store().deleteTask(view->store().tasks(f.todo).last().id));
        QVERIFY(!last->isValid());
        QVERIFY(!names(list).contains(QStringLiteral("Filler 29")));
    }

    void gridCards()
    {
        BoardScreenFixture f;
        f.seedRichTasks();
        f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
        awaitTask(f.app.state->loadBoards());
        BoardView* view = f.open();
        auto* area = f.find<QAbstractScrollArea>(QStringLiteral("gridCards"));
        QAccessibleInterface* list = cardsOf(area);
        QVERIFY(list);
        QStringList titles;
        for (const QString& column : {f.todo, f.doing, f.done})
            for (const Task& task : view->store().tasks(column))
                titles << task.title;
        QCOMPARE(names(list), titles);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("All Columns, %1 tasks").arg(titles.size()));
        QCOMPARE(list->child(1)->text(QAccessible::Description),
                 QStringLiteral("changes requested; Mar 3, 2025"));
    }
};

} // namespace tst_PaintedCardsAccessible

ZELVANE_TEST_MAIN(tst_PaintedCardsAccessible::TestPaintedCardsAccessible)
#include "tst_PaintedCardsAccessible.moc"
