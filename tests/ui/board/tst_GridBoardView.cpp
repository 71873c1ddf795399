// The grid on the board screen: it shows the screen's selection from the
// moment it is built, its column picker names the choice in force, also
// once that column has left the board, and its cards line up in rows with
// room for the keyboard's ring.

#include "BoardScreenFixture.h"
#include "TestMain.h"
#include "core/session/AppState.h"
#include "ui/board/GridBoardView.h"
#include "ui/board/PaintedCardList.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>

using namespace zelvane;

namespace tst_GridBoardView {

namespace {

// The names of the grid's cards that read as selected.
QStringList selectedCards(QAbstractScrollArea* area)
{
    QStringList out;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area->viewport());
    for (int i = 0; list && i < list->childCount(); ++i)
        if (list->child(i)->state().selected)
            out << list->child(i)->text(QAccessible::Name);
    return out;
}

void choose(QComboBox* picker, const QString& text)
{
    const int index = picker->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

} // namespace

class TestGridBoardView : public QObject {
    Q_OBJECT

private slots:
    // A task open in the side panel stays the selected card when the board
    // switches to the grid.
    void switchingToTheGridKeepsTheSelection()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("First"));
        f.addTask(f.doing, QStringLiteral("Second"));
        f.makers.taskPreviewPanel = [](AppState&, BoardStore&, const Task&, const QString&,
                                       ScreenMakers::Close) { return new QWidget; };
        BoardView* view = f.open();
        view->selectTask(view->store().tasks(f.doing).first());
        QVERIFY(f.sidePanelContent());

        awaitTask(f.app.state->updateBoard(
            f.boardId, QJsonObject{{QStringLiteral("viewMode"), QStringLiteral("grid")}}));
        // Looked up afresh each time: a board list reload that was on its way
        // may still bring the old view mode for a moment, and the grid with it.
        const auto selectedInGrid = [&] {
            auto* area = f.find<QAbstractScrollArea>(QStringLiteral("gridCards"));
            return area && area->isVisible() ? selectedCards(area) : QStringList();
        };
        QTRY_COMPARE(selectedInGrid(), QStringList{QStringLiteral("Second")});
    }

    // Over a narrow window (two cards a row), cards of different heights
    // share their row's top, and the ring around the card the keyboard is
    // on shows whole inside the view, at its left edge too.
    void rowsShareTheirTopAndTheRingShowsWhole()
    {
        BoardScreenFixture f;
        f.seedRichTasks();
        f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
        awaitTask(f.app.state->loadBoards());
        f.open(QSize(560, 700));
        auto* area = f.find<QAbstractScrollArea>(QStringLiteral("gridCards"));
        QVERIFY(area && area->isVisible());
        area->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area->viewport());
        QTRY_VERIFY(list->childCount() >= 4);
        const auto card = [list](int i) { return list->child(i)->rect(); };
        // Side by side, the tall card beside a short one.
        QVERIFY(card(1).left() > card(0).right());
        QVERIFY(card(2).left() < card(1).left());
        QVERIFY(card(0).height() != card(1).height());
        QCOMPARE(card(0).top(), card(1).top());
        QCOMPARE(card(2).top(), card(3).top());

        QTRY_VERIFY(list->child(0)->state().focused);
        const int out = PaintedCardList::keyboardRingOutset;
        const QRect view(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        QVERIFY2(view.contains(card(0).adjusted(-out, -out, out, out)),
                 qPrintable(QStringLiteral("card %1,%2 in view %3,%4")
                                .arg(card(0).left())
                                .arg(card(0).top())
                                .arg(view.left())
                                .arg(view.top())));
    }

    // The column choice lasts as long as the grid: each switch to the grid
    // view mode builds the grid again, starting at all columns.
    void eachNewGridStartsAtAllColumns()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("First"));
        f.addTask(f.doing, QStringLiteral("Second"));
        f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
        awaitTask(f.app.state->loadBoards());
        f.open();
        choose(f.find<QComboBox>(QStringLiteral("gridColumnPicker")), QStringLiteral("Doing"));
        QCOMPARE(f.find<GridBoardView>(QStringLiteral("gridBoard"))->visibleTasks().size(), 1);

        for (const QString& mode : {QStringLiteral("traditional"), QStringLiteral("grid")})
            awaitTask(f.app.state->updateBoard(f.boardId, QJsonObject{{QStringLiteral("viewMode"), mode}}));
        QTRY_COMPARE(f.view->findChildren<GridBoardView*>().size(), 1);
        QTRY_VERIFY(f.find<QAbstractScrollArea>(QStringLiteral("gridCards"))->isVisible());
        auto* picker = f.find<QComboBox>(QStringLiteral("gridColumnPicker"));
        QCOMPARE(picker->currentText(), QStringLiteral("All Columns"));
        QCOMPARE(f.find<GridBoardView>(QStringLiteral("gridBoard"))->visibleTasks().size(), 2);
    }

    // The chosen column deleted elsewhere: the grid stays empty, and the
    // picker goes on naming that column (by its last known name) rather than
    // claiming all columns, until another entry is chosen.
    void chosenColumnDeletedElsewhere()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("First"));
        f.addTask(f.doing, QStringLiteral("Second"));
        f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
        awaitTask(f.app.state->loadBoards());
        f.open();
        auto* picker = f.find<QComboBox>(QStringLiteral("gridColumnPicker"));
        auto* grid = f.find<GridBoardView>(QStringLiteral("gridBoard"));
        QVERIFY(picker && grid);
        choose(picker, QStringLiteral("Doing"));
        QCOMPARE(grid->visibleTasks().size(), 1);

        f.app.service.state.column(f.doing)->name = QStringLiteral("Review");
        f.reload();
        QCOMPARE(picker->currentText(), QStringLiteral("Review"));
        QCOMPARE(grid->visibleTasks().size(), 1);

        f.app.service.state.columns.removeIf([&f](const FakeColumn& c) { return c.id == f.doing; });
        f.reload();
        QVERIFY(grid->visibleTasks().isEmpty());
        QVERIFY(f.find<QWidget>(QStringLiteral("gridEmpty"))->isVisible());
        QCOMPARE(picker->currentText(), QStringLiteral("Review"));
        QCOMPARE(picker->currentData().toString(), f.doing);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(picker);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Review"));
        // It can be seen, not chosen again; the live entries are all there.
        const auto* model = qobject_cast<QStandardItemModel*>(picker->model());
        QVERIFY(model && !model->item(picker->currentIndex())->isEnabled());
        QCOMPARE(picker->findText(QStringLiteral("All Columns")), 0);
        QVERIFY(picker->findText(QStringLiteral("To Do")) > 0);
        QVERIFY(picker->findText(QStringLiteral("Done")) > 0);

        // Choosing another entry lets the removed one go.
        choose(picker, QStringLiteral("All Columns"));
        QCOMPARE(grid->visibleTasks().size(), 1);
        QCOMPARE(picker->findText(QStringLiteral("Review")), -1);
        QCOMPARE(picker->count(), 3);
    }
};

} // namespace tst_GridBoardView

ZELVANE_TEST_MAIN(tst_GridBoardView::TestGridBoardView)
#include "tst_GridBoardView.moc"
