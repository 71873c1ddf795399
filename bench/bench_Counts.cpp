// The screens that show what teammates wrote, at the counts a hostile board
// reaches, each beside the same screen at an ordinary count (the first row
// of each pair). Each is measured by the longest stretch the GUI thread
// spends without coming back to the event loop (built, shown, laid out,
// painted, and every slice built after), which must stay under 100 ms, and
// by its whole time:
// - the board screen on 500 columns of one task each (beside 8), as columns
//   and as a grid, opened; and a reload in which a teammate moved a task;
// - a task with a checklist of 10,000 items (beside 5), with 1,000
//   attachments (beside 3) and with 10,000 comments (beside 5): the preview,
//   the edit panel and the full task view (discussion, summary and
//   checklist) of each; and a teammate's new comment arriving in the open
//   discussion;
// - the sidebar's board list with 2,000 boards (beside 20), shown, and a
//   search keystroke in it;
// - the notification list with 5,000 events (beside 50), as a service that
//   ignores the list's limit sends them; and 50 events, one in ten of a task
//   whose title is 1 MB.
// Against the in-process test service over loopback, on the offscreen
// platform. The service answers on the GUI thread: "app_longest" is the
// longest stretch without its share (building a reply of 10,000 comments is
// its own work, which a real service does elsewhere).

#include "BenchRun.h"
#include "BenchService.h"
#include "GuiStretch.h"
#include "StandInMakers.h"
#include "core/async/Detached.h"
#include "core/board/BoardStore.h"
#include "core/notifications/BoardNotificationStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/board/BoardView.h"
#include "ui/notifications/NotificationListView.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace zelvane;

namespace {

// The screens measured here open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

// Ordinary counts, then the hostile board's.
constexpr int columnCounts[] = {8, 500};
constexpr int checklistCounts[] = {5, 10'000};
constexpr int commentCounts[] = {5, 10'000};
constexpr int attachmentCounts[] = {3, 1'000};
constexpr int boardCounts[] = {20, 2'000};
constexpr int eventCounts[] = {50, 5'000};

// The boards of many columns (as columns and as a grid) and a board with
// the tasks of many checklist items, comments and attachments.
struct Service : bench::BenchService {
    QString columnBoards[2];
    QString gridBoards[2];
    QString taskBoard;
    QString checklistTasks[2];
    QString commentTasks[2];
    QString attachmentTasks[2];
    std::unique_ptr<BoardStore> store;

    Service()
    {
        for (int i = 0; i < 2; ++i) {
            columnBoards[i] = fake.addBoard(QStringLiteral("Columns %1").arg(columnCounts[i]), user.userId);
            fake.addColumnsUpTo(columnBoards[i], columnCounts[i]);
            FakeBoard grid;
            grid.name = QStringLiteral("Grid %1").arg(columnCounts[i]);
            grid.ownerUserId = user.userId;
            grid.viewMode = QStringLiteral("grid");
            gridBoards[i] = fake.addBoard(grid);
            fake.addColumnsUpTo(gridBoards[i], columnCounts[i]);
        }
        taskBoard = fake.addBoard(QStringLiteral("Tasks"), user.userId);
        const QString column = fake.addColumn(taskBoard, QStringLiteral("Inbox"));
        for (int i = 0; i < 2; ++i) {
            checklistTasks[i] = fake.addTaskWithChecklist(taskBoard, column, checklistCounts[i]);
            commentTasks[i] = fake.addTaskWithComments(taskBoard, column, commentCounts[i]);
            attachmentTasks[i] = fake.addTaskWithAttachments(taskBoard, column, attachmentCounts[i]);
            // A comment each, so that each full view shows when its comments
            // have come.
            for (const QString& task : {checklistTasks[i], attachmentTasks[i]}) {
                FakeComment note;
                note.taskId = task;
                note.author = QStringLiteral("Ada");
                note.content = QStringLiteral("Looks good.");
                fake.addComment(note);
            }
        }
        signIn();
        store = std::make_unique<BoardStore>(taskBoard, *api);
        awaitTask(store->refresh());
    }

    Task task(const QString& id) const { return bench::taskWithId(*store, id); }
};

std::unique_ptr<Service> theService;

bench::ServiceBusy busyOf(const bench::BenchService& s)
{
    return [&s] { return s.server.busyNanoseconds(); };
}

Service& service()
{
    if (!theService)
        theService = std::make_unique<Service>();
    return *theService;
}

// --- The board screen.

bool loaded(QWidget& view)
{
    return static_cast<BoardView&>(view).store().lastSyncedAt().has_value();
}

// Opened as columns (0) or as a grid (1).
void boardScreen(benchmark::State& state)
{
    const bool grid = state.range(0) == 1;
    const int hostile = int(state.range(1));
    const Board board =
        service().boardWithId(grid ? service().gridBoards[hostile] : service().columnBoards[hostile]);
    bench::measureScreen(
        state, {}, 1400, [&] { return new BoardView(*service().app, theMakers, board); }, loaded,
        busyOf(service()));
    state.SetLabel(QStringLiteral("%1 columns%2")
                       .arg(columnCounts[hostile])
                       .arg(grid ? QStringLiteral(", grid") : QString())
                       .toStdString());
}

// With the board open and built, a teammate moves a task to the next column
// and the board reloads.
void boardReload(benchmark::State& state)
{
    Service& s = service();
    const QString boardId = s.columnBoards[state.range(0)];
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new BoardView(*s.app, theMakers, s.boardWithId(boardId));
    layout->addWidget(view);
    window.resize(1400, 900);
    window.show();
    bench::waitUntil([&] { return loaded(*view) && !bench::building(window); });
    const QList<FakeColumn> columns = s.fake.state.columnsOf(boardId);
    int moves = 0;
    std::optional<QDateTime> synced;
    bench::measureStretch(
        state, {},
        [&] {
            FakeTask* moved = nullptr;
            for (FakeTask& task : s.fake.state.tasks)
                if (task.boardId == boardId)
                    moved = &task;
            moved->columnId = columns.at(++moves % columns.size()).id;
            synced = view->store().lastSyncedAt();
            runDetached(nullptr, view->store().refresh());
        },
        [&] { return view->store().lastSyncedAt() != synced && !bench::building(window); }, busyOf(s));
    state.SetLabel(QStringLiteral("%1 columns").arg(columnCounts[state.range(0)]).toStdString());
}

// --- A task's panels and full view.

enum Content { checklist, comments, attachments };
const char* const contentNames[] = {"checklist items", "comments", "attachments"};

QString taskOf(Content content, int hostile)
{
    Service& s = service();
    switch (content) {
    case checklist:
        return s.checklistTasks[hostile];
    case comments:
        return s.commentTasks[hostile];
    case attachments:
        return s.attachmentTasks[hostile];
    }
    return {};
}

void label(benchmark::State& state, Content content)
{
    const int* counts[] = {checklistCounts, commentCounts, attachmentCounts};
    state.SetLabel(QStringLiteral("%1 %2")
                       .arg(counts[content][state.range(1)])
                       .arg(QLatin1String(contentNames[content]))
                       .toStdString());
}

void preview(benchmark::State& state)
{
    const auto content = Content(state.range(0));
    const Task task = service().task(taskOf(content, int(state.range(1))));
    bench::measureScreen(
        state, {}, 420,
        [&] { return new TaskPreviewView(*service().app, *service().store, task, QStringLiteral("Tasks")); },
        [](QWidget&) { return true; }, busyOf(service()));
    label(state, content);
}

void editPanel(benchmark::State& state)
{
    const auto content = Content(state.range(0));
    const Task task = service().task(taskOf(content, int(state.range(1))));
    bench::measureScreen(
        state, {}, 860, [&] { return new TaskDetailView(*service().app, *service().store, task, [] {}); },
        [](QWidget&) { return true; }, busyOf(service()));
    label(state, content);
}

bool commentsLoaded(QWidget& view)
{
    const TaskWorkspaceStore& workspace = static_cast<FullTaskView&>(view).controller().workspace();
    return !workspace.commentsLoading() && !workspace.comments().isEmpty();
}

void fullTaskView(benchmark::State& state)
{
    const auto content = Content(state.range(0));
    Service& s = service();
    const FullTaskRequest request{
        BoardStoreRef(*s.store), s.task(taskOf(content, int(state.range(1)))), QStringLiteral("Tasks"), {}};
    bench::measureScreen(
        state, {}, 1300, [&] { return new FullTaskView(*s.app, theMakers, request, [] {}); }, commentsLoaded,
        busyOf(s));
    label(state, content);
}

// With the discussion open and built, a teammate comments and the
// discussion refreshes.
void newComment(benchmark::State& state)
{
    Service& s = service();
    const QString taskId = s.commentTasks[state.range(0)];
    const FullTaskRequest request{BoardStoreRef(*s.store), s.task(taskId), QStringLiteral("Tasks"), {}};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new FullTaskView(*s.app, theMakers, request, [] {});
    layout->addWidget(view);
    new OverlayHost(&window);
    window.resize(1300, 900);
    window.show();
    bench::waitUntil([&] { return commentsLoaded(*view) && !bench::building(window); });
    TaskWorkspaceStore& workspace = view->controller().workspace();
    qsizetype before = 0;
    bench::measureStretch(
        state, {},
        [&] {
            FakeComment comment;
            comment.taskId = taskId;
            comment.author = QStringLiteral("Sam Rivera");
            comment.content = QStringLiteral("One more thing: the **export** too.");
            s.fake.addComment(comment);
            before = workspace.comments().size();
            runDetached(nullptr, workspace.refreshComments(taskId));
        },
        [&] { return workspace.comments().size() > before && !bench::building(window); }, busyOf(s));
    state.SetLabel(QStringLiteral("%1 comments").arg(commentCounts[state.range(0)]).toStdString());
}

// --- The sidebar and the notifications, each with a service of its own.

struct BoardsService : bench::BenchService {
    explicit BoardsService(int boards)
    {
        fake.addBoardsUpTo(user.userId, boards);
        signIn();
    }
};

std::unique_ptr<BoardsService> theBoards[2];

BoardsService& boards(int hostile)
{
    if (!theBoards[hostile])
        theBoards[hostile] = std::make_unique<BoardsService>(boardCounts[hostile]);
    return *theBoards[hostile];
}

void sidebar(benchmark::State& state)
{
    BoardsService& s = boards(int(state.range(0)));
    bench::measureScreen(
        state, {}, 260, [&] { return new OrganizedBoardList(*s.app); }, [](QWidget&) { return true; },
        busyOf(s));
    state.SetLabel(QStringLiteral("%1 boards").arg(boardCounts[state.range(0)]).toStdString());
}

// A letter typed into the sidebar's search and taken back: "1" matches a
// part of the boards, "" all of them.
void sidebarSearch(benchmark::State& state)
{
    BoardsService& s = boards(int(state.range(0)));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new OrganizedBoardList(*s.app);
    layout->addWidget(list);
    window.resize(260, 900);
    window.show();
    bench::waitUntil([&] { return !bench::building(window); });
    int keys = 0;
    bench::measureStretch(
        state, {}, [&] { list->setSearch(++keys % 2 ? QStringLiteral("1") : QString()); },
        [&] { return !bench::building(window); }, busyOf(s));
    state.SetLabel(QStringLiteral("%1 boards").arg(boardCounts[state.range(0)]).toStdString());
}

struct FeedService : bench::BenchService {
    std::unique_ptr<BoardNotificationStore> store;

    // With `megabyteTitles`, one task in ten that the events name has a
    // title of 1 MB, as on the hostile board.
    FeedService(int events, bool megabyteTitles)
    {
        const QString board = fake.addBoard(QStringLiteral("Feed"), user.userId);
        fake.addColumnsUpTo(board, megabyteTitles ? 9 : 2);
        if (megabyteTitles)
            fake.addTask(board, fake.state.columnsOf(board).constFirst().id,
                         QStringLiteral("lorem ipsum dolor ").repeated((1 << 20) / 18));
        fake.addTeammateMoves(board, events);
        fake.activityIgnoresLimit = true;
        signIn();
        store = std::make_unique<BoardNotificationStore>(*api);
        awaitTask(store->load());
    }
};

std::unique_ptr<FeedService> theFeeds[3];

// 50 events, 5,000 events, and 50 events of which 5 name a task with a
// title of 1 MB.
void notifications(benchmark::State& state)
{
    const int feed = int(state.range(0));
    const int events = eventCounts[feed == 1 ? 1 : 0];
    if (!theFeeds[feed])
        theFeeds[feed] = std::make_unique<FeedService>(events, feed == 2);
    FeedService& s = *theFeeds[feed];
    s.store->setScopeRaw(QStringLiteral("all"));
    // Until every row is laid out, however many turns that takes.
    bench::measureScreen(
        state, {}, 360, [&] { return new NotificationListView(*s.store, std::nullopt, {}); },
        [](QWidget& list) {
            const auto* rows = list.findChild<QListView*>(QStringLiteral("notificationRows"));
            const int last = rows->model()->rowCount() - 1;
            return last < 0 || rows->visualRect(rows->model()->index(last, 0)).isValid();
        },
        busyOf(s));
    state.SetLabel(QStringLiteral("%1 events (%2 held)%3")
                       .arg(events)
                       .arg(s.store->items().size())
                       .arg(feed == 2 ? QStringLiteral(", 1 in 10 with a title of 1 MB") : QString())
                       .toStdString());
}

void contentArgs(benchmark::internal::Benchmark* bench)
{
    for (const int content : {checklist, comments, attachments})
        for (const int hostile : {0, 1})
            bench->Args({content, hostile});
}

} // namespace

BENCHMARK(boardScreen)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(boardReload)->DenseRange(0, 1)->Iterations(bench::iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(preview)->Apply(contentArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(editPanel)->Apply(contentArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fullTaskView)->Apply(contentArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(newComment)->DenseRange(0, 1)->Iterations(bench::iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(sidebar)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(sidebarSearch)->DenseRange(0, 1)->Iterations(bench::iterations(4))->Unit(benchmark::kMillisecond);
BENCHMARK(notifications)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    bench::ScreenBenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& feed : theFeeds)
        feed.reset();
    for (auto& list : theBoards)
        list.reset();
    theService.reset();
    return 0;
}
