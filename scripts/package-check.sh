#!/usr/bin/env bash
# Builds the app's Debian package from the optimised build (the benchmarks'
# folder, whose objects are already there), unpacks it into a temporary root
# as dpkg would install it, and checks what a user's system gets: only the
# app's own files, dependencies read off the libraries it links, a valid
# launcher entry that handles zelvane:// links, valid AppStream data for
# software centres, a program built with the distribution's hardening, a
# package lintian finds nothing to say about, and an installed program that
# starts.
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
icons=""
for size in 16 22 24 32 48; do icons+="./usr/share/icons/hicolor/${size}x${size}/apps/zelvane.png "; done
module="./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zelvane/libzelvane_video.so"
expected="./usr/bin/zelvane $module ./usr/share/applications/zelvane.desktop ./usr/share/doc/zelvane/changelog.gz ./usr/share/doc/zelvane/copyright ${icons}./usr/share/icons/hicolor/scalable/apps/zelvane.svg ./usr/share/lintian/overrides/zelvane ./usr/share/man/man1/zelvane.1.gz ./usr/share/metainfo/com.zelvane.Zelvane.metainfo.xml "
[ "$files" = "$expected" ] || fail "the package holds '$files', expected '$expected'"

# Dependencies: Qt, QCoro and QtKeychain found by dpkg-shlibdeps, what the
# program loads at run time added by hand.
depends=$(dpkg-deb -f "$DEB" Depends)
for library in libqt6widgets6 libqt6keychain1 libqcoro6 fonts-materialdesignicons-webfont libqt6svg6 libqt6multimedia6 libfido2-1 libpsl5; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
version=$(dpkg-deb -f "$DEB" Version)

# Debian's policy: copyright, changelog, manual page, file modes, the
# description, the hardening the binary was built with, unneeded sections.
# Pedantic and informational tags count too.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --tag-display-limit 0 "$DEB" ||
    fail "lintian finds fault with the package (above)"

dpkg -x "$DEB" "$ROOT"
desktop-file-validate "$ROOT/usr/share/applications/zelvane.desktop"
# GLib-based launchers hand a launch its activation token (which lets the
# running window come forward on Wayland) only when the entry asks for it.
grep -qx 'StartupNotify=true' "$ROOT/usr/share/applications/zelvane.desktop" ||
    fail "the launcher entry does not ask for startup notification"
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

# The changelog's newest entry is the package's version.
changelog_version=$(zcat "$ROOT/usr/share/doc/zelvane/changelog.gz" | sed -n '1s/^zelvane (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's newest entry is '$changelog_version', the package is $version"

# Hardened as the distribution builds its packages: the stack protector in
# use, relocations read-only (RELRO) and bound at start (BIND_NOW), and no
# compiler version notes left.
program="$ROOT/usr/bin/zelvane"
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
symbols=$(readelf --dyn-syms -W "$program")
sections=$(readelf -SW "$program")
grep -q GNU_RELRO <<<"$segments" || fail "the program has no RELRO segment"
grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "the program is not bound at start (BIND_NOW)"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
if grep -q ' \.comment ' <<<"$sections"; then
    fail "the program keeps its .comment section"
fi

# Qt Multimedia (with the sound server and codecs) and libfido2 (with
# libcrypto) are loaded when a video plays or a passkey is registered, not
# before the first window: the program does not link them, the video module
# does and finds all it needs on the system.
if readelf -dW "$program" | grep -E 'NEEDED.*(Multimedia|fido2)'; then
    fail "the program links what it should load on first use (above)"
fi
if ldd "$ROOT/${module#./}" | grep -E 'not found|'"$PWD"; then
    fail "the installed video module needs libraries that are not the system's"
fi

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
