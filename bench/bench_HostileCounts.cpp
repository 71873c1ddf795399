// The screens a teammate's content reaches by count, and by texts the size
// bound does not cover, beside the same screens on an ordinary task of an
// ordinary board: each row is the longest stretch the GUI thread spends
// without coming back to the event loop (see GuiStretch.h), which must stay
// under 100 ms.
//
// The cases (the label of each row):
// - "ordinary": a task with three labels, three assignees and reviewers and
//   a short request address, on a board of three labels and four members
//   (the peer of every row);
// - "10,000 labels" and "100,000 labels": a board with that many labels,
//   all on one task;
// - "10,000 members": a board with that many members, each an assignee and
//   a reviewer of one task;
// - "1 MB address": a task whose request address is a megabyte long;
// - "override title": a task whose title begins with 10,000 U+202E.
//
// The screens: the card (layout and paint), the preview panel, its
// reviewers popover opened, the card's reviewers popover opened, the edit
// panel, the new-task panel of the case's board, the full task view, the
// filter bar made as the board screen opens, and its Members and Labels
// menus opened. The board-wide screens (new task, filter bar, menus) run
// only on the board cases.
//
// The service answers on the same thread, so the stretches include its
// share of each reply (small beside the screens'). Runs on the offscreen
// platform.

#include "BenchService.h"
#include "GuiStretch.h"
#include "StandInMakers.h"
#include "core/board/BoardStore.h"
#include "core/model/Task.h"
#include "core/workspace/FullTaskController.h"
#include "ui/board/FilterBar.h"
#include "ui/kit/Menu.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/CardReviewerPicker.h"
#include "ui/task/NewTaskView.h"
#include "ui/task/ReviewerPopover.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using namespace zelvane;

namespace {

// The screens measured here open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

enum Case { ordinary, labels10k, labels100k, members10k, address1MB, overrideTitle, caseCount };
const char* const caseNames[] = {"ordinary",       "10,000 labels", "100,000 labels",
                                 "10,000 members", "1 MB address",  "override title"};
// The cases with a board of their own.
constexpr bool boardCase(Case c)
{
    return c == ordinary || c == labels10k || c == labels100k || c == members10k;
}

QString label(Case c)
{
    return QString::fromLatin1(caseNames[c]);
}

struct Boards : bench::BenchService {
    QString boardIds[caseCount];
    QString taskIds[caseCount];
    std::unique_ptr<BoardStore> stores[caseCount];

    Boards()
    {
        const auto board = [this](Case c, const QString& name) {
            boardIds[c] = fake.addBoard(name, user.userId);
            return fake.addColumn(boardIds[c], QStringLiteral("To Do"));
        };
        // The ordinary board, and on it the two hostile texts.
        const QString column = board(ordinary, QStringLiteral("Roadmap"));
        FakeTask task;
        task.boardId = boardIds[ordinary];
        task.columnId = column;
        task.title = QStringLiteral("Fix the login page on narrow windows");
        task.description = QStringLiteral("Open the login page at 320 pixels wide.");
        task.prUrl = QStringLiteral("https://github.com/acme/widgets/pull/12");
        task.createdBy = user.userId;
        for (const char* name : {"Bug", "Design", "Urgent"})
            task.labels.append(
                fake.addLabel(boardIds[ordinary], QString::fromLatin1(name), QStringLiteral("#ef4444")));
        for (const char* name : {"Grace", "Linus", "Barbara"}) {
            const QString member = fake.addUser(QString::fromLatin1(name), QString());
            fake.addMember(boardIds[ordinary], member);
            task.assignees.append(member);
            task.reviewers.append(member);
        }
        taskIds[ordinary] = fake.addTask(task);
        fake.seedHostileTexts(boardIds[ordinary], column, user.userId);
        const QList<FakeTask> tasks = fake.state.tasksOf(boardIds[ordinary]);
        taskIds[address1MB] = tasks.at(1).id;
        taskIds[overrideTitle] = tasks.at(2).id;
        boardIds[address1MB] = boardIds[overrideTitle] = boardIds[ordinary];

        taskIds[labels10k] = fake.seedManyLabels(
            boardIds[labels10k] = fake.addBoard(QStringLiteral("Labels"), user.userId),
            fake.addColumn(boardIds[labels10k], QStringLiteral("To Do")), user.userId, 10'000);
        taskIds[labels100k] = fake.seedManyLabels(
            boardIds[labels100k] = fake.addBoard(QStringLiteral("More labels"), user.userId),
            fake.addColumn(boardIds[labels100k], QStringLiteral("To Do")), user.userId, 100'000);
        taskIds[members10k] = fake.seedManyMembers(
            boardIds[members10k] = fake.addBoard(QStringLiteral("Members"), user.userId),
            fake.addColumn(boardIds[members10k], QStringLiteral("To Do")), user.userId, 10'000);
        signIn();
        for (int c = 0; c < caseCount; ++c) {
            if (!boardCase(Case(c)))
                continue;
            stores[c] = std::make_unique<BoardStore>(boardIds[c], *api);
            awaitTask(stores[c]->refresh());
        }
    }

    BoardStore& store(Case c) { return *stores[boardCase(c) ? c : ordinary]; }

    Task task(Case c)
    {
        for (const Task& t : store(c).tasks())
            if (t.id == taskIds[c])
                return t;
        qFatal("no such task");
    }
};

std::unique_ptr<Boards> theBoards;

Boards& boards()
{
    if (!theBoards)
        theBoards = std::make_unique<Boards>();
    return *theBoards;
}

Case caseOf(const benchmark::State& state)
{
    return Case(state.range(0));
}

void card(benchmark::State& state)
{
    bench::measureCard(state, label(caseOf(state)), boards().task(caseOf(state)), boards().task(ordinary));
}

void preview(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    const Task task = b.task(c);
    bench::measureScreen(state, label(c), 420, [&] {
        return new TaskPreviewView(*b.app, b.store(c), task, QStringLiteral("Roadmap"));
    });
}

// The preview already shown; its Reviewers tile clicked.
void previewReviewers(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* preview = new TaskPreviewView(*b.app, b.store(c), b.task(c), QStringLiteral("Roadmap"));
    layout->addWidget(preview);
    window.resize(420, 900);
    window.show();
    QCoreApplication::processEvents();
    auto* tile = preview->findChild<QAbstractButton*>(QStringLiteral("reviewersTile"));
    ReviewerPopover* popover = nullptr;
    bench::measureStretch(
        state, label(c),
        [&] {
            tile->click();
            popover = preview->findChild<ReviewerPopover*>();
        },
        [&] { return popover && popover->isVisible(); });
}

// The card's capsule clicked: its popover opened.
void cardReviewers(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    QWidget anchor;
    anchor.resize(300, 300);
    anchor.show();
    CardReviewerPicker* picker = nullptr;
    bench::measureStretch(
        state, label(c),
        [&] {
            picker = CardReviewerPicker::open(*b.app, b.store(c), b.task(c), &anchor, QRect(10, 10, 200, 24));
        },
        [&] { return picker && picker->popover()->isVisible(); });
    if (picker)
        picker->popover()->close();
}

void editPanel(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    const Task task = b.task(c);
    bench::measureScreen(state, label(c), 900,
                         [&] { return new TaskDetailView(*b.app, b.store(c), task, [] {}); });
}

void newTask(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    bench::measureScreen(state, label(c), 420, [&] { return new NewTaskView(*b.app, b.store(c)); });
}

void fullTaskView(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    const FullTaskRequest request{BoardStoreRef(b.store(c)), b.task(c), QStringLiteral("Roadmap"), {}};
    bench::measureScreen(
        state, label(c), 1300, [&] { return new FullTaskView(*b.app, theMakers, request, [] {}); },
        [](QWidget& view) {
            return !static_cast<FullTaskView&>(view).controller().workspace().commentsLoading();
        });
}

void filterBar(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    bench::measureScreen(state, label(c), 1100, [&] { return new FilterBar(b.store(c), BoardFilters()); });
}

// The bar already shown; its Members menu, then its Labels menu opened
// (the longer of the two).
void filterMenus(benchmark::State& state)
{
    Boards& b = boards();
    const Case c = caseOf(state);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new FilterBar(b.store(c), BoardFilters());
    layout->addWidget(bar);
    window.resize(1100, 200);
    window.show();
    QCoreApplication::processEvents();
    Menu* menu = nullptr;
    bench::measureStretch(
        state, label(c),
        [&] {
            for (const char* name : {"membersMenu", "labelsMenu"}) {
                menu = bar->findChild<Menu*>(QString::fromLatin1(name));
                menu->showMenu();
                QCoreApplication::processEvents();
                menu->menu()->close();
            }
        },
        [] { return true; });
}

void boardCases(benchmark::internal::Benchmark* b)
{
    for (Case c : {ordinary, labels10k, labels100k, members10k})
        b->Arg(c);
}

void taskCases(benchmark::internal::Benchmark* b)
{
    b->DenseRange(0, caseCount - 1);
}

void peopleCases(benchmark::internal::Benchmark* b)
{
    for (Case c : {ordinary, members10k})
        b->Arg(c);
}

} // namespace

BENCHMARK(card)->Apply(taskCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(preview)->Apply(taskCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(previewReviewers)->Apply(peopleCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(cardReviewers)->Apply(peopleCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(editPanel)->Apply(taskCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(newTask)->Apply(boardCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fullTaskView)->Apply(taskCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(filterBar)->Apply(boardCases)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(filterMenus)->Apply(boardCases)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    bench::ScreenBenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theBoards.reset();
    return 0;
}
