#!/usr/bin/env bash
# Builds the editor and runs its whole test suite headless: the offscreen
# suite (CTest labels fast and soak; arguments go to that ctest run), then
# what the offscreen platform hides, each on a display server of its own:
# the X checks (x11) and the keyboard with a screen reader (atspi) on
# private virtual X servers, and the editor natively on a headless Wayland
# compositor (wayland). Each stage says when it starts and how long it
# took; every test stage runs, and the last line names those that failed.
# All day, `ctest --preset fast` runs the fast set alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
started=$SECONDS
oxbeam_stage "installing what the build and the tests need" tools/setup.sh test atspi wayland
oxbeam_stage "building (build/)" oxbeam_build default

failed=()
oxbeam_stage "the offscreen suite (ctest --preset default)" \
  ctest --preset default -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@" || failed+=("the offscreen suite")
# A failing entry's output comes once, from the preset's output on failure.
for entry in "x11:the X checks" "atspi:the screen reader" "wayland:Wayland"; do
  oxbeam_stage "${entry#*:} (ctest --preset desktop -R ^${entry%%:*}\$)" \
    ctest --preset desktop -R "^${entry%%:*}\$" || failed+=("${entry#*:} (${entry%%:*})")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "tools/test.sh: FAILED after $((SECONDS - started)) s: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')" >&2
  exit 1
fi
echo "tools/test.sh: all passed in $((SECONDS - started)) s" >&2
