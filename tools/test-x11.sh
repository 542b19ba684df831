#!/usr/bin/env bash
# Runs the desktop checks on a real X server of their own: a virtual screen
# of 1920 x 1080 at 96 DPI, once bare and once under a window manager, with
# input through XTEST. Extra arguments go to the test program (a test name,
# -v2, ...). With OXBEAM_BUILT (as CTest runs it, label x11) it runs the
# programs of that build directory and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
build="${OXBEAM_BUILT:-build}"
if [ -z "${OXBEAM_BUILT:-}" ]; then
  tools/setup.sh test
  oxbeam_build default -- tst_desktop
fi
oxbeam_need test Xvfb openbox

scratch=$(mktemp -d)
manager=""
stop() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  oxbeam_stop_xvfb
  rm -rf "$scratch"
}
trap stop EXIT
oxbeam_xvfb "$scratch" 1920x1080x24 -noreset

# Private home, settings and runtime places; no session bus to reach.
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME

status=0
echo "== bare X server on $DISPLAY"
OXBEAM_DESKTOP=bare "$build/tests/x11/tst_desktop" "$@" || status=1

openbox --sm-disable 2>"$scratch/manager.log" &
manager=$!
echo "== under openbox on $DISPLAY"
OXBEAM_DESKTOP=openbox "$build/tests/x11/tst_desktop" "$@" || status=1
exit $status
