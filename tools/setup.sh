#!/usr/bin/env bash
# Installs what building and testing the editor needs, skipping what is present.
set -euo pipefail

# The desktop checks (tools/test-x11.sh) also need the X input and pointer
# extensions' libraries and a window manager to run under; the screen-reader
# test (tools/test-atspi.sh) the buses and the AT-SPI reader as well; the
# benchmarks that read the screen back, built with everything else, the
# damage extension's library. The Wayland run (tools/test-wayland.sh): a
# headless compositor, screenshots, Qt's Wayland plugin, the client and
# keymap libraries of the virtual seat, and the cursor theme whose shapes
# the run reads back.
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core xvfb xauth
  libx11-dev libxtst-dev libxfixes-dev libxdamage-dev openbox dbus at-spi2-core python3-pyatspi python3-dbus
  sway grim qt6-wayland libwayland-dev libxkbcommon-dev xkb-data pkg-config adwaita-icon-theme "$@")
missing=()
# The Debian package (tools/package.sh), its checks and its install test.
packages+=(dpkg-dev file lintian desktop-file-utils appstream mmdebstrap x11-utils xdotool)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
