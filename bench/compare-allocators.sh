#!/usr/bin/env bash
# The app on the service's 2,000-task board through a minute of use (search
# typing, zoom, eight reloads, a preview, a full task view), once with each
# allocator in question, one after the other in one run: glibc as the app set
# it up before (two arenas, glibc's own thresholds), the same tuned from
# outside (fixed trim and mmap thresholds), the app's own set-up (those
# thresholds, and the heap's free pages given back once a reload has let go of
# a board), the app's own set-up with glibc's 2 MB pages for the heap
# (glibc.malloc.hugetlb=1, which glibc reads only as a process starts),
# mimalloc 2.0 and jemalloc 5.3 (Debian's libmimalloc2.0 and libjemalloc2,
# preloaded). Prints, per allocator, the
# sign-in and opening, the medians of a keystroke's and a zoom step's CPU and
# of a reload, and the resident memory opened and after use, the anonymous
# part after use and the ratio of the two resident figures. Not run in CI.
#     bench/compare-allocators.sh [rounds, default 2]     (TASKS=10000 for the large board)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-2}
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
LIB=/usr/lib/x86_64-linux-gnu
declare -A APP=([glibc]="" [glibc-tuned]="GLIBC_TUNABLES=glibc.malloc.trim_threshold=1048576:glibc.malloc.mmap_threshold=262144"
    [zelvane]="" [zelvane-thp]="GLIBC_TUNABLES=glibc.malloc.hugetlb=1"
    [mimalloc]="LD_PRELOAD=$LIB/libmimalloc.so.2" [jemalloc]="LD_PRELOAD=$LIB/libjemalloc.so.2")
declare -A ARGS=([glibc]="--plain-glibc" [glibc-tuned]="--plain-glibc" [zelvane]="" [zelvane-thp]=""
    [mimalloc]="--plain-glibc" [jemalloc]="--plain-glibc")
printf '%-12s %7s %8s %7s %9s %8s %8s %8s %6s  %s\n' allocator open_ms key_cpu zoom reload_ms open_MB used_MB anon_MB ratio load
for _ in $(seq "$ROUNDS"); do
    for name in glibc glibc-tuned zelvane zelvane-thp mimalloc jemalloc; do
        # shellcheck disable=SC2086
        APP_ENV="${APP[$name]}" JOBS=${JOBS:-3} scripts/measure-app-alone.sh --seconds 0 --use ${ARGS[$name]:-} \
            >"$OUT" 2>/dev/null
        open=$(sed -n 's/^Signed in and opened in \([0-9]*\) ms/\1/p' "$OUT")
        read -r key zoom reload < <(sed -n 's/^Use: keystroke CPU \([0-9.]*\) ms.*zoom step CPU \([0-9.]*\) ms, reload \([0-9]*\) ms.*/\1 \2 \3/p' "$OUT")
        mapfile -t resident < <(sed -n 's/^Resident memory: \([0-9.]*\) MB (anonymous \([0-9.]*\) MB.*/\1 \2/p' "$OUT")
        ratio=$(sed -n 's/^After use: resident \([0-9.]*\)x.*/\1/p' "$OUT")
        printf '%-12s %7s %8s %7s %9s %8s %8s %8s %6s  %s\n' "$name" "$open" "$key" "$zoom" "$reload" \
            "${resident[0]%% *}" "${resident[1]%% *}" "${resident[1]##* }" "$ratio" "$(cut -d' ' -f1-3 /proc/loadavg)"
    done
done
