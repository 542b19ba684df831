#!/usr/bin/env bash
# The editor as a keyboard-only user with a screen reader meets it: on its
# own virtual display (1920 x 1080, 96 DPI; under openbox, then bare) with
# a private session bus and accessibility bus, driven by keys through XTEST
# and read back through AT-SPI (tests/atspi/). Arguments name the scripts to
# run (keyboard, screenreader); without any, both run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" >/dev/null
cmake --build --preset default --target oxbeam >/dev/null

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free display of its own, and a home and runtime directory of its own.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
export NO_AT_BRIDGE=0 PYTHONDONTWRITEBYTECODE=1

# Under openbox, then bare; each run on a session and accessibility bus of its own.
status=0
scripts=("$@")
[ ${#scripts[@]} -eq 0 ] && scripts=(keyboard screenreader)
for script in "${scripts[@]}"; do
  for manager in openbox none; do
    dbus-run-session -- /usr/bin/python3 "tests/atspi/$script.py" "$PWD/build/oxbeam" "$manager" \
      2> >(grep -v "fd limit" >&2) || status=1
  done
done
exit $status
