// The GUI thread's longest pause while a board store reloads the 2,000-task
// board ten times, a few seconds apart as polls and writes space them, alone
// and with the board screen open on it, beside the same ticking with no
// reloads (PauseWatch). The
// service runs in a process of its own. Counters: the longest pause and the
// pauses over 16 ms; the waits for the allocator's lock while no reload runs
// (memory going back must not hold up the GUI thread); resident memory after
// the reloads and at its peak.

#include "AwaitTask.h"
#include "BenchRun.h"
#include "FakeService.h"
#include "ForkedService.h"
#include "PauseWatch.h"
#include "SignedInApp.h"
#include "StandInMakers.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/platform/AllocatorSetup.h"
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
#include <future>

using namespace zelvane;
using namespace zelvane::bench;

namespace {

// The screens measured here open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

const int reloads = measuredOrSmoke(10, 2);
const int pauseBetweenReloadsMs = measuredOrSmoke(2500, 500);
constexpr int settleMs = 300;

// Where the service with the large board runs (ForkedService).
struct ServiceAddress {
    QUrl url;
    QString token;
    QString boardId;
};

ServiceAddress addressOf(const ForkedService& forked)
{
    const QList<QByteArray> words = forked.words().split(' ');
    if (words.size() != 2)
        qFatal("the test service did not start");
    return {forked.url(), QString::fromUtf8(words[0]), QString::fromUtf8(words[1])};
}

QByteArray seedTheLargeBoard(TestServer& server)
{
    auto* fake = new FakeService; // as long as the service's process
    fake->install(server);
    const auto user = fake->addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
    const QString board = fake->seedLargeBoard(user.userId, 2000, 8);
    return user.token.toUtf8() + ' ' + board.toUtf8();
}

ServiceAddress theServiceAddress;

// An app state signed in to the service.
struct Service : SignedInApp {
    Service() : SignedInApp(theServiceAddress.url, theServiceAddress.token) {}
    Board board() const { return SignedInApp::board(theServiceAddress.boardId); }
};

std::unique_ptr<Service> theService;

Service& service()
{
    if (!theService)
        theService = std::make_unique<Service>();
    return *theService;
}

// Range 0: the board store alone; 1: the board screen open on it, painting.
void tenReloadsOfTheLargeBoard(benchmark::State& state)
{
    Service& s = service();
    QWidget window;
    std::unique_ptr<BoardStore> alone;
    BoardStore* store = nullptr;
    if (state.range(0) == 1) {
        window.resize(1400, 900);
        auto* box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        auto* view = new BoardView(*s.app, theMakers, s.board(), &window);
        box->addWidget(view);
        window.show();
        store = &view->store();
    } else {
        alone = std::make_unique<BoardStore>(theServiceAddress.boardId, *s.api);
        store = alone.get();
        awaitTask(store->refresh());
    }
    while (!store->lastSyncedAt())
        runFor(20);
    runFor(pauseBetweenReloadsMs);
    double longest = 0;
    for (auto _ : state) {
        PauseWatch watch;
        for (int i = 0; i < reloads; ++i) {
            awaitTask(store->refresh());
            // The screen takes the new records in and lets the old go first.
            runFor(settleMs);
            watch.setBetweenReloads(true);
            runFor(pauseBetweenReloadsMs - settleMs);
            watch.setBetweenReloads(false);
        }
        longest = watch.longestMs();
        state.counters["pausesOver16ms"] = watch.pausesOver16ms();
        state.counters["lockWaitsBetween"] = watch.lockWaitsBetweenReloads();
        state.counters["longestLockWaitBetweenMs"] = watch.longestLockWaitBetweenReloadsMs();
    }
    if (store->tasks().size() != 2000)
        qFatal("the board did not load");
    state.counters["longestPauseMs"] = longest;
    state.counters["residentMB"] = statusMB("VmRSS");
    state.counters["peakResidentMB"] = statusMB("VmHWM");
}

// The peer: the same ticking for as long, with nothing else to do.
void ticksAlone(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        PauseWatch watch;
        watch.setBetweenReloads(true);
        runFor(reloads * pauseBetweenReloadsMs);
        longest = watch.longestMs();
        state.counters["pausesOver16ms"] = watch.pausesOver16ms();
        state.counters["lockWaitsBetween"] = watch.lockWaitsBetweenReloads();
        state.counters["longestLockWaitBetweenMs"] = watch.longestLockWaitBetweenReloadsMs();
    }
    state.counters["longestPauseMs"] = longest;
}

} // namespace

BENCHMARK(tenReloadsOfTheLargeBoard)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(ticksAlone)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    const ForkedService forked(seedTheLargeBoard);
    theServiceAddress = addressOf(forked);
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notices would break up the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theService.reset();
    return 0;
}
