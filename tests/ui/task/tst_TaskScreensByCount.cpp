// What a teammate can pile on a task by count (labels by the thousand, all
// of the board's members as assignees and reviewers) and texts the size bound
// once missed (a request address of a megabyte, a title behind ten thousand
// direction overrides), on every screen that shows a task: the preview, the
// edit and new-task panels, the full task view and the filter bar with its
// menus. Each screen holds about as many widgets as it does for an ordinary
// task (a view over the many, never a widget for each), shows what fits and
// counts the rest, and shows the texts cut to what can be read.

#include "ChoiceRows.h"
#include "StandInMakers.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/workspace/FullTaskController.h"
#include "ui/board/FilterBar.h"
#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/LabelFlow.h"
#include "ui/kit/Menu.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/FlexibleChipRow.h"
#include "ui/task/NewTaskView.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_TaskScreensByCount {

namespace {

constexpr int many = 2'000;

struct CrowdedBoard : TaskPanelFixture {
    QString manyLabels, manyPeople, longAddress, overridden;

    CrowdedBoard()
    {
        manyLabels = fake.seedManyLabels(boardId, todo, userId, many);
        manyPeople = fake.seedManyMembers(boardId, todo, userId, many);
        fake.seedHostileTexts(boardId, todo, userId);
        const QList<FakeTask> tasks = fake.state.tasksOf(boardId);
        longAddress = tasks.at(tasks.size() - 2).id;
        overridden = tasks.last().id;
        load();
    }
};

// A window holding one screen of `task`, shown and done with its loading.
struct Shown {
    std::unique_ptr<QWidget> window;
    QWidget* screen = nullptr;

    Shown(TaskPanelFixture& b, const QString& which, const Task& task)
    {
        static const ScreenMakers makers = standInMakers();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        if (which == u"preview")
            screen = new TaskPreviewView(*b.app, *b.store, task, QStringLiteral("Roadmap"));
        else if (which == u"edit panel")
            screen = new TaskDetailView(*b.app, *b.store, task, [] {});
        else if (which == u"new task")
            screen = new NewTaskView(*b.app, *b.store);
        else if (which == u"filter bar")
            screen = new FilterBar(*b.store, BoardFilters());
        else
            screen = new FullTaskView(
                *b.app, makers, FullTaskRequest{BoardStoreRef(*b.store), task, QStringLiteral("Roadmap"), {}},
                [] {});
        layout->addWidget(screen);
        new OverlayHost(window.get());
        window->resize(1200, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (auto* full = qobject_cast<FullTaskView*>(screen))
            QVERIFY(TaskPanelFixture::waitFor([full] {
                const TaskWorkspaceStore& ws = full->controller().workspace();
                return !ws.commentsLoading() && !ws.members().isEmpty();
            }));
        // The filter bar's menus are part of it: each opened once.
        for (Menu* menu : screen->findChildren<Menu*>()) {
            menu->showMenu();
            QVERIFY(QTest::qWaitForWindowExposed(menu->menu()));
            menu->menu()->close();
        }
        QCoreApplication::processEvents();
    }

    // Widgets, and the menus' entries (a menu entry per member was as costly
    // as a widget).
    qsizetype widgets() const
    {
        return window->findChildren<QWidget*>().size() + window->findChildren<QAction*>().size();
    }
};

} // namespace

class TestTaskScreensByCount : public QObject {
    Q_OBJECT

    std::unique_ptr<CrowdedBoard> board;
    // A board of two members and two labels, for the screens as they are
    // for an ordinary task.
    std::unique_ptr<TaskPanelFixture> ordinaryBoard;

private slots:
    void initTestCase()
    {
        board = std::make_unique<CrowdedBoard>();
        ordinaryBoard = std::make_unique<TaskPanelFixture>();
    }
    void cleanupTestCase()
    {
        board.reset();
        ordinaryBoard.reset();
    }

    void aboutAsManyWidgetsAsForAnOrdinaryTask_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("labels");
        for (const char* screen : {"preview", "edit panel", "new task", "full task view", "filter bar"}) {
            QTest::addRow("%s, %d labels", screen, many) << QString::fromLatin1(screen) << true;
            QTest::addRow("%s, %d members", screen, many) << QString::fromLatin1(screen) << false;
        }
    }
    void aboutAsManyWidgetsAsForAnOrdinaryTask()
    {
        QFETCH(QString, screen);
        QFETCH(bool, labels);
        const qsizetype ordinary = Shown(*ordinaryBoard, screen, ordinaryBoard->task()).widgets();
        const Shown crowded(*board, screen, board->task(labels ? board->manyLabels : board->manyPeople));
        QVERIFY2(crowded.widgets() <= ordinary + 40,
                 qPrintable(QStringLiteral("%1 widgets beside %2").arg(crowded.widgets()).arg(ordinary)));
    }

    // What fits, and the rest counted: the preview's row of labels, the
    // full task view's labels and people.
    void theRestIsCounted()
    {
        {
            const Shown preview(*board, QStringLiteral("preview"), board->task(board->manyLabels));
            auto* flow = child<LabelFlow>(preview.screen, QStringLiteral("flowLabels"));
            QVERIFY(flow->shownCount() > 0);
            QCOMPARE(flow->moreText(), QStringLiteral("+") + QString::number(many - flow->shownCount()));
        }
        {
            const Shown full(*board, QStringLiteral("full task view"), board->task(board->manyLabels));
            QCOMPARE(child<LabelFlow>(full.screen, QStringLiteral("summaryLabels"))->moreText(),
                     QStringLiteral("+") + QString::number(many - 12));
        }
        const Shown full(*board, QStringLiteral("full task view"), board->task(board->manyPeople));
        QCOMPARE(child<QLabel>(full.screen, QStringLiteral("moreAssignees"))->text(),
                 QStringLiteral("+") + QString::number(many - 12));
    }

    // The new-task panel's chips of a crowded board stand in eight rows and
    // scroll within them: a form as tall as every row (for 100,000 labels
    // more than a layout can hold) drew blank. End reaches the last chip.
    void chipsScrollWithinEightRows()
    {
        const Shown panel(*board, QStringLiteral("new task"), board->task());
        auto* labels = child<FlexibleChipRow>(panel.screen, QStringLiteral("labelChips"));
        const int pitch = labels->chipRect(0).height() + FlexibleChipRow::spacing;
        QCOMPARE(labels->height(), FlexibleChipRow::maximumRows * pitch - FlexibleChipRow::spacing);
        labels->setFocus(Qt::TabFocusReason);
        QTest::keyClick(labels, Qt::Key_End);
        QCOMPARE(labels->current(), int(labels->count()) - 1);
        QVERIFY(labels->rect().contains(labels->chipRect(labels->current())));
        QVERIFY(!labels->rect().intersects(labels->chipRect(0)));
    }

    // A title behind ten thousand direction overrides shows its words in
    // the preview's heading and the full task view's.
    void titleBehindOverridesShowsItsWords_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("label");
        QTest::newRow("preview") << QStringLiteral("preview") << QStringLiteral("previewTitle");
        QTest::newRow("full task view") << QStringLiteral("full task view") << QStringLiteral("taskTitle");
    }
    void titleBehindOverridesShowsItsWords()
    {
        QFETCH(QString, screen);
        QFETCH(QString, label);
        const Shown shown(*board, screen, board->task(board->overridden));
        const QString text = child<QLabel>(shown.screen, label)->text();
        QVERIFY(text.contains(QStringLiteral("The words after ten thousand direction overrides")));
        QVERIFY(!text.endsWith(QChar(u'…')));
    }

    // A request address of a megabyte: what the preview lays out, what the
    // edit panel's field holds, the card's tooltip.
    void longAddressIsCut()
    {
        const Task task = board->task(board->longAddress);
        const Shown preview(*board, QStringLiteral("preview"), task);
        const QString shown =
            child<QLabel>(preview.screen, QStringLiteral("prAddress"))->text().remove(QChar(0x200B));
        QVERIFY(shown.startsWith(QStringLiteral("https://github.com/acme/widgets/pull/7?from=abcdefghij")));
        QVERIFY2(shown.size() < 1'000, qPrintable(QString::number(shown.size())));

        const Shown edit(*board, QStringLiteral("edit panel"), task);
        QCOMPARE(child<QLineEdit>(edit.screen, QStringLiteral("pullRequestUrl"))->text().size(), 2048);
        // Untouched, the address is no change.
        QVERIFY(!static_cast<TaskDetailView*>(edit.screen)->isDirty());

        const TaskCardStyle style = TaskCardStyle::forZoom(1);
        TaskCardCache cache;
        const TaskCardLayout& layout = cache.layout(task, 260, style, false, {});
        const QString tip = plainToolTip(TaskCardPainter::toolTip(layout, task, TaskCardPart::pullRequest));
        QVERIFY2(tip.size() < 1'000, qPrintable(QString::number(tip.size())));
    }
};

} // namespace tst_TaskScreensByCount

ZELVANE_TEST_MAIN(tst_TaskScreensByCount::TestTaskScreensByCount)
#include "tst_TaskScreensByCount.moc"
