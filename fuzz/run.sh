#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, one
# after the other: fuzz/run.sh [seconds each, 60 by default] [more libFuzzer
# flags]. OXBEAM_FUZZ_TARGETS names the ones to run ("numbers uiform png"
# by default): the number conversions (seeds in fuzz/seeds), the .ui reader
# (seeds in fuzz/seeds-uiform, from real files, with fuzz/uiform.dict) and
# the quiet PNG reader of pictures (seeds in fuzz/seeds-png: grey, colour,
# palette and 16-bit pictures).
# New inputs each finds collect in build-fuzz/corpus-<target>; a failing
# one is written to build-fuzz/ and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
# What the editor builds with (Qt, libpng), and clang with libFuzzer.
tools/setup.sh build clang libclang-rt-14-dev
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for target in ${OXBEAM_FUZZ_TARGETS:-numbers uiform png}; do
  case "$target" in
    numbers) flags=(-max_len=4096) seeds=fuzz/seeds ;;
    uiform) flags=(-max_len=65536 -dict=fuzz/uiform.dict -timeout=10 -rss_limit_mb=4096) seeds=fuzz/seeds-uiform ;;
    png) flags=(-max_len=65536 -timeout=10 -rss_limit_mb=4096) seeds=fuzz/seeds-png ;;
    *) echo "no fuzz target $target" >&2; exit 2 ;;
  esac
  mkdir -p "build-fuzz/corpus-$target"
  echo "fuzz_$target for $seconds s" >&2
  build-fuzz/fuzz_"$target" -max_total_time="$seconds" "${flags[@]}" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$@" "build-fuzz/corpus-$target" "$seeds"
done
