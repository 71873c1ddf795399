#!/usr/bin/env bash
# Builds the app's Debian package from the optimised build (the benchmarks'
# folder, whose objects are already there), unpacks it into a temporary root
# as dpkg would install it, and checks what a user's system gets: only the
# app's own files, dependencies read off the libraries it links, a valid
# launcher entry that handles zelvane:// links, valid AppStream data for
# software centres, and an installed program that starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
fail() {
    echo "package-check: $*" >&2
    exit 1
}

LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
BUILD=build-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_WERROR=ON -DZELVANE_TESTS=OFF -DZELVANE_BENCHMARKS=ON \
    "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target zelvane
rm -f "$BUILD"/zelvane_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(echo "$BUILD"/zelvane_*.deb)
[ -f "$DEB" ] || fail "cpack made no package"

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT

# The app's own files and nothing else (no test service, no benchmarks).
files=$(dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {print $NF}' | sort | tr '\n' ' ')
expected="./usr/bin/zelvane ./usr/share/applications/zelvane.desktop ./usr/share/icons/hicolor/scalable/apps/zelvane.svg ./usr/share/metainfo/com.zelvane.Zelvane.metainfo.xml "
[ "$files" = "$expected" ] || fail "the package holds '$files', expected '$expected'"

# Dependencies: Qt, QCoro and QtKeychain found by dpkg-shlibdeps, what the
# program loads at run time added by hand.
depends=$(dpkg-deb -f "$DEB" Depends)
for library in libqt6widgets6 libqt6keychain1 libqcoro6 fonts-materialdesignicons-webfont libqt6svg6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
version=$(dpkg-deb -f "$DEB" Version)

dpkg -x "$DEB" "$ROOT"
desktop-file-validate "$ROOT/usr/share/applications/zelvane.desktop"
# What dpkg's trigger does on installing: the entry becomes a handler of
# zelvane:// links.
update-desktop-database "$ROOT/usr/share/applications"
grep -qx 'x-scheme-handler/zelvane=zelvane.desktop;' "$ROOT/usr/share/applications/mimeinfo.cache" ||
    fail "the installed entry does not handle zelvane:// links"
# The AppStream data where software centres read it, and the launcher entry it
# names beside it.
appstreamcli validate-tree --no-net --explain "$ROOT"
# Software centres show the newest release of the AppStream data as the version.
grep -q "<release version=\"$version\"" "$ROOT/usr/share/metainfo/com.zelvane.Zelvane.metainfo.xml" ||
    fail "the AppStream data has no release $version, the package's version"

# The installed program starts with the system's libraries alone and paints
# its window (offscreen, signed out, in a throwaway home, with nothing of a
# desktop session to reach), then quits.
if ldd "$ROOT/usr/bin/zelvane" | grep -E 'not found|'"$PWD"; then
    fail "the installed program needs libraries that are not the system's"
fi
mkdir -p -m 700 "$ROOT/home"
output=$(cd "$ROOT" && env -u LD_LIBRARY_PATH -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/home/config" XDG_DATA_HOME="$ROOT/home/data" \
    XDG_CACHE_HOME="$ROOT/home/cache" XDG_RUNTIME_DIR="$ROOT/home" \
    QT_QPA_PLATFORM=offscreen ZELVANE_STARTUP_PROBE=1 ZELVANE_BASE_URL=http://127.0.0.1:9 \
    timeout 60 "$ROOT/usr/bin/zelvane" 2>"$ROOT/stderr") || {
    cat "$ROOT/stderr" >&2
    fail "the installed program did not start and quit"
}
[ "$output" = painted ] || fail "the installed program did not paint its window: '$output'"
echo "package-check: $DEB ($version) is valid and starts"
