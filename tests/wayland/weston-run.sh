#!/usr/bin/env bash
# Runs a command inside a headless Wayland compositor of its own, as xvfb-run
# does for X: a private runtime folder, a weston on the headless back end
# listening there, the command on Qt's Wayland platform, and the compositor
# ended afterwards. A compositor that does not come up fails the run.
set -uo pipefail

if ! command -v weston >/dev/null; then
    echo "weston-run: weston is missing (scripts/deps.sh installs it)" >&2
    exit 1
fi

RUNTIME=$(mktemp -d)
chmod 700 "$RUNTIME"
SOCKET=wayland-test
WESTON_PID=
cleanup() {
    if [ -n "$WESTON_PID" ]; then
        kill "$WESTON_PID" 2>/dev/null
        wait "$WESTON_PID" 2>/dev/null
    fi
    rm -rf "$RUNTIME"
}
trap cleanup EXIT

XDG_RUNTIME_DIR="$RUNTIME" weston --backend=headless-backend.so --socket="$SOCKET" \
    --idle-time=0 --width=1400 --height=900 --log="$RUNTIME/weston.log" &
WESTON_PID=$!

for _ in $(seq 1 100); do
    [ -S "$RUNTIME/$SOCKET" ] && break
    if ! kill -0 "$WESTON_PID" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [ ! -S "$RUNTIME/$SOCKET" ]; then
    echo "weston-run: the compositor did not start" >&2
    cat "$RUNTIME/weston.log" >&2 2>/dev/null
    exit 1
fi

XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY="$SOCKET" QT_QPA_PLATFORM=wayland "$@"
status=$?
if [ "$status" -ne 0 ] && [ -f "$RUNTIME/weston.log" ]; then
    echo "weston-run: the compositor's log:" >&2
    tail -n 20 "$RUNTIME/weston.log" >&2
fi
exit "$status"
