#!/usr/bin/env bash
# Builds the editor and its benchmarks in release mode (build-bench/, the
# editor with its paint stamps) and prints the table of figures: start-up and
# memory of the real programs, the open of a form file against QUiLoader,
# the drag end to end from XTEST input to the
# window's last damage against a bare Qt program and a bare Xlib floor, and
# the in-process figures, all on a virtual 1920 x 1080 display at 96 DPI; the
# in-process drag again on the offscreen platform; then one drag under
# callgrind. Every target sits in this table only.
# Options: --quick (fewer runs).
# The programs under measurement keep to the cores in OXBEAM_BENCH_CORES (a
# list as taskset takes it), by default the last two this script may use:
# two programs that take turns then meet the same cores, and the machine's
# other work moves their ratios less. The X server and the drivers stay free.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
tools/setup.sh bench
oxbeam_build release -DOXBEAM_PAINT_STAMPS=ON -- oxbeam oxbeam_bench oxbeam_reference oxbeam_launch oxbeam_drive \
  oxbeam_floor oxbeam_openreference >/dev/null

startupRuns=15
memoryRuns=5
dragRounds=9
dragMoves=40
historyRounds=40
captionRounds=30
openRuns=15
journalRounds=30
[ "${1:-}" = "--quick" ] && { startupRuns=5; memoryRuns=1; dragRounds=3; dragMoves=20; historyRounds=12; captionRounds=10; openRuns=5; journalRounds=10; }
export OXBEAM_HISTORY_ROUNDS=$historyRounds

# The cores this script may use, one a line.
allowedCores() {
    local part
    for part in $(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr , ' '); do
        if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
    done
}
cores=${OXBEAM_BENCH_CORES:-$(allowedCores | tail -2 | paste -sd,)}
taskset -c "$cores" true || { echo "OXBEAM_BENCH_CORES=$cores: no such cores here" >&2; exit 1; }
export OXBEAM_BENCH_CORES=$cores

out=$(mktemp -d)
trap 'oxbeam_stop_xvfb; rm -rf "$out"' EXIT
screen='1920x1080x24'
export OXBEAM_BENCH_DISPLAY=xvfb

echo "Running the benchmarks on Xvfb ($screen, 96 DPI); this takes a few minutes..." >&2
oxbeam_xvfb "$out/xvfb" "$screen"
bash -c '
    set -e
    b=build-bench
    $b/bench/oxbeam_launch startup '"$startupRuns"' $b/oxbeam $b/bench/oxbeam_reference
    # 40 documents: on this screen the 44th cascades so low that only its
    # title bar shows, and a form out of view never paints its first frame.
    $b/bench/oxbeam_launch memory '"$memoryRuns"' $b/oxbeam $b/bench/oxbeam_reference 40
    # Forms of 0, 1,000 and 5,000 buttons filling a maximised document,
    # written by the editor itself, for the open row.
    mkdir '"$out"'/forms
    $b/bench/oxbeam_bench write-forms '"$out"'/forms 0 1000 5000
    $b/bench/oxbeam_launch open '"$openRuns"' $b/oxbeam $b/bench/oxbeam_openreference '"$out"'/forms 1000 5000
    $b/bench/oxbeam_drive '"$dragRounds"' '"$dragMoves"' $b/bench/oxbeam_bench $b/bench/oxbeam_reference $b/bench/oxbeam_floor
    $b/bench/oxbeam_drive caption '"$captionRounds"' $b/bench/oxbeam_bench $b/bench/oxbeam_reference
    $b/bench/oxbeam_drive journal '"$journalRounds"' $b/bench/oxbeam_bench
    taskset -c "$OXBEAM_BENCH_CORES" $b/bench/oxbeam_bench
    cg="valgrind --tool=callgrind --collect-atstart=no"
    $cg --callgrind-out-file='"$out"'/cg.out $b/bench/oxbeam_bench callgrind 1 200 >'"$out"'/cg.txt 2>'"$out"'/cg.err
    $cg --callgrind-out-file='"$out"'/cg1000.out $b/bench/oxbeam_bench callgrind 1000 200 >/dev/null 2>>'"$out"'/cg.err
    $cg --callgrind-out-file='"$out"'/cgpm.out $b/bench/oxbeam_bench callgrind 1 200 pM >/dev/null 2>>'"$out"'/cg.err
    $cg --callgrind-out-file='"$out"'/cgbody.out $b/bench/oxbeam_bench callgrind 1 200 body >/dev/null 2>>'"$out"'/cg.err
    $cg --callgrind-out-file='"$out"'/place.out $b/bench/oxbeam_bench callgrind-placement 10 >'"$out"'/place.txt 2>>'"$out"'/cg.err
    xdpyinfo 2>/dev/null | sed -n "s/^ *dimensions: *\([0-9x]*\) pixels.*/SCREEN\t\1/p" || true
' 2> >(grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints >&2) >"$out/rows.txt"

# The drag once more on the offscreen platform, with a screen of the same
# size: the editor's own cost without the display server's round trip.
printf '{"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96}]}' >"$out/screen.json"
QT_QPA_PLATFORM="offscreen:configfile=$out/screen.json" OXBEAM_BENCH_DISPLAY=offscreen \
    taskset -c "$cores" build-bench/bench/oxbeam_bench drag bodydrag 2> >(grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints >&2) >>"$out/rows.txt"

qt=$(build-bench/bench/oxbeam_bench --version 2>/dev/null || true)
screenSize=$(sed -n 's/^SCREEN\t//p' "$out/rows.txt")
echo
echo "cores: $(nproc --all), the programs measured pinned to $cores   load average: $(uptime | sed "s/.*load average: //")   screen: ${screenSize:-1920x1080} at 96 DPI (Xvfb)   Qt: $qt   $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
{
    printf 'figure\tmedian\tmin\tmax\tunit\tsamples\ttarget\tverdict\tdisplay\tnote\n'
    grep '^ROW' "$out/rows.txt" | cut -f2-
} | column -t -s $'\t'

# Instructions counted in a callgrind dump.
instructions() {
    callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'
}

moves=$(sed -n 's/^MOVES\t//p' "$out/cg.txt")
dump="$out/cg.out.1"
# The listings stop reading early; that is no failure.
set +o pipefail
if [ -n "$moves" ] && [ -f "$dump" ]; then
    total=$(instructions "$dump")
    echo
    echo "callgrind, drag with 1 control: $((total / moves)) instructions per MouseMove ($total over $moves moves)"
    if [ -f "$out/cg1000.out.1" ]; then
        many=$(instructions "$out/cg1000.out.1")
        echo "callgrind, drag with 1000 controls laid out: $((many / moves)) instructions per MouseMove," \
             "ratio $(awk -v a="$many" -v b="$total" 'BEGIN { printf "%.3f", a / b }') (target <= 1.2)"
    fi
    if [ -f "$out/cgpm.out.1" ] && [ -f "$out/cgbody.out.1" ]; then
        pm=$(instructions "$out/cgpm.out.1")
        body=$(instructions "$out/cgbody.out.1")
        echo "callgrind, drag by the body with 1 control: $((body / moves)) instructions per MouseMove against" \
             "$((pm / moves)) for pM, ratio $(awk -v a="$body" -v b="$pm" 'BEGIN { printf "%.3f", a / b }') (target <= 1)"
        if [ "$body" -gt "$pm" ]; then
            echo "  over: both drags run pM's own handlers once the body's has begun; what differs is the" \
                 "event loop's own work between moves"
        fi
    fi
    echo "costliest functions (own instructions):"
    callgrind_annotate --threshold=100 "$dump" 2>/dev/null | sed -n '/file:function/,$p' | grep -E '^ *[0-9,]+ \(' \
        | grep -v -e 'libc-start' -e 'below main' -e '???:main ' -e 'ld-linux' | head -3 | sed 's/^/  /' | cut -c1-150
    echo "costliest of the editor's own functions (with what they call):"
    callgrind_annotate --inclusive=yes "$dump" 2>/dev/null | grep -E '^ *[0-9,]+ \(' \
        | grep -E 'CControlSizer::|platform::|Form::|frmDesign::|Control::' | head -3 | sed 's/^/  /' | cut -c1-150
else
    echo "callgrind: no dump ($(tail -1 "$out/cg.err"))"
fi

placements=$(sed -n 's/^PLACEMENTS\t//p' "$out/place.txt" 2>/dev/null)
if [ -n "$placements" ] && [ -f "$out/place.out.2" ]; then
    second=$(instructions "$out/place.out.1")
    pool=$(instructions "$out/place.out.2")
    ratio=$(awk -v a="$pool" -v b="$second" 'BEGIN { printf "%.3f", a / b }')
    echo "callgrind, addControl: $((second / placements)) instructions as the 2nd of a new document," \
         "$((pool / placements)) in a pool of 1000, ratio $ratio (target <= 1.5)"
    if awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }'; then
        echo "  missed: Qt looks through the form's children to stack the new control under the handles and to show it"
    fi
fi
