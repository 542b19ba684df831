# Shared by the scripts in tools/: source it after `cd` to the source tree.
#   oxbeam_build PRESET [cmake -D options...] -- [targets...]
#   oxbeam_xvfb SCRATCH [SCREEN] [Xvfb options...]
# The warnings option follows OXBEAM_WERROR (CI sets it to ON) in every build.

# Configures PRESET (quietly) and builds the targets named after `--`, or all.
# Options before `--` go to the configure step.
oxbeam_build() {
  local preset=$1
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake --preset "$preset" -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" "${options[@]}" >/dev/null
  local dir
  dir=$(oxbeam_build_dir "$preset" "${options[@]}")
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" --target "${targets[@]}"
  else
    cmake --build "$dir"
  fi
}

# The build directory of PRESET, or the one a `-B DIR` option names.
oxbeam_build_dir() {
  local preset=$1
  shift
  while [ $# -gt 0 ]; do
    [ "$1" = "-B" ] && { echo "$2"; return; }
    shift
  done
  case "$preset" in
    default) echo build ;;
    debug) echo build-debug ;;
    release) echo build-bench ;;
    sanitized) echo build-asan ;;
  esac
}

# Starts a private Xvfb on a free display (the server writes the number it
# took, so two scripts never race for one), waits until it is up or fails
# with its log, and exports DISPLAY and OXBEAM_XVFB (its process id). The
# caller stops it with oxbeam_stop_xvfb, from its EXIT trap.
oxbeam_xvfb() {
  local scratch=$1 screen=${2:-1920x1080x24}
  shift 2 || shift $#
  mkdir -p "$scratch"
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -dpi 96 -nolisten tcp "$@" 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  OXBEAM_XVFB=$!
  local tries
  for tries in $(seq 200); do
    [ -s "$scratch/display" ] && break
    if ! kill -0 "$OXBEAM_XVFB" 2>/dev/null; then
      echo "the X server did not start:" >&2
      cat "$scratch/xvfb.log" >&2
      OXBEAM_XVFB=""
      return 1
    fi
    sleep 0.05
  done
  if [ ! -s "$scratch/display" ]; then
    echo "the X server did not take a display in time" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$scratch/display")" OXBEAM_XVFB
}

oxbeam_stop_xvfb() {
  if [ -n "${OXBEAM_XVFB:-}" ]; then
    kill "$OXBEAM_XVFB" 2>/dev/null && wait "$OXBEAM_XVFB" 2>/dev/null
    OXBEAM_XVFB=""
  fi
  return 0
}
