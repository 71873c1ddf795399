// What a service's largest replies cost the client. The GUI thread's longest
// pause while it reads a 100 MB reply; and for a reply that never ends, the
// longest pause until it is refused, how long that took, and the resident
// memory before it, at its largest and a second after (the memory must go
// back). Beside the same ticking with nothing to do. The service runs in a
// process of its own, forked at the start: its work and memory are not the
// app's.

#include "AwaitTask.h"
#include "BenchRun.h"
#include "ForkedService.h"
#include "PauseWatch.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/platform/AllocatorSetup.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zelvane;
using namespace zelvane::bench;

namespace {

constexpr qsizetype largeReplyBytes = 100'000'000;

struct Large {
    QString id;
    static Large fromJson(const JsonField& f)
    {
        JsonObjectReader o(f);
        return {o.required<QString>(u"id")};
    }
};

QByteArray routeTheReplies(TestServer& server)
{
    const QByteArray head = R"({"id":"large","padding":")";
    const QByteArray tail = R"("})";
    const QByteArray large = head + QByteArray(largeReplyBytes - head.size() - tail.size(), 'x') + tail;
    server.route("GET", QStringLiteral("/bench/large"), ScriptedReply::json(large));
    ScriptedReply endless;
    endless.mode = ScriptedReply::Mode::Endless;
    server.route("GET", QStringLiteral("/bench/endless"), endless);
    return "ready";
}

QUrl theServiceAddress;

std::unique_ptr<APIClient> makeClient()
{
    qputenv("ZELVANE_BASE_URL", theServiceAddress.toString().toUtf8());
    return std::make_unique<APIClient>();
}

void aHundredMegabyteReply(benchmark::State& state)
{
    auto api = makeClient();
    double longest = 0;
    for (auto _ : state) {
        PauseWatch watch;
        const Large large = awaitTask(api->get<Large>(QStringLiteral("/bench/large")));
        if (large.id != QLatin1String("large"))
            qFatal("the large reply did not decode");
        longest = std::max(longest, watch.longestMs());
    }
    state.counters["longestPauseMs"] = longest;
    state.counters["residentMB"] = statusMB("VmRSS");
}

void anEndlessReply(benchmark::State& state)
{
    auto api = makeClient();
    // Bounds a client that has no limit of its own.
    api->setReplyDeadline(10'000);
    double longest = 0;
    double before = 0;
    double largest = 0;
    double after = 0;
    qint64 refusedAfterMs = 0;
    for (auto _ : state) {
        runFor(200);
        before = statusMB("VmRSS");
        largest = before;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout,
                         [&largest] { largest = std::max(largest, statusMB("VmRSS")); });
        sample.start(20);
        PauseWatch watch;
        QElapsedTimer clock;
        clock.start();
        try {
            awaitTask(api->get<Large>(QStringLiteral("/bench/endless")));
            qFatal("the endless reply ended");
        } catch (const APIError& error) {
            refusedAfterMs = clock.elapsed();
            std::fprintf(stderr, "endless reply: %s\n", qPrintable(error.description()));
        }
        longest = watch.longestMs();
        runFor(measuredOrSmoke(1000, 100));
        after = statusMB("VmRSS");
    }
    state.counters["longestPauseMs"] = longest;
    state.counters["refusedAfterMs"] = double(refusedAfterMs);
    state.counters["residentBeforeMB"] = before;
    state.counters["residentLargestMB"] = largest;
    state.counters["residentAfterMB"] = after;
}

// The peer: the same ticking for two seconds, with nothing else to do.
void ticksAlone(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        PauseWatch watch;
        runFor(measuredOrSmoke(2000, 200));
        longest = watch.longestMs();
    }
    state.counters["longestPauseMs"] = longest;
}

} // namespace

BENCHMARK(aHundredMegabyteReply)->Iterations(iterations(3))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(anEndlessReply)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ticksAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    const ForkedService forked(routeTheReplies);
    theServiceAddress = forked.url();
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
