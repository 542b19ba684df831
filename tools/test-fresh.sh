#!/usr/bin/env bash
# The README's commands as a new user meets them on a new machine: in a
# fresh Debian 12 root (mmdebstrap's minbase from the configured package
# sources, with git and ca-certificates and nothing of the project's; the
# base kept as a tarball in OXBEAM_ROOT_CACHE, default
# /var/cache/oxbeam-test-root, and made anew once it is a week old), on a
# clean clone of this checkout's last commit, as root:
#   - tools/run.sh, with no display: exits 2 and prints the line that starts
#     the editor on a virtual display, and that line starts it;
#   - tools/test.sh: passes.
# Every package the project needs is downloaded and installed there anew.
# Each command runs in mount and process namespaces of its own, so nothing
# stays mounted or running after it. Takes root (through sudo when the
# caller is not). Uncommitted changes are not in the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=OXBEAM_WERROR,OXBEAM_ROOT_CACHE,CTEST_PARALLEL_LEVEL "$0" "$@"
fi
started=$SECONDS
tools/setup.sh fresh
oxbeam_need fresh mmdebstrap unshare mount git
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "note: uncommitted changes are not in the clone; it holds $(git rev-parse --short HEAD)" >&2

cache="${OXBEAM_ROOT_CACHE:-/var/cache/oxbeam-test-root}"
oxbeam_debian_root "$cache" bookworm-minbase-git --variant=minbase --include=git,ca-certificates

work=$(mktemp -d "${TMPDIR:-/tmp}/oxbeam-fresh.XXXXXX")
root="$work/root"
trap 'oxbeam_remove_root "$work"' EXIT
oxbeam_unpack_root "$work"
git clone --quiet --no-hardlinks "$PWD" "$root/root/oxbeam"

# A new user's login shell: no display, no settings of this machine's.
inRoot() {
  oxbeam_in_root "$root" -- env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb LANG=C.UTF-8 \
    OXBEAM_WERROR="${OXBEAM_WERROR:-OFF}" ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL} \
    bash -c 'cd /root/oxbeam && eval "$1"' bash "$1"
}

status=0
runStarted=$SECONDS
echo "== tools/run.sh in a fresh Debian 12 root ($OXBEAM_ROOT_FROM)" >&2
said="$work/run.txt"
ran=0
inRoot tools/run.sh 2>&1 | tee "$said" || ran=${PIPESTATUS[0]}
line=$(grep -A1 'Start the editor under a virtual display instead' "$said" | tail -n +2 | sed 's/^ *//' || true)
if [ "$ran" -ne 2 ] || [ -z "$line" ]; then
  echo "== FAILED: tools/run.sh ended with exit status $ran; a machine without a display wants 2 and the line that starts the editor on a virtual one" >&2
  exit 1
fi
echo "== tools/run.sh: done in $((SECONDS - runStarted)) s, exit 2 and: $line" >&2

# The printed line starts the editor: it still runs after a while, and has
# said nothing of a display it could not reach.
echo "== the line it printed, for 20 s" >&2
lineStatus=0
inRoot "timeout 20 $line" >"$work/line.txt" 2>&1 || lineStatus=$?
if [ "$lineStatus" -ne 124 ] || grep -qi -e 'could not connect' -e 'not found' "$work/line.txt"; then
  cat "$work/line.txt" >&2
  echo "== FAILED: \"$line\" did not keep the editor running (exit $lineStatus)" >&2
  exit 1
fi
echo "== the line started the editor, which ran until it was stopped" >&2

testStarted=$SECONDS
echo "== tools/test.sh in the same root" >&2
inRoot tools/test.sh || status=$?
if [ "$status" -ne 0 ]; then
  echo "== FAILED: tools/test.sh in a fresh Debian 12 root (exit $status, after $((SECONDS - testStarted)) s)" >&2
  exit "$status"
fi
echo "fresh root: $((SECONDS - started)) s in all; tools/run.sh $((testStarted - runStarted)) s," \
     "tools/test.sh $((SECONDS - testStarted)) s"
