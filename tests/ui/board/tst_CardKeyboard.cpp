#include "BoardScreenFixture.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/GridBoardView.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

using namespace zelvane;

// The cards with the keyboard alone: Tab reaches a column's cards (or the
// grid's), the arrows move between cards and columns (or rows), Space
// chooses a card, Return opens it, the menu key opens its menu.
class TestCardKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardScreenFixture> fx;

    ColumnCardList* cardsOf(const QString& columnId) const
    {
        auto* column = fx->find<QWidget>(QStringLiteral("column:") + columnId);
        return column ? column->findChild<ColumnCardList*>(QStringLiteral("columnCards")) : nullptr;
    }
    static QString lastTitle(const QSignalSpy& spy) { return spy.last().at(0).value<Task>().title; }
    // Opens the board with these tasks in "To Do" and gives it the keyboard.
    ColumnCardList* openWith(const QStringList& todoTitles, QSize size = QSize(1200, 760))
    {
        for (const QString& title : todoTitles)
            fx->addTask(fx->todo, title);
        fx->open(size);
        QApplication::setActiveWindow(fx->window.get());
        return cardsOf(fx->todo);
    }

private slots:
    void init() { fx = std::make_unique<BoardScreenFixture>(); }
    void cleanup() { fx.reset(); }

    void arrowsSpaceAndReturnWalkTheCards()
    {
        fx->addTask(fx->done, QStringLiteral("Shipped"));
        ColumnCardList* todo = openWith({QStringLiteral("First"), QStringLiteral("Second")});
        ColumnCardList* done = cardsOf(fx->done);
        QVERIFY(todo && done);
        QCOMPARE(todo->focusPolicy(), Qt::StrongFocus);
        QSignalSpy chosenInTodo(todo, &ColumnCardList::taskClicked);
        QSignalSpy chosenInDone(done, &ColumnCardList::taskClicked);

        // Tabbing in lands on the first card; Space chooses it.
        todo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(todo->hasFocus());
        QTest::keyClick(todo, Qt::Key_Space);
        QCOMPARE(chosenInTodo.size(), 1);
        QCOMPARE(lastTitle(chosenInTodo), QStringLiteral("First"));
        QTest::keyClick(todo, Qt::Key_Down);
        QTest::keyClick(todo, Qt::Key_Down); // stays on the last card
        QTest::keyClick(todo, Qt::Key_Space);
        QCOMPARE(lastTitle(chosenInTodo), QStringLiteral("Second"));

        // Right steps over the empty column to the card beside it.
        QTest::keyClick(todo, Qt::Key_Right);
        QTRY_VERIFY(done->hasFocus());
        QTest::keyClick(done, Qt::Key_Space);
        QCOMPARE(lastTitle(chosenInDone), QStringLiteral("Shipped"));
        QTest::keyClick(done, Qt::Key_Left);
        QTRY_VERIFY(todo->hasFocus());

        // Return opens the full task of the current card.
        QTest::keyClick(todo, Qt::Key_Up);
        QTest::keyClick(todo, Qt::Key_Return);
        QTRY_VERIFY(fx->app.state->navigator().fullTask().has_value());
        QCOMPARE(fx->app.state->navigator().fullTask()->task.title, QStringLiteral("First"));
    }

    void aClickedCardIsWhereTheArrowsStart()
    {
        ColumnCardList* todo =
            openWith({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
        QSignalSpy chosen(todo, &ColumnCardList::taskClicked);
        QTest::mouseClick(todo->viewport(), Qt::LeftButton, {}, todo->cardRect(1).center().toPoint());
        QTRY_VERIFY(todo->hasFocus());
        QTest::keyClick(todo, Qt::Key_Down);
        QTest::keyClick(todo, Qt::Key_Space);
        QCOMPARE(lastTitle(chosen), QStringLiteral("Third"));
    }

    void theCurrentCardIsScrolledIntoView()
    {
        QStringList titles;
        for (int i = 0; i < 30; ++i)
            titles << QStringLiteral("Task %1").arg(i);
        ColumnCardList* todo = openWith(titles, QSize(1000, 500));
        todo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(todo->hasFocus());
        QTest::keyClick(todo, Qt::Key_End);
        QVERIFY(todo->verticalScrollBar()->value() > 0);
        QVERIFY(todo->cardsInView().contains(29));
        const QRectF last = todo->cardRect(29);
        QVERIFY(last.bottom() <= todo->viewport()->height());
        QTest::keyClick(todo, Qt::Key_Home);
        QCOMPARE(todo->verticalScrollBar()->value(), 0);
    }

    // The grid: Left and Right by card, Up and Down by row (three cards to
    // a row here), Space chooses, Return opens.
    void gridArrowsWalkCardsAndRows()
    {
        fx->app.service.state.board(fx->boardId)->viewMode = QStringLiteral("grid");
        awaitTask(fx->app.state->loadBoards());
        QStringList titles;
        for (int i = 0; i < 7; ++i)
            titles << QStringLiteral("Card %1").arg(i);
        openWith(titles, QSize(1400, 700));
        auto* grid = fx->find<GridBoardView>(QStringLiteral("gridBoard"));
        auto* area = fx->find<QAbstractScrollArea>(QStringLiteral("gridCards"));
        QVERIFY(grid && area);
        QSignalSpy chosen(grid, &GridBoardView::taskSelected);
        area->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(area->hasFocus());
        // Choosing the first card opens its preview beside the grid, which
        // then holds three cards to a row.
        QTest::keyClick(area, Qt::Key_Space);
        QCOMPARE(lastTitle(chosen), QStringLiteral("Card 0"));
        QTRY_COMPARE(GridBoardView::columnsFor(area->viewport()->width(), 1.0), 3);
        const auto pressThenChoose = [&](Qt::Key key, const QString& expected) {
            QTest::keyClick(area, key);
            QTest::keyClick(area, Qt::Key_Space);
            QCOMPARE(lastTitle(chosen), expected);
        };
        pressThenChoose(Qt::Key_Right, QStringLiteral("Card 1"));
        pressThenChoose(Qt::Key_Down, QStringLiteral("Card 4"));
        pressThenChoose(Qt::Key_Down, QStringLiteral("Card 4")); // no card below in that place
        pressThenChoose(Qt::Key_Left, QStringLiteral("Card 3"));
        pressThenChoose(Qt::Key_Up, QStringLiteral("Card 0"));
        pressThenChoose(Qt::Key_End, QStringLiteral("Card 6"));
        QTest::keyClick(area, Qt::Key_Return);
        QTRY_VERIFY(fx->app.state->navigator().fullTask().has_value());
        QCOMPARE(fx->app.state->navigator().fullTask()->task.title, QStringLiteral("Card 6"));
    }

    void menuKeyOpensTheCurrentCardsMenu()
    {
        ColumnCardList* todo = openWith({QStringLiteral("First")});
        todo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(todo->hasFocus());
        QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                       todo->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(todo, &fromKeyboard);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        // The keyboard is on the first item, and a screen reader hears it.
        QTRY_VERIFY(menu->activeAction());
        const QString active = menu->activeAction()->text();
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(menu)->child(0);
        const QString focused = first && first->state().focused ? first->text(QAccessible::Name) : QString();
        menu->close();
        QCOMPARE(entries, (QStringList{QStringLiteral("Move to Doing"), QStringLiteral("Move to Done"),
                                       QStringLiteral("Delete Task")}));
        QCOMPARE(active, QStringLiteral("Move to Doing"));
        QCOMPARE(focused, QStringLiteral("Move to Doing"));
    }
};

QTEST_MAIN(TestCardKeyboard)
#include "tst_CardKeyboard.moc"
