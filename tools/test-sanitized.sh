#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs it headless with leak checking on. Any report fails
# the run, also one from a test that passed; the reports are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
tools/setup.sh test
# The preset optimises lightly and with line tables only, which keeps the
# build short and the reports' stacks readable; only the test programs are
# built.
oxbeam_build sanitized -- oxbeam_tests

reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
# The sanitizers slow every action down some fivefold: the soak runs half
# its actions here, with room to spare on a slow machine.
export OXBEAM_SOAK_ACTIONS="${OXBEAM_SOAK_ACTIONS:-10000}"
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"

status=0
ctest --preset sanitized -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@" || status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  cat "$reports"/* >&2
  status=1
fi
exit "$status"
