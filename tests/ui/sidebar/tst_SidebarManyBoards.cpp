// The sidebar of a user in thousands of boards: the rows built follow the
// view, the arrow keys and the selection reach boards whose rows were not
// built, and the list's one Tab stop is always there.

#include "SidebarFixture.h"
#include "TestMain.h"
#include "ui/kit/TextField.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

using namespace zelvane;

namespace tst_SidebarManyBoards {

class TestSidebarManyBoards : public QObject {
    Q_OBJECT

    static constexpr int boardCount = 2'000;

    QTemporaryDir m_settingsDir;
    std::unique_ptr<SidebarFixture> f;

    static QString id(int i) { return QStringLiteral("b%1").arg(i); }
    void settle() const
    {
        for (QObject* child : f->list().findChildren<QObject*>())
            QTRY_VERIFY(!child->property("building").toBool());
        QCoreApplication::processEvents();
    }
    // Whether the row shows inside the list's scroll area.
    bool inView(const QWidget* row) const
    {
        const auto* area = f->list().findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        const QRect shown(row->mapTo(area->viewport(), QPoint()), row->size());
        return area->viewport()->rect().intersects(shown);
    }

private slots:
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    void init()
    {
        QSettings().clear();
        f = std::make_unique<SidebarFixture>();
        f->signIn();
        QList<Board> boards;
        for (int i = 0; i < boardCount; ++i)
            boards.append(makeBoard(id(i), QStringLiteral("Board %1").arg(i, 4, 10, QLatin1Char('0'))));
        f->app->setBoards(boards);
        f->show();
        settle();
    }
    void cleanup() { f.reset(); }

    // Only the rows near the view exist, the first and the last among them;
    // a search keystroke builds no more.
    void rowsFollowTheView()
    {
        QVERIFY2(f->list().rows().size() < 100, qPrintable(QString::number(f->list().rows().size())));
        QVERIFY(f->list().row(id(0)) && f->list().row(id(boardCount - 1)));
        f->view->findChild<TextField*>(QStringLiteral("filterField"))->setText(QStringLiteral("1"));
        settle();
        QVERIFY2(f->list().rows().size() < 100, qPrintable(QString::number(f->list().rows().size())));
        QVERIFY(f->list().row(id(1)));
        QVERIFY(!f->list().row(id(2)));
    }

    // Down walks the boards one by one, well past the rows built at first,
    // each row built, focused and scrolled into view in its turn.
    void arrowsWalkEveryBoard()
    {
        f->list().row(id(0))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->list().row(id(0)), Qt::Key_Space);
        QCOMPARE(f->app->selectedBoardID(), std::optional(id(0)));
        for (int i = 1; i <= 150; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(f->app->selectedBoardID(), std::optional(id(i)));
            BoardSidebarRow* row = f->list().row(id(i));
            QVERIFY(row && row->hasFocus() && row->isSelected());
        }
        settle();
        QVERIFY(inView(f->list().row(id(150))));
        QVERIFY2(f->list().rows().size() < 300, qPrintable(QString::number(f->list().rows().size())));
    }

    // A board chosen elsewhere (a link, the settings) far down the list gets
    // its row, in view and selected; it is the list's Tab stop wherever the
    // view goes afterwards.
    void farSelectionIsShown()
    {
        f->app->selectBoard(id(1'500));
        settle();
        BoardSidebarRow* row = f->list().row(id(1'500));
        QVERIFY(row && row->isSelected() && inView(row));
        QCOMPARE(row->focusPolicy(), Qt::StrongFocus);
        auto* area = f->list().findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        area->verticalScrollBar()->setValue(0);
        settle();
        QVERIFY(f->list().row(id(1'500)));
        QCOMPARE(f->list().row(id(1'500))->focusPolicy(), Qt::StrongFocus);
    }
};

} // namespace tst_SidebarManyBoards

ZELVANE_TEST_MAIN(tst_SidebarManyBoards::TestSidebarManyBoards)
#include "tst_SidebarManyBoards.moc"
