// The grid on the board screen: it shows the screen's selection from the
// moment it is built, and its column picker names the choice in force, also
// once that column has left the board.

#include "BoardScreenFixture.h"
#include "core/session/AppState.h"
#include "ui/board/GridBoardView.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>

using namespace zelvane;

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

QTEST_MAIN(TestGridBoardView)
#include "tst_GridBoardView.moc"
