#!/usr/bin/env bash
# Builds and runs every test (sanitized), then the fuzz targets for a short
# while, then each benchmark once, then checks the package.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
# Where the time goes: each step's seconds, printed again at the end.
STARTED=$SECONDS
STEP_STARTED=$SECONDS
TIMES=()
step_done() {
    TIMES+=("$(printf '%-28s %4d s' "$1" $((SECONDS - STEP_STARTED)))")
    STEP_STARTED=$SECONDS
}
scripts/deps.sh
step_done "packages"

JOBS=$(nproc)
# Objects are cached between runs (ccache is among the packages above); the
# precompiled headers need ccache to overlook their macros and times.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths below the checkout are cached relative to the build folder, so that
# another clone or build folder finds the same objects.
export CCACHE_BASEDIR="$ROOT"

# 1. Tests, built with AddressSanitizer and UndefinedBehaviorSanitizer, with
# warnings as errors. Line tables (-g1) are all a sanitizer's report needs,
# and a third less to compile than full debug information; lld links in a
# third of the time. Each test folder's suites compile as one unity batch: a
# third less to compile than batches of six, at a longer wait after a change
# to one suite, which a developer's own build (batches of six) does not have.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
    -DZELVANE_SANITIZE=ON -DZELVANE_WERROR=ON -DZELVANE_TESTS=ON -DZELVANE_BENCHMARKS=OFF -DBUILD_SHARED_LIBS=ON \
    -DZELVANE_TEST_UNITY_BATCH=0 "${LAUNCHER[@]}"
cmake --build build-test -j "$JOBS"
step_done "sanitized build"

# Every text the program shows is extracted into the translation source file.
rm -f build-test/translations/zelvane.ts
cmake --build build-test --target zelvane_lupdate >/dev/null
grep -q '<message>' build-test/translations/zelvane.ts

# The written rules of docs/architecture.md that no compiler sees.
python3 scripts/check-rules.py src

# Every C++ file is formatted by the repository's .clang-format.
scripts/check-format.sh
step_done "checks"

# A test that fails fails the run: none is run a second time.
# The keyring tests talk to a real Secret Service: a private D-Bus session with
# gnome-keyring unlocked by a throwaway password, under a temporary HOME.
# Two suites per core: a suite waits part of its time on the processes it
# talks to (the test service, an X server, a screen reader's bus).
TMP_HOME=$(mktemp -d)
trap 'rm -rf "$TMP_HOME"' EXIT
mkdir -p "$TMP_HOME/run" && chmod 700 "$TMP_HOME/run"
HOME="$TMP_HOME" XDG_RUNTIME_DIR="$TMP_HOME/run" XDG_DATA_HOME="$TMP_HOME/data" \
XDG_CONFIG_HOME="$TMP_HOME/config" XDG_CACHE_HOME="$TMP_HOME/cache" \
dbus-run-session -- bash -c '
    eval "$(printf "throwaway\n" | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
    export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
    cd build-test && ctest --output-on-failure -j '"$((JOBS * 2))"'
' 2>&1 | tee build-test/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
step_done "tests"

# 2. Fuzz targets (libFuzzer, clang), each for a short while, side by side.
if [ -f fuzz/CMakeLists.txt ]; then
    CC=clang-14 CXX=clang++-14 cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${LAUNCHER[@]}" >/dev/null
    cmake --build build-fuzz -j "$JOBS"
    names=()
    pids=()
    for target in build-fuzz/fuzz_*; do
        [ -f "$target" ] && [ -x "$target" ] || continue
        name=$(basename "$target")
        mkdir -p "build-fuzz/corpus-$name"
        # Seed inputs (fuzz/seeds/<target>) and a dictionary (fuzz/<target>.dict), where there are some.
        extra=()
        [ -d "fuzz/seeds/$name" ] && extra+=("fuzz/seeds/$name")
        [ -f "fuzz/$name.dict" ] && extra+=("-dict=fuzz/$name.dict")
        ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=0 "build-fuzz/corpus-$name" "${extra[@]}" >"build-fuzz/$name.log" 2>&1 &
        names+=("$name")
        pids+=($!)
    done
    found=0
    for i in "${!pids[@]}"; do
        lines=3
        wait "${pids[$i]}" || { found=1; lines=80; }
        echo "== ${names[$i]}"
        tail -n "$lines" "build-fuzz/${names[$i]}.log"
    done
    [ "$found" -eq 0 ] || { echo "a fuzz target found a fault (its log is above)" >&2; exit 1; }
    step_done "fuzz build and runs"
fi

# 3. Benchmarks, optimised, each beside its peer, and the app the package
# is made of.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_WERROR=ON -DZELVANE_TESTS=OFF -DZELVANE_BENCHMARKS=ON \
    "${LAUNCHER[@]}" >/dev/null
cmake --build build-bench -j "$JOBS" --target zelvane_benchmarks
step_done "benchmark build"
# Nothing here reads the figures: each benchmark runs once, to show it still
# works (scripts/bench.sh without --smoke measures).
scripts/bench.sh --smoke build-bench
step_done "benchmarks"

# 4. The Debian package, built from the optimised build above, unpacked and run.
scripts/package-check.sh
step_done "package"

printf 'Time: %s\n' "${TIMES[@]}"
echo "Time: all $((SECONDS - STARTED)) s"

# The tests' outcome once more, as the last line.
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' build-test/ctest.log | tail -n 1)
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
echo "Tests: $((total - failed)) passed, $failed failed"
