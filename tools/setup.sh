#!/usr/bin/env bash
# Installs what a purpose needs, skipping what is present:
#   tools/setup.sh [purpose...] [package...]
# Purposes: build (the editor, its tests and benchmarks compile), run (the
# editor starts, also on the virtual display that tools/run.sh names), test
# (the offscreen suite and the X checks), atspi (the screen-reader test),
# wayland (the Wayland run), layers (tools/check-layers.sh), package (the
# Debian package and its checks), package-test (installing it in a fresh
# Debian root), fresh (the README's commands in a fresh Debian root), bench.
# Other words are packages. With no purpose at all it installs what every
# purpose needs. The package manager's lines go to a log of their own; the
# terminal gets one line, and the log's end when an install fails.
set -euo pipefail

# The desktop checks, the Wayland run's virtual seat and the benchmarks
# build with everything else, so a build needs the X input, pointer and
# damage extensions' libraries, the Wayland client and keymap libraries, the
# session management library that the screen-reader run's session manager
# speaks, valgrind's header that lets the benchmarks count one step alone, and
# libpng's, whose errors a clipboard's picture is read with in silence. The
# test of Qt's own readers of the editor's files builds with QUiLoader
# (qt6-tools-dev), whose CMake files look for Qt's OpenGL module's
# (libqt6opengl6-dev, which Debian 12's qt6-tools-dev does not pull in).
build=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libpng-dev qt6-tools-dev libqt6opengl6-dev
  libx11-dev libxtst-dev libxfixes-dev libxdamage-dev libwayland-dev libxkbcommon-dev libsm-dev pkg-config valgrind)
# xvfb-run, which tools/run.sh names without a display, needs xauth.
run=("${build[@]}" fonts-dejavu-core xvfb xauth)
# The X checks also start the editor in Qt's GTK platform theme, light and dark.
test=("${run[@]}" openbox qt6-gtk-platformtheme)
# The screen-reader test types through xdotool.
atspi=("${test[@]}" dbus at-spi2-core python3-pyatspi python3-dbus xdotool)
# The Wayland run: a headless compositor, screenshots, Qt's Wayland plugin,
# the keymaps, and the cursor theme whose shapes the run reads back.
wayland=("${atspi[@]}" sway grim qt6-wayland xkb-data adwaita-icon-theme)
layers=(python3 cmake)
package=("${build[@]}" dpkg-dev file lintian desktop-file-utils appstream)
package_test=("${package[@]}" xvfb xauth mmdebstrap mount procps x11-utils xdotool)
fresh=(mmdebstrap mount git ca-certificates)
bench=("${test[@]}" xdotool valgrind x11-utils bsdextrautils)

packages=()
purposes=0
for word in "$@"; do
  case "$word" in
    build) packages+=("${build[@]}") ;;
    run) packages+=("${run[@]}") ;;
    test) packages+=("${test[@]}") ;;
    atspi) packages+=("${atspi[@]}") ;;
    wayland) packages+=("${wayland[@]}") ;;
    package) packages+=("${package[@]}") ;;
    layers) packages+=("${layers[@]}") ;;
    package-test) packages+=("${package_test[@]}") ;;
    fresh) packages+=("${fresh[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    *) packages+=("$word"); continue ;;
  esac
  purposes=$((purposes + 1))
done
[ "$purposes" -eq 0 ] && packages+=("${wayland[@]}" "${layers[@]}" "${package_test[@]}" "${fresh[@]}" "${bench[@]}")

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
log=$(mktemp "${TMPDIR:-/tmp}/oxbeam-install.XXXXXX.log")
started=$SECONDS
printf 'Installing %s ... ' "${missing[*]}" >&2
if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1 </dev/null; then
  echo "failed after $((SECONDS - started)) s; the end of its log, $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
echo "done in $((SECONDS - started)) s (the log: $log)" >&2
