#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    # The linker of the sanitized test build.
    lld
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libgl-dev
    # lupdate and its CMake functions, for the translation source file.
    qt6-l10n-tools qt6-tools-dev
    # Qt's own texts in the user's language (and for the test that they load).
    qt6-translations-l10n
    # Video: GStreamer's demuxers and decoders for MP4/MOV (H.264, AAC) and
    # WebM (VP8/VP9, Opus, Vorbis); the app feeds the bytes itself, so no
    # HTTP source is needed.
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
    qcoro-qt6-dev qtkeychain-qt6-dev
    fonts-materialdesignicons-webfont
    gnome-keyring dbus dbus-x11 libsecret-tools
    xvfb xauth xdotool xdg-utils
    # The outside measure of a key to the screen: XTest presses, XDamage events.
    libx11-dev libxtst-dev libxdamage-dev
    # setxkbmap: the real-input tests type on other keyboard layouts.
    x11-xkb-utils
    # The accessibility bus and the walk that asks it what a reader hears.
    at-spi2-core python3-pyatspi
    qt6-wayland weston
    libbenchmark-dev libmd4c-dev clang-14 libclang-rt-14-dev clang-format-14
    libicu-dev zlib1g-dev
    # The desktop's font configuration, read ahead while the first window is built.
    libfontconfig-dev
    # The JSON reader the replies are decoded with.
    libsimdjson-dev
    desktop-file-utils appstream python3
    # The Debian package's dependencies, read off the libraries it links, and
    # the check of the package against Debian's policy.
    dpkg-dev lintian
    libfido2-dev libpsl-dev libssl-dev
)

# One question to dpkg for all of them (one each took seconds on a busy machine).
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" {print $1}' || true)
missing=()
for p in "${PACKAGES[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
