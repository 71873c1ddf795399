#!/usr/bin/env bash
# Builds the benchmarks optimised (configured and built when missing or out of
# date), runs each beside its peer, then measures a key to the screen from
# outside the app. Prints every benchmark's table and how long each took.
#     scripts/bench.sh [--smoke] [BUILD_DIR]
# BUILD_DIR defaults to build-bench. A measured run prints figures; nothing
# in it passes or fails on time. With --smoke, every benchmark runs once with
# its waits inside shortened (ZELVANE_BENCH_SMOKE=1) and one round of keys is
# typed on each board: a few minutes that show each still does its work, with
# figures that mean nothing. Either way the run fails when a benchmark exits
# non-zero or reports an error, or when no key reached the screen of a board.
set -euo pipefail
cd "$(dirname "$0")/.."

SMOKE=0
BUILD=build-bench
for arg in "$@"; do
    case "$arg" in
    --smoke) SMOKE=1 ;;
    -*)
        echo "usage: scripts/bench.sh [--smoke] [BUILD_DIR]" >&2
        exit 2
        ;;
    *) BUILD=$arg ;;
    esac
done

JOBS=${JOBS:-$(nproc)}
export JOBS
# Objects are cached between runs where ccache is installed; the precompiled
# headers need ccache to overlook their macros and times.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_WERROR=ON -DZELVANE_TESTS=OFF \
    -DZELVANE_BENCHMARKS=ON "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target zelvane_benchmarks

# A benchmark without a length of its own runs this many seconds; in a smoke
# run it stops after its first iteration.
MIN_TIME=0.5
if [ "$SMOKE" = 1 ]; then
    export ZELVANE_BENCH_SMOKE=1 ROUNDS=1
    MIN_TIME=1e-9
fi

OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
FAILED=()
TIMES=()
ran=0
for bench in "$BUILD"/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    name=$(basename "$bench")
    echo "== $name"
    started=$SECONDS
    # The table as it comes, without Google Benchmark's notices about the
    # machine ("***WARNING*** CPU scaling ..."); kept whole to look for errors.
    set +e
    "$bench" --benchmark_min_time="$MIN_TIME" 2>&1 | tee "$OUT" | { grep -v '^\*\*\*' || true; }
    status=${PIPESTATUS[0]}
    set -e
    TIMES+=("$(printf '%-28s %4d s' "$name" $((SECONDS - started)))")
    ran=$((ran + 1))
    if [ "$status" -ne 0 ]; then
        FAILED+=("$name (exit status $status)")
    elif grep -q 'ERROR OCCURRED' "$OUT"; then
        FAILED+=("$name (a benchmark reported an error)")
    fi
done
if [ "$ran" -eq 0 ]; then
    echo "no benchmark was built in $BUILD/bench" >&2
    exit 1
fi

echo "== key to screen"
started=$SECONDS
set +e
scripts/measure-key-to-screen.sh "$BUILD" 2>&1 | tee "$OUT"
status=${PIPESTATUS[0]}
set -e
TIMES+=("$(printf '%-28s %4d s' "key to screen" $((SECONDS - started)))")
if [ "$status" -ne 0 ]; then
    FAILED+=("key to screen (exit status $status)")
elif grep -q '; 0 keys answered' "$OUT"; then
    FAILED+=("key to screen (no key reached the screen of a board)")
fi

echo "== time taken"
printf '%s\n' "${TIMES[@]}"
if [ "${#FAILED[@]}" -gt 0 ]; then
    echo "== failed" >&2
    printf '%s\n' "${FAILED[@]}" >&2
    exit 1
fi
