// Cards and columns dragged with the real pointer (xdotool under an X server
// of their own): a card moved across columns and within its column, a column
// moved before another. Afterwards the service holds the orders the screen
// shows.

#include "BoardScreenFixture.h"
#include "PointerDrag.h"
#include "RealInput.h"
#include "TestMain.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using namespace zelvane;

namespace tst_BoardPointerDrags {

namespace {

QStringList titles(const QList<Task>& tasks)
{
    QStringList out;
    for (const Task& t : tasks)
        out << t.title;
    return out;
}

} // namespace

class TestBoardPointerDrags : public QObject {
    Q_OBJECT

    static ColumnCardList* cards(ColumnView* column)
    {
        return column->findChild<ColumnCardList*>(QStringLiteral("columnCards"));
    }
    // A point on the upper or lower half of a card, in global coordinates.
    static QPoint onCard(ColumnView* column, int index, bool upper)
    {
        ColumnCardList* list = cards(column);
        const QRectF card = list->cardRect(index);
        const QPointF point(card.center().x(),
                            upper ? card.top() + card.height() / 4 : card.bottom() - card.height() / 4);
        return list->viewport()->mapToGlobal(point.toPoint());
    }
    static QStringList shown(ColumnView* column) { return titles(column->visibleTasks().tasks.toList()); }
    static QStringList stored(BoardScreenFixture& f, const QString& column)
    {
        QStringList out;
        for (const FakeTask& t : f.app.service.state.tasksIn(column))
            out << t.title;
        return out;
    }

private slots:
    void initTestCase() { ZELVANE_REQUIRE_REAL_INPUT(); }

    void dragsLandWhereShown()
    {
        BoardScreenFixture f;
        for (const char* title : {"Alpha", "Bravo", "Charlie"})
            f.addTask(f.todo, QLatin1String(title));
        for (const char* title : {"Delta", "Echo"})
            f.addTask(f.doing, QLatin1String(title));
        f.open(QSize(1200, 700));
        f.window->move(0, 0);
        // The X server has placed the window: the points worked out below are
        // where its cards are on the screen.
        QTRY_COMPARE(f.window->windowHandle()->mapToGlobal(QPoint(0, 0)), QPoint(0, 0));
        drainEvents();
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        ColumnView* todo = columns->columnView(f.todo);
        ColumnView* doing = columns->columnView(f.doing);

        // Across columns: Alpha on Echo's upper half goes before Echo.
        QVERIFY(pointerDrag(onCard(todo, 0, false), onCard(doing, 1, true)));
        QTRY_COMPARE(shown(doing),
                     (QStringList{QStringLiteral("Delta"), QStringLiteral("Alpha"), QStringLiteral("Echo")}));
        QTRY_COMPARE(stored(f, f.doing), shown(doing));
        QCOMPARE(stored(f, f.todo), (QStringList{QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
        // The move's write and its reload end before the next drag: a drop
        // is refused while a write is under way.
        QTRY_COMPARE(f.view->store().pendingWrites(), 0);
        drainEvents();

        // Within a column: Charlie on Bravo's upper half goes first.
        QVERIFY(pointerDrag(onCard(todo, 1, true), onCard(todo, 0, true)));
        QTRY_COMPARE(shown(todo), (QStringList{QStringLiteral("Charlie"), QStringLiteral("Bravo")}));
        QTRY_COMPARE(stored(f, f.todo), shown(todo));
        QTRY_COMPARE(f.view->store().pendingWrites(), 0);
        drainEvents();

        // A column: Done's header on the left half of To Do's goes first.
        const auto header = [](ColumnView* column, qreal at) {
            auto* h = column->findChild<QWidget*>(QStringLiteral("columnHeader"));
            return h->mapToGlobal(QPoint(int(h->width() * at), h->height() / 2));
        };
        QVERIFY(pointerDrag(header(columns->columnView(f.done), 0.3), header(todo, 0.2)));
        QTRY_COMPARE(columns->columnViews().first()->column().id, f.done);
        QStringList screenOrder, serviceOrder;
        for (ColumnView* c : columns->columnViews())
            screenOrder << c->column().id;
        QTRY_VERIFY([&] {
            serviceOrder.clear();
            for (const FakeColumn& c : f.app.service.state.columnsOf(f.boardId))
                serviceOrder << c.id;
            return serviceOrder == screenOrder;
        }());
    }
};

} // namespace tst_BoardPointerDrags

ZELVANE_TEST_MAIN(tst_BoardPointerDrags::TestBoardPointerDrags)
#include "tst_BoardPointerDrags.moc"
