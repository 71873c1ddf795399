// A board of more columns than the screen builds at once: what exists
// follows the view, the keyboard and the panels reach columns not built yet,
// and a teammate's column change under the open screen leaves the rest
// standing.

#include "BoardScreenFixture.h"
#include "TestMain.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"

#include <QApplication>
#include <QScrollBar>

using namespace zelvane;

namespace tst_BoardManyColumns {

class TestBoardManyColumns : public QObject {
    Q_OBJECT

    static constexpr int columnCount = 80;

    std::unique_ptr<BoardScreenFixture> fx;
    QList<FakeColumn> columns;

    BoardColumnsView* board() const { return fx->find<BoardColumnsView>(QStringLiteral("boardColumns")); }
    void settle() const
    {
        QTRY_VERIFY(!board()->property("building").toBool());
        drainEvents();
    }
    // The column that holds the keyboard focus; empty for none.
    static QString focusedColumn()
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (auto* column = qobject_cast<ColumnView*>(w))
                return column->column().id;
        return {};
    }
    QString taskIn(qsizetype column) const
    {
        for (const FakeTask& task : fx->app.service.state.tasksOf(fx->boardId))
            if (task.columnId == columns.at(column).id)
                return task.id;
        return {};
    }
    qsizetype place(const QString& columnId) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].id == columnId)
                return i;
        return -1;
    }

private slots:
    void init()
    {
        fx = std::make_unique<BoardScreenFixture>();
        // Every new column holds one task; the three of the fixture none.
        fx->app.service.addColumnsUpTo(fx->boardId, columnCount);
        columns = fx->app.service.state.columnsOf(fx->boardId);
        fx->open(QSize(1200, 760));
        QApplication::setActiveWindow(fx->window.get());
        settle();
    }
    void cleanup() { fx.reset(); }

    // Only the columns near the view are built; scrolled to the end, the
    // last ones show, each at its place; scrolled through, what exists
    // stays bounded.
    void builtColumnsFollowTheView()
    {
        const QList<ColumnView*> first = board()->columnViews();
        QVERIFY2(first.size() < 20, qPrintable(QString::number(first.size())));
        QVERIFY(board()->columnView(columns.first().id) && board()->columnView(columns.last().id));
        QScrollBar* bar = board()->horizontalScrollBar();
        for (int step = 1; step <= 8; ++step) {
            bar->setValue(bar->maximum() * step / 8);
            settle();
            QVERIFY2(board()->columnViews().size() <= 60,
                     qPrintable(QString::number(board()->columnViews().size())));
        }
        ColumnView* last = board()->columnView(columns.last().id);
        QVERIFY(last && !last->visibleRegion().isEmpty());
        // Each built column stands where the widths before it put it.
        int x = BoardColumnsView::margin;
        for (const FakeColumn& column : std::as_const(columns)) {
            ColumnView* view = board()->columnView(column.id);
            if (view)
                QCOMPARE(view->x(), x);
            x += (view ? view->width() : board()->columnViews().first()->width()) + BoardColumnsView::spacing;
        }
    }

    // Right on a card goes to the next column with cards, built or not;
    // Left comes back the same way.
    void arrowsStepIntoColumnsNotBuilt()
    {
        QVERIFY(board()->focusCard(taskIn(3)));
        QTRY_COMPARE(place(focusedColumn()), 3);
        for (int i = 4; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTRY_COMPARE(place(focusedColumn()), i);
        }
        QVERIFY(!QApplication::focusWidget()->visibleRegion().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTRY_COMPARE(place(focusedColumn()), 38);
    }

    // Tab goes from column to column in order, past the columns built at
    // first.
    void tabWalksTheColumns()
    {
        ColumnView* start = board()->columnView(columns.first().id);
        QVERIFY(start);
        start->findChild<ColumnCardList*>()->setFocus(Qt::TabFocusReason);
        qsizetype at = 0;
        for (int i = 0; i < 400 && at < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const qsizetype now = place(focusedColumn());
            QVERIFY2(now == at || now == at + 1, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(at)));
            at = now;
        }
        QCOMPARE(at, 30);
    }

    // A card far out of view, asked for (by a panel or a link), gets its
    // column built, brought into view and the keyboard.
    void farCardIsFocused()
    {
        QVERIFY(!board()->columnView(columns.at(70).id));
        QVERIFY(board()->focusCard(taskIn(70)));
        QCOMPARE(focusedColumn(), columns.at(70).id);
        settle();
        QVERIFY(!board()->columnView(columns.at(70).id)->visibleRegion().isEmpty());
    }

    // A teammate deletes the column in the middle of the view and adds one:
    // the columns beside it keep their views, the view stays where it was.
    void teammateChangesColumnsUnderTheView()
    {
        QScrollBar* bar = board()->horizontalScrollBar();
        bar->setValue(bar->maximum() / 2);
        settle();
        const int value = bar->value();
        QString shown;
        for (ColumnView* view : board()->columnViews())
            if (view->x() >= value + 400 && shown.isEmpty())
                shown = view->column().id;
        QVERIFY(!shown.isEmpty());
        const QString neighbour = columns.at(place(shown) + 1).id;
        QPointer<ColumnView> kept = board()->columnView(neighbour);
        QVERIFY(kept);
        FakeServiceState& state = fx->app.service.state;
        state.columns.removeIf([&](const FakeColumn& c) { return c.id == shown; });
        state.tasks.removeIf([&](const FakeTask& t) { return t.columnId == shown; });
        fx->app.service.addColumnsUpTo(fx->boardId, columnCount);
        fx->reload();
        settle();
        QVERIFY(!board()->columnView(shown));
        QVERIFY(kept);
        QCOMPARE(bar->value(), value);
        QVERIFY(!kept->visibleRegion().isEmpty());
    }
};

} // namespace tst_BoardManyColumns

ZELVANE_TEST_MAIN(tst_BoardManyColumns::TestBoardManyColumns)
#include "tst_BoardManyColumns.moc"
