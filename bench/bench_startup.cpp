// The first window of the app, signed out (no stored session), beside a bare
// Qt widget window and the same window showing one line of text: each a fresh
// process, timed from its start until it has painted its window once, on the
// offscreen platform. All report the paint the same way
// (ZELVANE_STARTUP_PROBE), so the differences are what drawing text costs and
// what the app does besides before its first window shows.

#include "BenchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void startAndPaint(benchmark::State& state, const QString& program, const QStringList& arguments = {})
{
    // A home of its own: no stored settings, no session, no other instance.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("ZELVANE_BASE_URL"), QStringLiteral("http://127.0.0.1:9"));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        child.start(program, arguments);
        bool painted = false;
        while (!painted && child.waitForReadyRead(30'000))
            painted = child.readAllStandardOutput().contains("painted");
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!painted) {
            state.SkipWithError("the window never painted");
            break;
        }
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        child.waitForFinished(10'000);
        state.ResumeTiming();
    }
}

void appFirstWindow(benchmark::State& state)
{
    startAndPaint(state, QStringLiteral(ZELVANE_APP_PATH));
}

void bareWidgetWindow(benchmark::State& state)
{
    startAndPaint(state, QStringLiteral(STARTUP_PEER_PATH));
}

void bareWindowWithText(benchmark::State& state)
{
    startAndPaint(state, QStringLiteral(STARTUP_PEER_PATH), {QStringLiteral("--text")});
}

} // namespace

using zelvane::bench::minTime;

BENCHMARK(bareWidgetWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(minTime(2));
BENCHMARK(bareWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(minTime(2));
BENCHMARK(appFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(minTime(2));

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
