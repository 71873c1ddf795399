// The board screen walked with Tab alone, in columns and in the grid: every
// stop reached once, in reading order, each with a name a screen reader
// reads.

#include "../board/BoardScreenFixture.h"
#include "TabWalk.h"
#include "TestMain.h"

#include <QApplication>
#include <QTest>

using namespace zelvane;

namespace tst_WalkBoard {

class TestWalkBoard : public QObject {
    Q_OBJECT

    static QList<TabStop> walkFrom(BoardScreenFixture& f, const QString& firstStop)
    {
        QApplication::setActiveWindow(f.window.get());
        f.find<QWidget>(firstStop)->setFocus(Qt::TabFocusReason);
        return walkTabStops(f.window.get());
    }

    // The toolbar, then the control bar.
    static QStringList header()
    {
        return {
            QStringLiteral("Refresh"),      QStringLiteral("Share Board"), QStringLiteral("Open on Website"),
            QStringLiteral("Search tasks"), QStringLiteral("Filter"),      QStringLiteral("Group"),
            QStringLiteral("View"),         QStringLiteral("Labels"),      QStringLiteral("PNG"),
            QStringLiteral("PDF"),          QStringLiteral("Add Column"),  QStringLiteral("Add Task"),
            QStringLiteral("Help")};
    }
    static QStringList zoom()
    {
        return {QStringLiteral("Zoom out"), QStringLiteral("Zoom 100 percent. Reset to 100 percent"),
                QStringLiteral("Zoom in")};
    }

private slots:
    void columns()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Write the plan"));
        f.addTask(f.todo, QStringLiteral("Review the plan"));
        f.addTask(f.doing, QStringLiteral("Ship it"));
        f.open(QSize(1400, 760));
        const QList<TabStop> stops = walkFrom(f, QStringLiteral("boardRefresh"));
        QCOMPARE(tabWalkProblems(f.window.get(), stops), QStringList());
        // Each column: its two buttons, then its cards as one stop that
        // reads the card the keyboard lands on; an empty column has no
        // list stop. The zoom control floats over the board's end.
        const QStringList expected =
            header() +
            QStringList{QStringLiteral("New task in To Do"),     QStringLiteral("Column options, To Do"),
                        QStringLiteral("Write the plan"),        QStringLiteral("New task in Doing"),
                        QStringLiteral("Column options, Doing"), QStringLiteral("Ship it"),
                        QStringLiteral("New task in Done"),      QStringLiteral("Column options, Done")} +
            zoom();
        QCOMPARE(tabStopNames(stops), expected);
        QCOMPARE(stops[header().size() + 2].role, QAccessible::ListItem);
    }

    void grid()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Write the plan"));
        f.addTask(f.doing, QStringLiteral("Ship it"));
        f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
        awaitTask(f.app.state->loadBoards());
        f.open(QSize(1400, 760));
        const QList<TabStop> stops = walkFrom(f, QStringLiteral("boardRefresh"));
        QCOMPARE(tabWalkProblems(f.window.get(), stops), QStringList());
        // The column picker (a combo box reads its choice), then the cards.
        const QStringList expected =
            header() + QStringList{QStringLiteral("View Column"), QStringLiteral("Write the plan")} + zoom();
        QCOMPARE(tabStopNames(stops), expected);
    }
};

} // namespace tst_WalkBoard

ZELVANE_TEST_MAIN(tst_WalkBoard::TestWalkBoard)
#include "tst_WalkBoard.moc"
