#!/usr/bin/env bash
# Runs the random-interaction soak for a given number of actions and seed:
#   tools/soak.sh [actions, 20000 by default] [seed, a new one by default]
# With SANITIZE=1 it runs the sanitized build (build-asan) instead; BUILD_DIR
# names another build directory. The seed
# is printed, so that a failure can be replayed; OXBEAM_SOAK_TRACE=1 prints
# every action as it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
actions="${1:-20000}"
seed="${2:-}"
preset=default dir="${BUILD_DIR:-build}"
if [ "${SANITIZE:-0}" = 1 ]; then
  preset=sanitized dir="${BUILD_DIR:-build-asan}"
fi
tools/setup.sh build
oxbeam_build "$preset" -B "$dir" -- tst_soak
export QT_QPA_PLATFORM=offscreen
export OXBEAM_SOAK_ACTIONS="$actions"
[ -z "$seed" ] && seed="$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"
export OXBEAM_SOAK_SEED="$seed"
# A long soak outlasts the test library's five minutes per test function.
export QTEST_FUNCTION_TIMEOUT=$((1000 * 3600 * 24))
exec "$dir/tests/tst_soak" randomUser
