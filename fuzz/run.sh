#!/usr/bin/env bash
# Builds the fuzz target of the number conversions with clang and runs it for
# a bounded time: fuzz/run.sh [seconds, 60 by default] [more libFuzzer flags].
# New inputs it finds collect in build-fuzz/corpus; a failing one is written
# to build-fuzz/ and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
tools/setup.sh clang libclang-rt-14-dev
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz
mkdir -p build-fuzz/corpus
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
exec build-fuzz/fuzz_numbers -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "$@" build-fuzz/corpus fuzz/seeds
