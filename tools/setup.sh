#!/usr/bin/env bash
# Installs what a purpose needs, skipping what is present:
#   tools/setup.sh [purpose...] [package...]
# Purposes: build (the editor, its tests and benchmarks compile), run (the
# editor starts), test (the offscreen suite and the desktop checks), atspi
# (the screen-reader test), package (the Debian package and its checks),
# package-test (installing it in a fresh Debian root), bench. Other words are
# packages. With no purpose at all it installs what every purpose needs.
set -euo pipefail

# The desktop checks, the Wayland run's virtual seat and the benchmarks
# build with everything else, so a build needs the X input, pointer and
# damage extensions' libraries and the Wayland client and keymap libraries.
build=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
  libx11-dev libxtst-dev libxfixes-dev libxdamage-dev libwayland-dev libxkbcommon-dev pkg-config)
run=("${build[@]}" fonts-dejavu-core)
test=("${run[@]}" xvfb xauth openbox qt6-gtk-platformtheme)
atspi=("${test[@]}" dbus at-spi2-core python3-pyatspi python3-dbus)
# The Wayland run: a headless compositor, screenshots, Qt's Wayland plugin,
# the keymaps, and the cursor theme whose shapes the run reads back.
wayland=("${atspi[@]}" sway grim qt6-wayland xkb-data adwaita-icon-theme)
package=("${build[@]}" dpkg-dev file lintian desktop-file-utils appstream)
package_test=("${package[@]}" xvfb xauth mmdebstrap x11-utils xdotool)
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
    package-test) packages+=("${package_test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    *) packages+=("$word"); continue ;;
  esac
  purposes=$((purposes + 1))
done
[ "$purposes" -eq 0 ] && packages+=("${wayland[@]}" "${package_test[@]}" "${bench[@]}")

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
