// The control bar: its four densities as the width shrinks, the Filter and
// Group looks, Add Task's state and the view-mode change through the service.

#include "AppStateFixture.h"
#include "FaultScript.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "ui/board/BoardControlBar.h"
#include "ui/kit/Button.h"
#include "ui/kit/Menu.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace zelvane;

namespace tst_BoardControlBar {

class TestBoardControlBar : public QObject {
    Q_OBJECT

    static Button* control(BoardControlBar& bar, const char* title)
    {
        return bar.findChild<Button*>(QStringLiteral("bar:") + QLatin1String(title));
    }
    // "T" when the control shows its title, "I" when only its icon.
    static QString looks(BoardControlBar& bar)
    {
        QString out;
        for (const char* title :
             {"Filter", "Group", "View", "Labels", "PNG", "PDF", "Add Column", "Add Task", "Help"}) {
            Button* b = control(bar, title);
            const auto* menu = qobject_cast<Menu*>(b);
            const bool iconOnly = menu ? menu->isIconOnly() : b->text().isEmpty();
            out += iconOnly ? QLatin1Char('I') : QLatin1Char('T');
        }
        return out;
    }
    static QAction* viewOption(BoardControlBar& bar, const QString& title)
    {
        auto* view = static_cast<Menu*>(control(bar, "View"));
        for (QAction* a : view->menu()->actions())
            if (a->text() == title)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase() { useTemporarySettings(); }

    // Narrowing steps through the densities in order; the narrowest is
    // shown even when it does not fit. Icon-only buttons keep their title
    // as tooltip and name.
    void densities()
    {
        AppStateFixture f;
        Board board;
        board.id = QStringLiteral("b1");
        BoardControlBar bar(*f.state, board);
        bar.show();
        const std::pair<BoardControlBar::Density, QString> steps[] = {
            {BoardControlBar::Density::full, QStringLiteral("TTTTTTTTT")},
            {BoardControlBar::Density::compact, QStringLiteral("ITTIIITTI")},
            {BoardControlBar::Density::icons, QStringLiteral("IIIIIIITI")},
            {BoardControlBar::Density::minimal, QStringLiteral("IIIIIIIII")},
        };
        for (const auto& [density, expected] : steps) {
            bar.resize(bar.idealWidth(density), bar.sizeHint().height());
            QCOMPARE(bar.density(), density);
            QCOMPARE(looks(bar), expected);
        }
        QVERIFY(bar.idealWidth(BoardControlBar::Density::full) >
                bar.idealWidth(BoardControlBar::Density::compact));
        bar.resize(40, bar.sizeHint().height());
        QCOMPARE(bar.density(), BoardControlBar::Density::minimal);
        QCOMPARE(control(bar, "PNG")->toolTip(), QStringLiteral("PNG"));
        // Drawn as symbols, every control keeps its title as its name for
        // screen readers.
        for (const char* title : {"Filter", "Labels", "PNG", "PDF", "Add Column", "Add Task"})
            QCOMPARE(control(bar, title)->accessibleName(), QLatin1String(title));
    }

    // Filter is selected while shown or active, filled only while active;
    // Group names the grouping; Add Task follows canAddTask.
    void looksFollowState()
    {
        AppStateFixture f;
        BoardControlBar bar(*f.state, Board());
        Button* filter = control(bar, "Filter");
        bar.setFiltersShown(true);
        QVERIFY(filter->isSelected());
        QCOMPARE(filter->symbol(), QStringLiteral("line.3.horizontal.decrease"));
        bar.setFiltersShown(false);
        bar.setFiltersActive(true);
        QVERIFY(filter->isSelected());
        QCOMPARE(filter->symbol(), QStringLiteral("line.3.horizontal.decrease.circle.fill"));
        auto* group = static_cast<Menu*>(control(bar, "Group"));
        QCOMPARE(group->title(), QStringLiteral("Group"));
        QVERIFY(!group->isSelected());
        bar.setGrouping(TaskGrouping::label);
        QCOMPARE(group->title(), QStringLiteral("Group: Label"));
        QVERIFY(group->isSelected());
        // Heard as they look: the Filter toggle on while its bar shows or
        // filters act, the Group picker by its name and its choice.
        QAccessibleInterface* filterHeard = QAccessible::queryAccessibleInterface(filter);
        QCOMPARE(filterHeard->role(), QAccessible::CheckBox);
        QVERIFY(filterHeard->state().checked);
        bar.setFiltersActive(false);
        QVERIFY(!filterHeard->state().checked);
        QAccessibleInterface* groupHeard = QAccessible::queryAccessibleInterface(group);
        QCOMPARE(groupHeard->role(), QAccessible::ComboBox);
        QCOMPARE(groupHeard->text(QAccessible::Name), QStringLiteral("Group"));
        QCOMPARE(groupHeard->textInterface()->text(0, -1), TaskGrouping(TaskGrouping::label).title());
        bar.setCanAddTask(false);
        QVERIFY(!control(bar, "Add Task")->isEnabled());
        QVERIFY(control(bar, "Add Column")->isEnabled());
    }

    // Choosing Grid sends "grid" for the board; the bar shows the board's
    // own mode until the list brings the change.
    void viewModeGoesToTheService()
    {
        AppStateFixture f;
        f.signIn();
        FakeBoard fake;
        fake.name = QStringLiteral("B");
        fake.ownerUserId = f.userId;
        const QString id = f.service.addBoard(fake);
        awaitTask(f.state->loadBoards());
        const Board board = f.state->boards().first();
        BoardControlBar bar(*f.state, board);
        QAction* grid = viewOption(bar, QStringLiteral("Grid"));
        QVERIFY(grid && !grid->isChecked());
        grid->trigger();
        QVERIFY(!grid->isChecked());
        QTRY_COMPARE(f.service.state.board(id)->viewMode, QStringLiteral("grid"));
        QTRY_COMPARE(f.state->boards().first().viewMode, std::optional<QString>(QStringLiteral("grid")));
    }

    // A refused change shows nothing: no banner, no board-list error, the
    // board keeps its mode and the picker shows it. Only the log tells.
    void failedViewModeIsOnlyLogged()
    {
        AppStateFixture f;
        f.signIn();
        FakeBoard fake;
        fake.name = QStringLiteral("B");
        fake.ownerUserId = f.userId;
        f.service.addBoard(fake);
        awaitTask(f.state->loadBoards());
        const Board board = f.state->boards().first();
        failNext(f.server, f.service, "PUT", QStringLiteral("/api/brevant/boards"), 500,
                 QStringLiteral("View mode refused"));
        BoardControlBar bar(*f.state, board);
        QAction* grid = viewOption(bar, QStringLiteral("Grid"));
        QVERIFY(grid);

        QStringList warnings;
        {
            LogCapture log;
            grid->trigger();
            QTRY_COMPARE(log.warnings().size(), 1);
            warnings = log.warnings();
        }
        QVERIFY2(warnings.first().contains(QLatin1String("View mode refused")), qPrintable(warnings.first()));
        QCOMPARE(f.state->globalBanner(), std::nullopt);
        QCOMPARE(f.state->boardsError(), std::nullopt);
        QCOMPARE(f.state->boards().first().viewMode, board.viewMode);
        QVERIFY(!grid->isChecked());
        QVERIFY(viewOption(bar, QStringLiteral("Board"))->isChecked());
    }
};

} // namespace tst_BoardControlBar

ZELVANE_TEST_MAIN(tst_BoardControlBar::TestBoardControlBar)
#include "tst_BoardControlBar.moc"
