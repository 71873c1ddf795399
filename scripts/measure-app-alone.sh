#!/usr/bin/env bash
# Measures the app alone against the standalone test service in another
# process, with the service's 2,000-task board open: resident memory, the
# app's private part of it (Private_Clean + Private_Dirty: what is not library
# pages shared with other processes), its peak (VmHWM) and where it goes, then
# the app left alone for a while (60 s by default) with its loops running and
# as long again with them stopped: CPU time, wake-ups, requests and the timers
# that fired; the memory again after those reloads. Takes about two minutes;
# not run in CI. JOBS limits the build's parallel jobs.
#     scripts/measure-app-alone.sh [--seconds 60] [--board "Large Board"]
# APP_ENV sets variables for the app alone (e.g. an allocator to preload).
# With HEAPTRACK=1 the app runs under heaptrack (apt-get install heaptrack)
# and the heap's largest allocators are printed after.
set -euo pipefail
cd "$(dirname "$0")/.."
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_TESTS=OFF -DZELVANE_BENCHMARKS=ON \
    "${LAUNCHER[@]}" >/dev/null
cmake --build build-bench -j "${JOBS:-$(nproc)}" --target measure_app_alone zelvane-testservice >/dev/null

# The service takes a free port and names it on its first line.
LOG=$(mktemp)
build-bench/bench/testsupport/zelvane-testservice --port "${ZELVANE_TEST_PORT:-0}" --large-board "${TASKS:-2000}" >"$LOG" &
SERVICE=$!
trap 'kill $SERVICE 2>/dev/null || true; rm -f "$LOG"' EXIT
. scripts/wait-for-line.sh
URL=$(wait_for_line "$LOG" 's/^Zelvane test service on \(http[^ ]*\).*/\1/p' $SERVICE)
[ -n "$URL" ] || { echo "the test service did not start" >&2; exit 1; }
export ZELVANE_BASE_URL="${URL%/}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ "${HEAPTRACK:-0}" = 1 ]; then
    OUT=$(mktemp -d)
    heaptrack -o "$OUT/app" build-bench/bench/measure_app_alone "$@"
    heaptrack_print -f "$OUT"/app.* --print-peaks 1 --peak-limit 10 --print-allocators 0 \
        --print-temporary 0 --print-leaks 0 --print-histogram 0 --print-flamegraph 0 \
        | sed -n '/PEAK MEMORY CONSUMERS/,$p' | grep -v '^ *at \|^ *in /' | head -120
    rm -rf "$OUT"
else
    # shellcheck disable=SC2086
    env ${APP_ENV:-} build-bench/bench/measure_app_alone "$@"
fi
