#!/usr/bin/env bash
# Builds the editor and runs its whole test suite headless: the offscreen
# suite, then the desktop checks on a private virtual X server and on a
# headless Wayland compositor.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" >/dev/null
cmake --build --preset default
ctest --preset default -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
# Then what the offscreen platform hides, on a real X server of its own:
# the desktop checks, and the keyboard with a screen reader; then natively
# on Wayland, on a compositor of its own.
tools/test-x11.sh
tools/test-atspi.sh
tools/test-wayland.sh
