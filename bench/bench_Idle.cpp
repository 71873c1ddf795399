// A board screen left alone, and the polls it makes meanwhile, on the GUI
// thread's own CPU clock; the service runs in a process of its own, as it
// would on another machine:
// - idle: a small board open (loaded, its layout settled) left alone for a
//   minute with its poll running, beside the peer: a bare window of the same
//   size left alone as long. Counters: CPU milliseconds per second, paints
//   and timer events per second;
// - an unchanged poll: a reload of a board nobody changed, with the board
//   screen open (its idle layout finished), beside the same reload of a
//   store with no screen, at 2,000 and 10,000 tasks.

#include "AwaitTask.h"
#include "BenchRun.h"
#include "BenchService.h"
#include "FakeService.h"
#include "ForkedService.h"
#include "GuiStretch.h"
#include "PauseWatch.h"
#include "SignedInApp.h"
#include "StandInMakers.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "ui/board/BoardView.h"
#include "ui/screens/ScreenMakers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zelvane;
using namespace zelvane::bench;

namespace {

const ScreenMakers theMakers = standInMakers();

const int idleSeconds = measuredOrSmoke(60, 2);

// The service's address, the signed-in token and the boards by task count.
struct ServiceAddress {
    QUrl url;
    QString token;
    QHash<int, QString> boards;
};

QByteArray seedTheBoards(TestServer& server)
{
    auto* fake = new FakeService; // as long as the service's process
    fake->install(server);
    const auto user = fake->addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
    QByteArray words = user.token.toUtf8();
    for (const int tasks : {12, 2000, 10000})
        words += ' ' + QByteArray::number(tasks) + '=' + fake->seedLargeBoard(user.userId, tasks, 8).toUtf8();
    return words;
}

ServiceAddress theAddress;

ServiceAddress addressOf(const ForkedService& forked)
{
    const QList<QByteArray> words = forked.words().split(' ');
    ServiceAddress address{forked.url(), QString::fromUtf8(words.value(0)), {}};
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QList<QByteArray> pair = words[i].split('=');
        address.boards.insert(pair.value(0).toInt(), QString::fromUtf8(pair.value(1)));
    }
    if (address.boards.size() != 3)
        qFatal("the test service did not start");
    return address;
}

// An app state signed in to the service.
struct Service : SignedInApp {
    Service() : SignedInApp(theAddress.url, theAddress.token) {}
    Board board(int tasks) const { return SignedInApp::board(theAddress.boards.value(tasks)); }
};

std::unique_ptr<Service> theService;

Service& service()
{
    if (!theService)
        theService = std::make_unique<Service>();
    return *theService;
}

// Paints and timer events on the GUI thread while it lives.
struct EventCount : QObject {
    int paints = 0;
    int timers = 0;
    EventCount() { qApp->installEventFilter(this); }
    ~EventCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        timers += event->type() == QEvent::Timer;
        return false;
    }
};

// A window of the app's size, with the board screen of the board of `tasks`
// tasks when asked, loaded and left until its layout has settled.
struct Window {
    QWidget window;
    BoardView* view = nullptr;

    explicit Window(std::optional<int> tasks)
    {
        window.resize(1400, 900);
        auto* box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        if (tasks) {
            view = new BoardView(*service().app, theMakers, service().board(*tasks), &window);
            box->addWidget(view);
        }
        window.show();
        while (view && !view->store().lastSyncedAt())
            runFor(20);
        settleAndPaint(window);
        // The cards out of view are laid out while idle: until a tenth of a
        // second passes with little work on this thread (ten seconds at most).
        QElapsedTimer waited;
        waited.start();
        for (bool quiet = false; !quiet && waited.elapsed() < 10'000;) {
            const qint64 before = threadNanoseconds();
            runFor(100);
            quiet = threadNanoseconds() - before < 5'000'000;
        }
    }
};

void measureIdle(benchmark::State& state, const Window& window)
{
    (void)window;
    for (auto _ : state) {
        EventCount events;
        const qint64 before = threadNanoseconds();
        runFor(idleSeconds * 1000);
        const double cpuMs = double(threadNanoseconds() - before) / 1e6;
        state.counters["cpuMsPerSecond"] = cpuMs / idleSeconds;
        state.counters["paintsPerSecond"] = double(events.paints) / idleSeconds;
        state.counters["timerEventsPerSecond"] = double(events.timers) / idleSeconds;
    }
}

// A small board open, nothing happening but its own poll.
void idleSmallBoard(benchmark::State& state)
{
    const Window window(12);
    measureIdle(state, window);
}

// The peer: a bare window, nothing happening.
void idleBareWindow(benchmark::State& state)
{
    const Window window(std::nullopt);
    measureIdle(state, window);
}

// GUI thread CPU of one unchanged reload, from its start to the settled paint.
void unchangedPoll(benchmark::State& state, bool withScreen)
{
    const int tasks = int(state.range(0));
    std::optional<Window> window;
    std::unique_ptr<BoardStore> alone;
    BoardStore* store = nullptr;
    if (withScreen) {
        window.emplace(tasks);
        store = &window->view->store();
    } else {
        alone = std::make_unique<BoardStore>(theAddress.boards.value(tasks), *service().api);
        store = alone.get();
        awaitTask(store->refresh());
    }
    // One reload before the measure, as the first after a load may still
    // find something to settle.
    awaitTask(store->refresh());
    runFor(200);
    double cpuMs = 0;
    for (auto _ : state) {
        const qint64 before = threadNanoseconds();
        awaitTask(store->refresh());
        // What the reload asked to be repainted, and nothing more.
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        cpuMs += double(threadNanoseconds() - before) / 1e6;
    }
    if (store->tasks().size() != tasks)
        qFatal("the board did not load");
    state.counters["guiCpuMs"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void unchangedPollWithScreen(benchmark::State& state)
{
    unchangedPoll(state, true);
}

void unchangedPollWithoutScreen(benchmark::State& state)
{
    unchangedPoll(state, false);
}

} // namespace

BENCHMARK(idleSmallBoard)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(idleBareWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(unchangedPollWithScreen)->Arg(2000)->Arg(10000)->MinTime(minTime(2))->Unit(benchmark::kMillisecond);
BENCHMARK(unchangedPollWithoutScreen)
    ->Arg(2000)
    ->Arg(10000)
    ->MinTime(minTime(2))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const ForkedService forked(seedTheBoards);
    theAddress = addressOf(forked);
    ScreenBenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theService.reset();
    return 0;
}
