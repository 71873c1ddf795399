#!/usr/bin/env bash
# Builds and runs the app. Without ZELVANE_BASE_URL it also starts the local
# test service with sample boards and points the app at it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVANE_TESTS=ON -DZELVANE_BENCHMARKS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target zelvane zelvane-testservice

# Register the zelvane:// handler for this user: the browser's sign-in comes
# back through it, so a run without it could never sign in. A failure stops
# here, saying what went wrong.
fail() {
    echo "run.sh: $*" >&2
    exit 1
}
DATA="${XDG_DATA_HOME:-$HOME/.local/share}"
APPS="$DATA/applications"
mkdir -p "$APPS"
sed "s|^Exec=zelvane|Exec=$PWD/build/src/app/zelvane|" data/zelvane.desktop > "$APPS/zelvane.desktop"
ICONS="$DATA/icons/hicolor"
mkdir -p "$ICONS/scalable/apps" && cp data/icons/zelvane.svg "$ICONS/scalable/apps/zelvane.svg"
for size in 16 22 24 32 48; do
    mkdir -p "$ICONS/${size}x${size}/apps" && cp "data/icons/${size}x${size}/zelvane.png" "$ICONS/${size}x${size}/apps/"
done
command -v xdg-mime >/dev/null || fail "xdg-mime is missing (Debian package xdg-utils): cannot register the zelvane:// handler"
update-desktop-database "$APPS" || fail "update-desktop-database failed on $APPS"
xdg-mime default zelvane.desktop x-scheme-handler/zelvane ||
    fail "xdg-mime could not make zelvane.desktop the zelvane:// handler"
[ "$(xdg-mime query default x-scheme-handler/zelvane)" = zelvane.desktop ] ||
    fail "zelvane:// is still handled by '$(xdg-mime query default x-scheme-handler/zelvane)', not zelvane.desktop"

if [ -z "${ZELVANE_BASE_URL:-}" ]; then
    PORT=${ZELVANE_TEST_PORT:-47321}
    build/tests/support/zelvane-testservice --port "$PORT" &
    SERVICE=$!
    trap 'kill $SERVICE 2>/dev/null || true' EXIT
    export ZELVANE_BASE_URL="http://127.0.0.1:$PORT"
fi
build/src/app/zelvane "$@"
