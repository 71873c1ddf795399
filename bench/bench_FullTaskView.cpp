// The full task view's two heaviest refresh paths, each beside a peer:
// - the request card's checks list of 3,000 rows: built, laid out at a
//   card's width and painted once, beside a QListWidget of the same rows
//   (icon and name) built and painted in the same window; and a resize of
//   the built list (lay out and paint at a new width) beside the same resize
//   of the QListWidget;
// - a board refresh in which a teammate changed another task, with the full
//   task view open on a task with a linked request, beside the same refresh
//   with no view open. Both run against the in-process test service over
//   loopback, so both include its time; the difference is the view's.
// Runs on the offscreen platform.

#include "BenchService.h"
#include "StandInMakers.h"
#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/model/JsonDecoder.h"
#include "core/platform/AllocatorSetup.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/OverlayHost.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

using namespace zelvane;

namespace {

// The screens measured here open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

// Check runs first, then commit statuses, in the mix of states and links a
// large pipeline reports.
QJsonObject checksJson(int rows)
{
    QJsonArray runs;
    QJsonArray statuses;
    for (int i = 0; i < rows; ++i) {
        QJsonObject row;
        const QString url = QStringLiteral("https://ci.example.org/runs/%1").arg(i);
        if (i % 4 == 3) {
            row.insert(QStringLiteral("context"), QStringLiteral("ci/lint-%1 & style").arg(i));
            row.insert(QStringLiteral("state"),
                       i % 8 == 3 ? QStringLiteral("success") : QStringLiteral("pending"));
            row.insert(QStringLiteral("target_url"), i % 3 ? url : QString());
            statuses.append(row);
            continue;
        }
        row.insert(
            QStringLiteral("name"),
            QStringLiteral("build %1 (ubuntu-22.04, gcc 12, sanitizers, release with debug info)").arg(i));
        if (i % 5)
            row.insert(QStringLiteral("conclusion"),
                       i % 7 ? QStringLiteral("success") : QStringLiteral("failure"));
        row.insert(QStringLiteral("status"), QStringLiteral("completed"));
        if (i % 6)
            row.insert(QStringLiteral("html_url"), url);
        runs.append(row);
    }
    QJsonObject combined;
    combined.insert(QStringLiteral("state"), QStringLiteral("pending"));
    combined.insert(QStringLiteral("statuses"), statuses);
    QJsonObject ci;
    ci.insert(QStringLiteral("combined_status"), combined);
    ci.insert(QStringLiteral("check_runs"), runs);
    return ci;
}

const PRChecks& checks()
{
    static const PRChecks value = decodeJson<PRChecks>(QJsonDocument(checksJson(3000)).toJson());
    return value;
}

using bench::settleAndPaint;

// A window the width of a full task view's card column.
std::unique_ptr<QWidget> cardWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(640, 800);
    auto* box = new QVBoxLayout(window.get());
    box->setContentsMargins(18, 18, 18, 18);
    window->show();
    return window;
}

void buildChecksList(benchmark::State& state)
{
    const std::unique_ptr<QWidget> window = cardWindow();
    for (auto _ : state) {
        auto* view = new PRChecksView(checks());
        window->layout()->addWidget(view);
        settleAndPaint(*window);
        state.PauseTiming();
        delete view;
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

void buildListWidget(benchmark::State& state)
{
    const std::unique_ptr<QWidget> window = cardWindow();
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (auto _ : state) {
        auto* list = new QListWidget;
        list->setWordWrap(true);
        for (const PRCheckRun& run : checks().check_runs.value_or(QList<PRCheckRun>()))
            list->addItem(new QListWidgetItem(icon, run.name.value_or(QString())));
        for (const PRStatusItem& status : checks().combined_status->statuses.value_or(QList<PRStatusItem>()))
            list->addItem(new QListWidgetItem(icon, status.context.value_or(QString())));
        window->layout()->addWidget(list);
        settleAndPaint(*window);
        state.PauseTiming();
        delete list;
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

template <typename Make> void resizeLoop(benchmark::State& state, Make make)
{
    const std::unique_ptr<QWidget> window = cardWindow();
    window->layout()->addWidget(make());
    settleAndPaint(*window);
    int step = 0;
    for (auto _ : state) {
        window->resize(step++ % 2 ? 640 : 700, 800);
        settleAndPaint(*window);
    }
}

void resizeChecksList(benchmark::State& state)
{
    resizeLoop(state, [] { return new PRChecksView(checks()); });
}

void resizeListWidget(benchmark::State& state)
{
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    resizeLoop(state, [&] {
        auto* list = new QListWidget;
        list->setWordWrap(true);
        for (const PRCheckRun& run : checks().check_runs.value_or(QList<PRCheckRun>()))
            list->addItem(new QListWidgetItem(icon, run.name.value_or(QString())));
        return list;
    });
}

// --- A board refresh with the full task view open.

struct Workspace : bench::BenchService {
    QString boardId;
    QString openTaskId;
    QString otherTaskId;

    Workspace()
    {
        boardId = fake.seedLargeBoard(user.userId, 200, 8);
        const QString column = fake.addColumn(boardId, QStringLiteral("In Review"));
        FakeTask task;
        task.boardId = boardId;
        task.columnId = column;
        task.title = QStringLiteral("Passkey sign-in");
        task.description = QStringLiteral("Let people sign in with a **security key**.\n\n- one\n- two\n");
        task.createdBy = user.userId;
        task.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        task.checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("Register a key"), true, {}, {}},
            FakeChecklistItem{QStringLiteral("c2"), QStringLiteral("Sign in with it"), false, {}, {}}};
        openTaskId = fake.addTask(task);
        otherTaskId = fake.addTask(boardId, column, QStringLiteral("Another task"));
        for (int i = 0; i < 30; ++i) {
            FakeComment comment;
            comment.taskId = openTaskId;
            comment.author = i % 2 ? QStringLiteral("Grace Hopper") : QStringLiteral("Ada");
            comment.content =
                QStringLiteral("Comment %1 with **some** `code` and a [link](https://example.org).").arg(i);
            fake.addComment(comment);
        }
        QJsonObject details;
        details.insert(QStringLiteral("number"), 42);
        details.insert(QStringLiteral("title"), QStringLiteral("Add passkey sign-in"));
        details.insert(QStringLiteral("state"), QStringLiteral("open"));
        details.insert(QStringLiteral("html_url"), QStringLiteral("https://github.com/acme/app/pull/42"));
        details.insert(QStringLiteral("body"), QStringLiteral("Adds **passkeys** to the sign-in page."));
        details.insert(QStringLiteral("ci"), checksJson(300));
        server.route("GET", QStringLiteral("/api/github/pr"),
                     ScriptedReply::json(QJsonDocument(details).toJson(QJsonDocument::Compact)));
        signIn();
    }
};

std::unique_ptr<Workspace> theWorkspace;

Workspace& workspace()
{
    if (!theWorkspace)
        theWorkspace = std::make_unique<Workspace>();
    return *theWorkspace;
}

// Each pass renames the other task, reloads the board and lets the window
// settle and paint.
void refreshLoop(benchmark::State& state, bool withView)
{
    Workspace& w = workspace();
    BoardStore store(w.boardId, *w.api);
    awaitTask(store.refresh());
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    window->resize(1300, 900);
    auto* box = new QVBoxLayout(window.get());
    box->setContentsMargins(0, 0, 0, 0);
    if (withView) {
        Task opened;
        for (const Task& t : store.tasks())
            if (t.id == w.openTaskId)
                opened = t;
        FullTaskRequest request{BoardStoreRef(store), opened, QStringLiteral("Roadmap"), {}};
        auto* view = new FullTaskView(*w.app, theMakers, request, [] {});
        box->addWidget(view);
        new OverlayHost(window.get());
        window->show();
        bench::waitUntil([view] {
            const TaskWorkspaceStore& ws = view->controller().workspace();
            return !ws.commentsLoading() && ws.pr().has_value();
        });
    } else {
        window->show();
    }
    settleAndPaint(*window);
    int pass = 0;
    for (auto _ : state) {
        w.fake.state.task(w.otherTaskId)->title = QStringLiteral("Another task, take %1").arg(++pass);
        awaitTask(store.refresh());
        settleAndPaint(*window);
    }
    window.reset();
    QCoreApplication::sendPostedEvents();
}

void refreshWithFullTaskView(benchmark::State& state)
{
    refreshLoop(state, true);
}

void refreshWithoutView(benchmark::State& state)
{
    refreshLoop(state, false);
}

} // namespace

BENCHMARK(buildChecksList)->Unit(benchmark::kMillisecond);
BENCHMARK(buildListWidget)->Unit(benchmark::kMillisecond);
BENCHMARK(resizeChecksList)->Unit(benchmark::kMillisecond);
BENCHMARK(resizeListWidget)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshWithFullTaskView)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshWithoutView)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The app's own style, laid over every window before the first as the app
    // does: its scroll bars take no room and paint nothing.
    AppStyle::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    theWorkspace.reset();
    benchmark::Shutdown();
    return 0;
}
