#pragma once

// How long each benchmark runs. A measured run takes the lengths the
// benchmarks ask for. A smoke run (ZELVANE_BENCH_SMOKE=1, which
// scripts/bench.sh --smoke sets) runs every benchmark once and shortens the
// waits inside them, so that a quick run shows each still does its work; its
// figures mean nothing.

#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace zelvane::bench {

inline bool smokeRun()
{
    static const bool smoke = qEnvironmentVariableIntValue("ZELVANE_BENCH_SMOKE") == 1;
    return smoke;
}

// For MinTime(): a smoke run stops after the first iteration, which always
// takes longer than a nanosecond (Google Benchmark refuses zero).
inline double minTime(double seconds)
{
    return smokeRun() ? 1e-9 : seconds;
}

// For Iterations().
inline benchmark::IterationCount iterations(benchmark::IterationCount count)
{
    return smokeRun() ? 1 : count;
}

// A duration or count inside a benchmark: `measured` in a measured run,
// `smoke` in a smoke run.
template <typename T> T measuredOrSmoke(T measured, T smoke)
{
    return smokeRun() ? smoke : measured;
}

} // namespace zelvane::bench
