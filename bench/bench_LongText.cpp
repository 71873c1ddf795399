// The screens that show a task's title and description, on a task whose
// title and description are each 1 MB (in words, and as one word without a
// space), and on a task whose description is 1 MB of quotes a thousand
// levels deep (a line one level deeper than the one before), beside the same
// screens on an ordinary task. Each is measured by
// the longest stretch the GUI thread spends without coming back to the event
// loop (built, shown, laid out, painted, and every slice of a long text
// built after), which must stay under 100 ms, and by its whole time. The
// stretch is also given in the thread's processor time, which other work on
// a busy machine does not lengthen.
//
// The screens are the app's own, on a board of the in-process test service:
// - the card: its layout (through the board's card cache) and painting;
// - the preview: the side panel at its default width;
// - the edit panel: the title field and the description's editor; and a
//   character typed at the start of each (the panel already shown);
// - the full task view: title and description, no comments;
// - the discussion: the full task view of an ordinary task with one
//   comment of the same text;
// - the named board: the board screen of a board whose every name (the
//   board's, its column's, label's, member's, commenter's, attachment's and
//   request's) is the title's text, opened and painted.
// The service answers on the same thread, so the stretches include its
// share of each reply (small beside the screens').
//
// Runs on the offscreen platform.

#include "BenchService.h"
#include "GuiStretch.h"
#include "HostileTexts.h"
#include "StandInMakers.h"
#include "core/board/BoardStore.h"
#include "core/model/Task.h"
#include "core/workspace/FullTaskController.h"
#include "ui/board/BoardView.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using namespace zelvane;

namespace {

// The screens measured here open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

enum Shape { ordinary, words, oneWord, quoteLadder };
constexpr qsizetype megabyte = qsizetype(1) << 20;
const char* const shapeNames[] = {"ordinary", "1 MB words", "1 MB one word", "1 MB quote ladder"};
constexpr int shapeCount = 4;

QString title(Shape shape)
{
    switch (shape) {
    case ordinary:
        return QStringLiteral("Fix the login page on narrow windows");
    case words:
        return QStringLiteral("lorem ipsum dolor ").repeated(megabyte / 18 + 1).left(megabyte);
    case oneWord:
        return QStringLiteral("abcdefghijklmnopq").repeated(megabyte / 17 + 1).left(megabyte);
    case quoteLadder:
        return title(ordinary);
    }
    return {};
}

QString description(Shape shape)
{
    if (shape == quoteLadder)
        return hostile::quoteLadder();
    if (shape == ordinary)
        return QStringLiteral(
                   "## Steps\n\nOpen the **login page** at 320 pixels wide; see "
                   "[the report](https://e.org/r/1) by @lead.\n\n- [ ] narrow the form\n"
                   "- [x] check the buttons\n\n> The old layout cut the field.\n\n```\nint w = 320;\n```\n")
            .repeated(8);
    return title(shape);
}

// A board with a task of each shape (with one short comment), and for the
// discussion an ordinary task with a comment of each shape.
struct Board : bench::BenchService {
    QString boardId;
    QString taskIds[shapeCount];
    QString discussionIds[shapeCount];
    QString namedBoardIds[shapeCount];
    std::unique_ptr<BoardStore> store;

    Board()
    {
        boardId = fake.addBoard(QStringLiteral("Roadmap"), user.userId);
        const QString column = fake.addColumn(boardId, QStringLiteral("To Do"));
        for (int shape = ordinary; shape < shapeCount; ++shape) {
            FakeTask task;
            task.boardId = boardId;
            task.columnId = column;
            task.title = title(Shape(shape));
            task.description = description(Shape(shape));
            task.createdBy = user.userId;
            taskIds[shape] = fake.addTask(task);
            FakeComment note;
            note.taskId = taskIds[shape];
            note.author = QStringLiteral("Ada");
            note.content = QStringLiteral("Looks good.");
            fake.addComment(note);
            task.title = title(ordinary);
            task.description = description(ordinary);
            discussionIds[shape] = fake.addTask(task);
            FakeComment comment;
            comment.taskId = discussionIds[shape];
            comment.author = QStringLiteral("Ada");
            comment.content = description(Shape(shape));
            fake.addComment(comment);
        }
        for (int shape = ordinary; shape < shapeCount; ++shape)
            namedBoardIds[shape] = fake.seedHostileNames(user.userId, title(Shape(shape)));
        signIn();
        store = std::make_unique<BoardStore>(boardId, *api);
        awaitTask(store->refresh());
    }

    Task task(const QString& id) const { return bench::taskWithId(*store, id); }
};

std::unique_ptr<Board> theBoard;

Board& board()
{
    if (!theBoard)
        theBoard = std::make_unique<Board>();
    return *theBoard;
}

void measure(benchmark::State& state, const std::function<void()>& work, const std::function<bool()>& done)
{
    bench::measureStretch(state, QString::fromLatin1(shapeNames[state.range(0)]), work, done);
}

void screen(
    benchmark::State& state, int width, const std::function<QWidget*()>& make,
    const std::function<bool(QWidget&)>& ready = [](QWidget&) { return true; })
{
    bench::measureScreen(state, QString::fromLatin1(shapeNames[state.range(0)]), width, make, ready);
}

void card(benchmark::State& state)
{
    bench::measureCard(state, QString::fromLatin1(shapeNames[state.range(0)]),
                       board().task(board().taskIds[state.range(0)]),
                       board().task(board().taskIds[ordinary]));
}

void preview(benchmark::State& state)
{
    Board& b = board();
    const Task task = b.task(b.taskIds[state.range(0)]);
    screen(state, 420,
           [&] { return new TaskPreviewView(*b.app, *b.store, task, QStringLiteral("Roadmap")); });
}

void editPanel(benchmark::State& state)
{
    Board& b = board();
    const Task task = b.task(b.taskIds[state.range(0)]);
    screen(state, 420, [&] { return new TaskDetailView(*b.app, *b.store, task, [] {}); });
}

// A key typed into the panel's title and then into its description, at the
// start of each: the paragraph typed into is laid out again.
void editPanelTyping(benchmark::State& state)
{
    Board& b = board();
    const Task task = b.task(b.taskIds[state.range(0)]);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TaskDetailView(*b.app, *b.store, task, [] {});
    layout->addWidget(panel);
    new OverlayHost(&window);
    window.resize(420, 900);
    window.show();
    while (bench::building(window))
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    auto* title = panel->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
    auto* description = panel->findChild<QPlainTextEdit*>(QStringLiteral("markdownWriteArea"));
    if (!title || !description)
        qFatal("no title field or write area");
    const auto type = [](QPlainTextEdit* editor) {
        editor->moveCursor(QTextCursor::Start);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(editor, &release);
    };
    measure(
        state,
        [&] {
            type(title);
            type(description);
        },
        [] { return true; });
}

void fullView(benchmark::State& state, const QString& taskId)
{
    Board& b = board();
    const FullTaskRequest request{BoardStoreRef(*b.store), b.task(taskId), QStringLiteral("Roadmap"), {}};
    screen(
        state, 1300, [&] { return new FullTaskView(*b.app, theMakers, request, [] {}); },
        [](QWidget& view) {
            const TaskWorkspaceStore& workspace = static_cast<FullTaskView&>(view).controller().workspace();
            return !workspace.commentsLoading() && !workspace.comments().isEmpty();
        });
}

void namedBoard(benchmark::State& state)
{
    Board& b = board();
    const zelvane::Board named = b.boardWithId(b.namedBoardIds[state.range(0)]);
    screen(
        state, 1300, [&] { return new BoardView(*b.app, theMakers, named); },
        [](QWidget& view) { return static_cast<BoardView&>(view).store().lastSyncedAt().has_value(); });
}

void fullTaskView(benchmark::State& state)
{
    fullView(state, board().taskIds[state.range(0)]);
}

void discussion(benchmark::State& state)
{
    fullView(state, board().discussionIds[state.range(0)]);
}

} // namespace

BENCHMARK(card)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(preview)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(editPanel)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(editPanelTyping)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fullTaskView)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(discussion)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(namedBoard)->DenseRange(0, shapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    bench::ScreenBenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theBoard.reset();
    return 0;
}
