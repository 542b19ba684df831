#!/usr/bin/env bash
# Builds the editor and runs its whole test suite headless: the offscreen
# suite (CTest labels fast and soak; arguments go to that ctest run), then
# what the offscreen platform hides, each on a display server of its own:
# the desktop checks (x11) and the keyboard with a screen reader (atspi) on
# private virtual X servers, and the editor natively on a headless Wayland
# compositor (wayland). All day, `ctest --preset fast` runs the fast set alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
tools/setup.sh test atspi wayland
oxbeam_build default
ctest --preset default -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
ctest --preset desktop --verbose
