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
  # Quiet unless it fails: then what it said.
  local said
  if ! said=$(cmake --preset "$preset" -DOXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" "${options[@]}" 2>&1); then
    printf '%s\n' "$said" >&2
    return 1
  fi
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
  # The keys that the tests type are taps: a busy machine can hold the
  # server back between a key's press and its release for longer than the
  # autorepeat delay, and the key would come twice.
  Xvfb -displayfd 3 -screen 0 "$screen" -dpi 96 -nolisten tcp -ardelay 60000 -arinterval 60000 "$@" \
    3>"$scratch/display" 2>"$scratch/xvfb.log" &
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

# Fails with one line that names the first of the programs that is
# missing and the purpose of tools/setup.sh that installs it.
#   oxbeam_need PURPOSE program...
oxbeam_need() {
  local purpose=$1 program
  shift
  for program in "$@"; do
    command -v "$program" >/dev/null && continue
    echo "$program is missing; tools/setup.sh $purpose installs it" >&2
    return 1
  done
}

# Runs one stage of a script: a line as it starts, its time as it ends, and
# on failure a last line that names it. Returns the stage's status.
#   oxbeam_stage "the offscreen suite" ctest --preset default
oxbeam_stage() {
  local what=$1 started=$SECONDS status=0
  shift
  echo "== $what" >&2
  "$@" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "== $what: done in $((SECONDS - started)) s" >&2
  else
    echo "== FAILED: $what (exit status $status, after $((SECONDS - started)) s)" >&2
  fi
  return "$status"
}

# Makes a Debian 12 root as a tar file from the configured package sources,
# or takes it from CACHE when it is less than a week old, and sets
# OXBEAM_ROOT (its path) and OXBEAM_ROOT_FROM ("made in N s" or "from the
# cache"). Runs as root. Options after NAME go to mmdebstrap.
#   oxbeam_debian_root CACHE NAME [mmdebstrap options...]
oxbeam_debian_root() {
  local cache=$1 name=$2 started=$SECONDS file
  shift 2
  OXBEAM_ROOT="$cache/$name.tar" OXBEAM_ROOT_FROM="from the cache"
  [ -s "$OXBEAM_ROOT" ] && [ -z "$(find "$OXBEAM_ROOT" -mtime +7)" ] && return 0
  local sources=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && grep -qv '^\s*\(#\|$\)' "$file" && sources+=("$file")
  done
  mkdir -p "$cache"
  echo "== making a Debian 12 root in $OXBEAM_ROOT" >&2
  mmdebstrap --quiet --mode=root --format=tar "$@" bookworm "$OXBEAM_ROOT.new" "${sources[@]}"
  mv "$OXBEAM_ROOT.new" "$OXBEAM_ROOT"
  OXBEAM_ROOT_FROM="made in $((SECONDS - started)) s"
}

# Unpacks the root that oxbeam_debian_root left in OXBEAM_ROOT into
# WORK/root, with the host's name servers for its package manager.
#   oxbeam_unpack_root WORK
oxbeam_unpack_root() {
  mkdir "$1/root"
  tar -C "$1/root" -xf "$OXBEAM_ROOT"
  cp /etc/resolv.conf "$1/root/etc/resolv.conf"
}

# Removes WORK and the root unpacked in it, unless something is still
# mounted below it: the mounts of oxbeam_in_root lived in the namespaces of
# its commands alone.
#   oxbeam_remove_root WORK
oxbeam_remove_root() {
  if grep -q " $1/root/" /proc/self/mounts; then
    echo "left $1 in place: something is still mounted below it" >&2
  else
    rm -rf "$1"
  fi
}

# Runs a command chrooted in ROOT, in mount and process namespaces of its
# own: when it ends, its mounts go and whatever it left running is killed
# (the namespace's first process ends them all). The root gets the host's
# devices with a shared-memory folder of its own, its own /proc and /sys,
# and the bind mounts given as HOST:INSIDE before `--`.
#   oxbeam_in_root ROOT [HOST:INSIDE...] -- command...
oxbeam_in_root() {
  local root=$1 binds=()
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do binds+=("$1"); shift; done
  shift
  unshare --mount --pid --fork --kill-child --propagation private -- bash -c '
    set -e
    root=$1 count=$2
    shift 2
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$root/dev/shm"
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    for _ in $(seq "$count"); do
      mount --bind "${1%%:*}" "$root/${1#*:}"
      shift
    done
    # Not exec: this shell stays the first process of the namespace, which
    # reaps what the command leaves behind.
    status=0
    chroot "$root" "$@" || status=$?
    exit "$status"' bash "$root" "${#binds[@]}" "${binds[@]}" "$@"
}
