#!/usr/bin/env bash
# Runs the desktop checks on a real X server of their own: a virtual screen
# of 1920 x 1080 at 96 DPI, once bare and once under a window manager, with
# input through XTEST. Extra arguments go to the test program (a test name,
# -v2, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" >/dev/null
cmake --build --preset default --target tst_desktop

scratch=$(mktemp -d)
server=""
manager=""
stop() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop EXIT

# A free display: the server writes the number it took.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/server.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$scratch/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "the X server did not start" >&2; exit 1; }

# Private home, settings and runtime places; no session bus to reach.
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export DISPLAY=":$(cat "$scratch/display")"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME

status=0
echo "== bare X server on $DISPLAY"
OXBEAM_DESKTOP=bare build/tests/x11/tst_desktop "$@" || status=1

openbox --sm-disable 2>"$scratch/manager.log" &
manager=$!
echo "== under openbox on $DISPLAY"
OXBEAM_DESKTOP=openbox build/tests/x11/tst_desktop "$@" || status=1
exit $status
