#!/usr/bin/env bash
# The editor as a keyboard-only user with a screen reader meets it: on its
# own virtual display (1920 x 1080, 96 DPI; under openbox, then bare) with
# a private session bus and accessibility bus, driven by keys through XTEST
# and read back through AT-SPI (tests/atspi/). Every run goes to the end and
# is reported; any failing fails the script. With OXBEAM_BUILT (as CTest
# runs it, label atspi) it runs the editor of that build directory and
# builds nothing. Arguments name the scripts to run (keyboard,
# screenreader, recovery, sessionend); without any, all of them run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
build="${OXBEAM_BUILT:-build}"
if [ -z "${OXBEAM_BUILT:-}" ]; then
  tools/setup.sh atspi
  oxbeam_build default -- oxbeam session-manager >/dev/null
fi
oxbeam_need atspi Xvfb openbox dbus-run-session xdotool python3 /usr/libexec/at-spi-bus-launcher
editor=$(cd "$build" && pwd)/oxbeam
# The session manager whose log-out sessionend.py answers.
export OXBEAM_SESSION_MANAGER
OXBEAM_SESSION_MANAGER=$(cd "$build" && pwd)/tests/atspi/session-manager

work=$(mktemp -d)
cleanup() {
  oxbeam_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# A free display of its own, and a home and runtime directory of its own.
oxbeam_xvfb "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
export NO_AT_BRIDGE=0 PYTHONDONTWRITEBYTECODE=1

# Under openbox, then bare; each run on a session and accessibility bus of its own.
status=0 verdicts=()
scripts=("$@")
[ ${#scripts[@]} -eq 0 ] && scripts=(keyboard screenreader recovery sessionend)
for script in "${scripts[@]}"; do
  for manager in openbox none; do
    if dbus-run-session -- /usr/bin/python3 "tests/atspi/$script.py" "$editor" "$manager" \
      2> >(grep -v "fd limit" >&2); then
      verdicts+=("ok   $script, window manager: $manager")
    else
      verdicts+=("FAIL $script, window manager: $manager")
      status=1
    fi
  done
done
printf '%s\n' "${verdicts[@]}"
exit $status
