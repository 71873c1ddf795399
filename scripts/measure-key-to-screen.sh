#!/usr/bin/env bash
# A key to the screen, measured from outside the app: the app's own window on
# the 200, 2,000 and 10,000-task boards of the standalone test service (in
# another process), under an X server of its own; XTest key presses into the
# board's search field and XDamage events on the window, timed from each key.
# Prints, for each board, the first paint's median and 90th percentile and the
# repaints per key. Figures only: nothing here passes or fails on time.
#     scripts/measure-key-to-screen.sh [BUILD_DIR]
# BUILD_DIR (default build-bench) is an optimised build with
# -DZELVANE_BENCHMARKS=ON; its app_on_board, key_to_screen and
# zelvane-testservice are built when missing. XVFB_DISPLAY picks the X
# server's display number (default: a free one). BOARDS lists the task counts.
# ROUNDS is how many times the keys are typed on each board (key_to_screen's
# own count when unset); one round shows the measure still works.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
if [ -z "${KEY_TO_SCREEN_UNDER_X:-}" ]; then
    cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target app_on_board key_to_screen zelvane-testservice >/dev/null
    display=(-a)
    [ -n "${XVFB_DISPLAY:-}" ] && display=(-n "$XVFB_DISPLAY")
    exec env KEY_TO_SCREEN_UNDER_X=1 xvfb-run "${display[@]}" -s "-screen 0 1400x900x24" "$0" "$BUILD"
fi

BOARDS=${BOARDS:-"200 2000 10000"}
args=()
for n in $BOARDS; do args+=(--large-board "$n"); done
LOG=$(mktemp)
APP_LOG=$(mktemp)
"$BUILD"/bench/testsupport/zelvane-testservice --port 0 "${args[@]}" >"$LOG" </dev/null &
SERVICE=$!
APP=
cleanup() {
    [ -n "$APP" ] && kill "$APP" 2>/dev/null || true
    kill "$SERVICE" 2>/dev/null || true
    rm -f "$LOG" "$APP_LOG"
}
trap cleanup EXIT
. scripts/wait-for-line.sh
URL=$(wait_for_line "$LOG" 's/^Zelvane test service on \(http[^ ]*\).*/\1/p' $SERVICE)
[ -n "$URL" ] || { echo "the test service did not start" >&2; exit 1; }
export ZELVANE_BASE_URL="${URL%/}" QT_QPA_PLATFORM=xcb

echo "Key to screen (load: $(cut -d' ' -f1-3 /proc/loadavg))"
for n in $BOARDS; do
    name="Large Board"
    [ "$n" != 2000 ] && name="Large Board $n"
    "$BUILD"/bench/app_on_board --board "$name" >"$APP_LOG" 2>/dev/null &
    APP=$!
    WINDOW=$(wait_for_line "$APP_LOG" 's/^ready \([0-9]*\)$/\1/p' $APP 1200)
    if [ -z "$WINDOW" ]; then
        echo "the app did not open $name" >&2
        exit 1
    fi
    "$BUILD"/bench/key_to_screen --window "$WINDOW" --label "$n tasks" ${ROUNDS:+--rounds "$ROUNDS"}
    kill "$APP" 2>/dev/null || true
    wait "$APP" 2>/dev/null || true
    APP=
done
