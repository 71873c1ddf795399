#include "AnnouncementLog.h"
#include "BoardScreenFixture.h"
#include "TestMain.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/GridBoardView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace zelvane;

namespace tst_CardKeyboard {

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

    // "First", "Second" and "Third" in "To Do", the keyboard on the first.
    ColumnCardList* openThreeWithTheKeyboard()
    {
        ColumnCardList* todo =
            openWith({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
        todo->setFocus(Qt::TabFocusReason);
        return waitFor([todo] { return todo->hasFocus(); }) ? todo : nullptr;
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

    // The card the keyboard is on comes into the board's view however the
    // keyboard got there: an arrow inside a column panned out of view, or
    // the focus handed back by a closing preview or full task view while
    // the board was panned elsewhere.
    void theKeyboardsCardIsPannedIntoView_data()
    {
        QTest::addColumn<bool>("handedBack");
        QTest::addColumn<bool>("fromBeside");
        QTest::newRow("arrow in a column out of view") << false << false;
        QTest::newRow("focus handed back") << true << false;
        QTest::newRow("arrow from the column before") << false << true;
    }
    void theKeyboardsCardIsPannedIntoView()
    {
        QFETCH(bool, handedBack);
        QFETCH(bool, fromBeside);
        fx->addTask(fx->done, QStringLiteral("Far"));
        ColumnCardList* todo = openWith({QStringLiteral("Near")}, QSize(600, 600));
        ColumnCardList* done = cardsOf(fx->done);
        auto* board = fx->find<QAbstractScrollArea>(QStringLiteral("boardColumns"));
        QVERIFY(todo && done && board);
        const auto inView = [&](ColumnCardList* list) {
            const QRect card = list->cardRect(0).toAlignedRect().translated(
                list->viewport()->mapTo(board->viewport(), QPoint(0, 0)));
            return board->viewport()->rect().contains(card);
        };
        done->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(done->hasFocus() && inView(done));
        if (handedBack)
            todo->setFocus(Qt::TabFocusReason);
        board->horizontalScrollBar()->setValue(0);
        QVERIFY(!inView(done));
        if (fromBeside) {
            todo->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(todo->hasFocus());
            QTest::keyClick(todo, Qt::Key_Right);
        } else if (handedBack) {
            done->setFocus(Qt::OtherFocusReason);
        } else {
            QTest::keyClick(done, Qt::Key_Up);
        }
        QTRY_VERIFY(done->hasFocus());
        QVERIFY(inView(done));
    }

    // What the pointer does by dragging, the keyboard does from the card or
    // its column: a card up or down (Ctrl+Shift+Up/Down), the column left
    // or right (Ctrl+Shift+Left/Right), the column narrower or wider
    // (Alt+Shift+Left/Right). Each reaches the service as the drag's own
    // requests do and is told; at an end nothing moves, nothing is sent.
    void keyboardMovesWhatTheDragMoves_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("fromLast");       // from the column's last card, else its first
        QTest::addColumn<QStringList>("cards");   // the service's "To Do", in order
        QTest::addColumn<QStringList>("columns"); // the service's columns, in order
        QTest::addColumn<int>("width");           // the service's width of "To Do"; 0: none
        QTest::addColumn<QStringList>("heard");
        const QStringList unmoved{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
        const QStringList board{QStringLiteral("To Do"), QStringLiteral("Doing"), QStringLiteral("Done")};
        QTest::newRow("card down") << int(Qt::Key_Down) << false << false
                                   << QStringList{QStringLiteral("Second"), QStringLiteral("First"),
                                                  QStringLiteral("Third")}
                                   << board << 0 << QStringList{QStringLiteral("First, 2 of 3")};
        QTest::newRow("card up") << int(Qt::Key_Up) << false << true
                                 << QStringList{QStringLiteral("First"), QStringLiteral("Third"),
                                                QStringLiteral("Second")}
                                 << board << 0 << QStringList{QStringLiteral("Third, 2 of 3")};
        QTest::newRow("card up at the top")
            << int(Qt::Key_Up) << false << false << unmoved << board << 0 << QStringList();
        QTest::newRow("column right")
            << int(Qt::Key_Right) << false << false << unmoved
            << QStringList{QStringLiteral("Doing"), QStringLiteral("To Do"), QStringLiteral("Done")} << 0
            << QStringList{QStringLiteral("To Do, column 2 of 3")};
        QTest::newRow("column left at the edge")
            << int(Qt::Key_Left) << false << false << unmoved << board << 0 << QStringList();
        QTest::newRow("wider") << int(Qt::Key_Right) << true << false << unmoved << board << 356
                               << QStringList{QStringLiteral("Column width 356")};
        QTest::newRow("narrower") << int(Qt::Key_Left) << true << false << unmoved << board << 316
                                  << QStringList{QStringLiteral("Column width 316")};
    }
    void keyboardMovesWhatTheDragMoves()
    {
        QFETCH(int, key);
        QFETCH(bool, alt);
        QFETCH(bool, fromLast);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, columns);
        QFETCH(int, width);
        QFETCH(QStringList, heard);
        ColumnCardList* todo = openThreeWithTheKeyboard();
        QVERIFY(todo);
        if (fromLast)
            QTest::keyClick(todo, Qt::Key_End);
        const auto writes = [&] {
            qsizetype n = 0;
            for (const RecordedRequest& r : fx->app.server.requests())
                n += r.method != "GET";
            return n;
        };
        const qsizetype sent = writes();
        AnnouncementLog log;
        QTest::keyClick(todo, Qt::Key(key),
                        (alt ? Qt::AltModifier : Qt::ControlModifier) | Qt::ShiftModifier);
        QCOMPARE(log.announced(), heard);
        const auto serviceCards = [&] {
            QStringList titles;
            for (const FakeTask& task : fx->app.service.state.tasksIn(fx->todo))
                titles << task.title;
            return titles;
        };
        const auto serviceColumns = [&] {
            QList<FakeColumn> all;
            for (const QString& id : {fx->todo, fx->doing, fx->done})
                all << *fx->app.service.state.column(id);
            std::stable_sort(all.begin(), all.end(),
                             [](const FakeColumn& a, const FakeColumn& b) { return a.order < b.order; });
            QStringList names;
            for (const FakeColumn& column : all)
                names << column.name;
            return names;
        };
        const auto serviceWidth = [&] {
            return qRound(fx->app.service.state.column(fx->todo)->width.value_or(0));
        };
        QTRY_COMPARE(serviceCards(), cards);
        QTRY_COMPARE(serviceColumns(), columns);
        QTRY_COMPARE(serviceWidth(), width);
        QTRY_COMPARE(fx->app.state->activeStore()->pendingWrites(), 0);
        if (heard.isEmpty())
            QCOMPARE(writes(), sent);
        // The keyboard stays on the card it moved, in its column.
        QVERIFY(todo->hasFocus());
        const QString moved = fromLast ? QStringLiteral("Third") : QStringLiteral("First");
        QCOMPARE(todo->tasks().tasks.value(todo->keyboardCard()).title, moved);
    }

    // The routes are entries of the card's and the column's menus, with
    // their keys; the ones that cannot go from here are off.
    void menusOfferTheMoves()
    {
        ColumnCardList* todo = openWith({QStringLiteral("First"), QStringLiteral("Second")});
        auto* options = fx->find<QToolButton>(QStringLiteral("columnOptionsButton"));
        QVERIFY(todo && options);
        QMenu* columnMenu = options->menu();
        emit columnMenu->aboutToShow();
        QStringList entries;
        for (QAction* a : columnMenu->actions())
            if (!a->isSeparator())
                entries << a->text() + QLatin1Char(' ') + a->shortcut().toString() +
                               (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        QCOMPARE(entries, (QStringList{QStringLiteral("Move left Ctrl+Shift+Left (off)"),
                                       QStringLiteral("Move right Ctrl+Shift+Right"),
                                       QStringLiteral("Narrower Alt+Shift+Left"),
                                       QStringLiteral("Wider Alt+Shift+Right"),
                                       QStringLiteral("Edit Column… "), QStringLiteral("Delete Column… ")}));
    }

    // A teammate deletes the moved card, its column or the whole board on
    // the service. Heard of (the board has reloaded since), the keys and a
    // menu left open move nothing and send nothing. Not heard of yet, the
    // move goes out as it would, the service refuses it, and the board is
    // put back, reloaded and the refusal told; what is gone then no longer
    // shows, except on a deleted board, whose reload fails and keeps the
    // board as it was last loaded. Never more than the one refused request.
    void keyboardMovesWhileATeammateDeletes_data()
    {
        QTest::addColumn<QString>("route"); // card key, card menu, column key, column menu, width key
        QTest::addColumn<QString>("gone");  // card ("First"), column ("To Do"), board
        QTest::addColumn<bool>("heard");    // the board reloaded before the move
        QTest::addColumn<QString>("error"); // the board's error afterwards
        const QString taskGone = QStringLiteral("Task reorder failed: Task not found");
        const QString columnGone = QStringLiteral("Column reorder failed: Column not found");
        for (const QString& route : {QStringLiteral("card key"), QStringLiteral("card menu")}) {
            QTest::addRow("%s, card deleted, heard", qPrintable(route))
                << route << QStringLiteral("card") << true << QString();
            QTest::addRow("%s, card deleted, not heard", qPrintable(route))
                << route << QStringLiteral("card") << false << taskGone;
            QTest::addRow("%s, board deleted", qPrintable(route))
                << route << QStringLiteral("board") << false << taskGone;
        }
        // A menu of a column that went with the reload goes with it.
        QTest::newRow("card menu, column deleted, heard")
            << QStringLiteral("card menu") << QStringLiteral("column") << true << QString();
        QTest::newRow("column menu, column deleted, heard")
            << QStringLiteral("column menu") << QStringLiteral("column") << true << QString();
        for (const QString& route : {QStringLiteral("column key"), QStringLiteral("column menu")}) {
            QTest::addRow("%s, column deleted, not heard", qPrintable(route))
                << route << QStringLiteral("column") << false << columnGone;
            QTest::addRow("%s, board deleted", qPrintable(route))
                << route << QStringLiteral("board") << false << columnGone;
        }
        // The refused width is told after the reload that follows it, so
        // that reload does not wipe it at once.
        const QString widthGone = QStringLiteral("Column width wasn't saved: Column not found");
        QTest::newRow("width key, column deleted, not heard")
            << QStringLiteral("width key") << QStringLiteral("column") << false << widthGone;
        QTest::newRow("width key, board deleted")
            << QStringLiteral("width key") << QStringLiteral("board") << false << widthGone;
    }
    void keyboardMovesWhileATeammateDeletes()
    {
        QFETCH(QString, route);
        QFETCH(QString, gone);
        QFETCH(bool, heard);
        QFETCH(QString, error);
        ColumnCardList* todo = openThreeWithTheKeyboard();
        QVERIFY(todo);
        const QString first = todo->tasks().tasks.value(0).id;
        BoardStore& store = fx->view->store();

        // A menu is opened before the teammate acts, and chosen after.
        QPointer<QMenu> menu;
        if (route == QLatin1String("card menu")) {
            QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                           todo->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(todo, &fromKeyboard);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        } else if (route == QLatin1String("column menu")) {
            menu = fx->find<QToolButton>(QStringLiteral("columnOptionsButton"))->menu();
            menu->popup(todo->mapToGlobal(QPoint(0, 0)));
        }
        QVERIFY(!route.contains(QLatin1String("menu")) || menu);
        const QString entry =
            route == QLatin1String("card menu") ? QStringLiteral("Move down") : QStringLiteral("Move right");
        QPointer<QAction> chosen;
        if (menu)
            for (QAction* a : menu->actions())
                if (a->text() == entry)
                    chosen = a;
        QVERIFY(!menu || chosen);

        FakeServiceState& service = fx->app.service.state;
        if (gone == QLatin1String("card")) {
            service.tasks.removeIf([&](const FakeTask& t) { return t.id == first; });
        } else if (gone == QLatin1String("column")) {
            service.tasks.removeIf([&](const FakeTask& t) { return t.columnId == fx->todo; });
            service.columns.removeIf([&](const FakeColumn& c) { return c.id == fx->todo; });
        } else {
            service.tasks.removeIf([&](const FakeTask& t) { return t.boardId == fx->boardId; });
            service.columns.removeIf([&](const FakeColumn& c) { return c.boardId == fx->boardId; });
            service.boards.removeIf([&](const FakeBoard& b) { return b.id == fx->boardId; });
        }
        if (heard)
            fx->reload();
        fx->app.server.clearRequests();

        if (route.endsWith(QLatin1String("menu"))) {
            if (chosen)
                chosen->trigger();
            if (menu)
                menu->close();
        } else {
            const Qt::Key key = route == QLatin1String("card key") ? Qt::Key_Down : Qt::Key_Right;
            const Qt::KeyboardModifiers with =
                (route == QLatin1String("width key") ? Qt::AltModifier : Qt::ControlModifier) |
                Qt::ShiftModifier;
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, key, with);
        }
        const auto writes = [&](bool refusedOnly) {
            qsizetype n = 0;
            for (const RecordedRequest& r : fx->app.server.requests())
                n += r.method != "GET" && r.path != QLatin1String("/api/brevant/tasks/check-merged") &&
                     (!refusedOnly || gone == QLatin1String("board") || r.body.contains(first.toUtf8()) ||
                      r.body.contains(fx->todo.toUtf8()));
            return n;
        };
        if (!heard)
            QTRY_VERIFY(writes(false) >= 1);
        QTRY_COMPARE(store.pendingWrites(), 0);

        // What is gone does not show once the board has reloaded; a board
        // whose reload fails shows its last load, as it was before the move.
        auto* columns = fx->find<QWidget>(QStringLiteral("boardColumns"));
        const auto titles = [&] {
            QStringList out;
            for (auto* list : columns->findChildren<ColumnCardList*>(QStringLiteral("columnCards")))
                for (const Task& task : list->tasks().tasks)
                    out << task.title;
            return out;
        };
        if (gone == QLatin1String("board")) {
            QTRY_COMPARE(store.error().value_or(QString()), error);
            QCOMPARE(titles().value(0), QStringLiteral("First"));
        } else {
            QTRY_VERIFY2(!titles().contains(QStringLiteral("First")),
                         qPrintable(titles().join(QLatin1Char(','))));
            QTRY_COMPARE(fx->find<QWidget>(QStringLiteral("column:") + fx->todo) == nullptr,
                         gone == QLatin1String("column"));
            QTRY_COMPARE(store.error().value_or(QString()), error);
        }
        drainEvents();
        QCOMPARE(store.error().value_or(QString()), error);
        // At most the one request the service refused, and none once the
        // board has heard.
        QVERIFY2(heard ? writes(false) == 0 : writes(true) == 1, qPrintable(QString::number(writes(true))));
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

    // The menu key opens the current card's menu with the keyboard on its
    // first entry that moves the card, and a screen reader hears it. A card
    // nothing can move (merged, in its managed column) opens on no entry:
    // "Delete Task" is never where Return right after opening lands.
    void menuKeyOpensTheCurrentCardsMenu_data()
    {
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("current");
        QTest::newRow("a card that can move")
            << false
            << QStringList{QStringLiteral("Move to Doing"), QStringLiteral("Move to Done"),
                           QStringLiteral("Move up"), QStringLiteral("Move down"),
                           QStringLiteral("Delete Task")}
            << QStringLiteral("Move to Doing");
        QTest::newRow("a merged card")
            << true << QStringList{QStringLiteral("Move to To Do"), QStringLiteral("Move to Doing"),
                                   QStringLiteral("Move to Done"),  QStringLiteral("Move up"),
                                   QStringLiteral("Move down"),     QStringLiteral("Delete Task")}
            << QString();
    }
    void menuKeyOpensTheCurrentCardsMenu()
    {
        QFETCH(bool, merged);
        QFETCH(QStringList, entries);
        QFETCH(QString, current);
        ColumnCardList* cards = nullptr;
        if (merged) {
            const QString column =
                fx->app.service.addColumn(fx->boardId, QStringLiteral("Merged"), QStringLiteral("pr_merged"));
            fx->app.service.state.task(fx->addTask(column, QStringLiteral("Shipped")))->prUrl =
                QStringLiteral("https://github.com/acme/app/pull/42");
            openWith({});
            cards = cardsOf(column);
        } else {
            cards = openWith({QStringLiteral("First")});
        }
        QVERIFY(cards);
        cards->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cards->hasFocus());
        QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                       cards->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(cards, &fromKeyboard);
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList shown;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                shown << a->text();
        QCOMPARE(shown, entries);
        drainEvents();
        QTRY_COMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), current);
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(menu)->child(0);
        QCOMPARE(first && first->state().focused ? first->text(QAccessible::Name) : QString(), current);
        // Return right after opening deletes nothing.
        QSignalSpy deletes(fx->find<BoardColumnsView>(QStringLiteral("boardColumns")),
                           &BoardColumnsView::deleteTaskRequested);
        QTest::keyClick(menu, Qt::Key_Return);
        drainEvents();
        QCOMPARE(deletes.size(), 0);
        if (menu)
            menu->close();
    }
};

} // namespace tst_CardKeyboard

ZELVANE_TEST_MAIN(tst_CardKeyboard::TestCardKeyboard)
#include "tst_CardKeyboard.moc"
