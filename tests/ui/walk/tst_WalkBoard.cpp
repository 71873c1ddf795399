// The board screen walked with Tab alone, in columns and in the grid: every
// stop reached once, in reading order, each with a name a screen reader
// reads.

#include "../board/BoardScreenFixture.h"
#include "TabWalk.h"

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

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
        return {u"Refresh"_s,      u"Share Board"_s, u"Open on Website"_s,
                u"Search tasks"_s, u"Filter"_s,      u"Group"_s,
                u"View"_s,         u"Labels"_s,      u"PNG"_s,
                u"PDF"_s,          u"Add Column"_s,  u"Add Task"_s,
                u"Help"_s};
    }
    static QStringList zoom()
    {
        return {u"Zoom out"_s, u"Zoom 100 percent. Reset to 100 percent"_s, u"Zoom in"_s};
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
            header() + QStringList{u"New task in To Do"_s, u"Column options, To Do"_s, u"Write the plan"_s,
                                   u"New task in Doing"_s, u"Column options, Doing"_s, u"Ship it"_s,
                                   u"New task in Done"_s,  u"Column options, Done"_s} +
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
        const QStringList expected = header() + QStringList{u"View Column"_s, u"Write the plan"_s} + zoom();
        QCOMPARE(tabStopNames(stops), expected);
    }
};

QTEST_MAIN(TestWalkBoard)
#include "tst_WalkBoard.moc"
