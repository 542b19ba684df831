#!/usr/bin/env bash
# Installs the editor's Debian package for real and starts it: builds the
# package (tools/package.sh, with its checks) as the calling user, then, as
# root (through sudo when the caller is not), makes a fresh Debian 12 root
# from the configured package sources (mmdebstrap, kept as a tarball in
# OXBEAM_ROOT_CACHE, default /var/cache/oxbeam-test-root, and made anew once
# it is a week old), installs the package there with
# `apt-get install ./oxbeam_*.deb`, checks the installed files, starts the
# installed `oxbeam` in that root on a virtual X display (Xvfb, 1920x1080 at
# 96 DPI) and waits for its main window. Root does nothing but the Debian
# root and what runs in it, so build/ stays the caller's and the build keeps
# the caller's environment (OXBEAM_WERROR among it).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

if [ "${1:-}" != "--as-root" ]; then
  started=$SECONDS
  tools/setup.sh package-test
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    # Started through sudo: the build is still the user's.
    runuser -u "$SUDO_USER" -- tools/package.sh
  else
    tools/package.sh
  fi
  deb=$(ls "$PWD"/build/package/oxbeam_*.deb)
  cache="${OXBEAM_ROOT_CACHE:-/var/cache/oxbeam-test-root}"
  asRoot=()
  [ "$(id -u)" -eq 0 ] || asRoot=(sudo)
  exec "${asRoot[@]}" "$PWD/tools/test-package.sh" --as-root "$deb" "$cache" "$((SECONDS - started))"
fi
deb=$2 cache=$3 started=$((SECONDS - $4))
oxbeam_need package-test mmdebstrap unshare mount pkill Xvfb xdotool xprop xwininfo desktop-file-validate appstreamcli

oxbeam_debian_root "$cache" bookworm-apt --variant=apt
archives="$cache/archives"
mkdir -p "$archives/partial"

work=$(mktemp -d /tmp/oxbeam-package-test.XXXXXX)
root="$work/root"
editor=""
finish() {
  set +e
  # The editor's namespace ends when the unshare that holds it is killed;
  # that runs below the background job's own shell.
  if [ -n "$editor" ]; then
    pkill -KILL -P "$editor" 2>/dev/null
    kill -KILL "$editor" 2>/dev/null && wait "$editor" 2>/dev/null
  fi
  oxbeam_stop_xvfb
  oxbeam_remove_root "$work"
}
trap finish EXIT
oxbeam_unpack_root "$work"
cp "$deb" "$root/tmp/"
mkdir -p "$root/tmp/.X11-unix"
# The X servers' socket folder, shared with the root before any server runs.
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix

# Runs a command in the root, with the X server's sockets and the cache of
# downloaded packages, in namespaces of its own that end with it.
inRoot=(oxbeam_in_root "$root" /tmp/.X11-unix:/tmp/.X11-unix "$archives:/var/cache/apt/archives" --
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
inRoot() { "${inRoot[@]}" "$@"; }

echo "== apt-get install ./$(basename "$deb") in a fresh Debian 12 root" >&2
installAt=$SECONDS
inRoot sh -c 'apt-get update -qq && cd /tmp && apt-get install -y -qq ./oxbeam_*.deb >/dev/null && apt-get -qq autoclean'
installed=$((SECONDS - installAt))

passes=0 failures=0
check() { # description, command...
  local what=$1; shift
  if "$@" >/dev/null 2>&1; then
    echo "ok   $what"; passes=$((passes + 1))
  else
    echo "FAIL $what"; failures=$((failures + 1))
  fi
}
listed=$(inRoot dpkg -L oxbeam)
check "the package is installed" inRoot dpkg-query -W -f='${Status}\n' oxbeam
for file in /usr/bin/oxbeam /usr/share/applications/oxbeam.desktop \
    /usr/share/icons/hicolor/scalable/apps/oxbeam.svg \
    /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/oxbeam.png \
    /usr/share/metainfo/org.oxbeam.contenteditor.metainfo.xml \
    /usr/share/man/man1/oxbeam.1.gz /usr/share/doc/oxbeam/copyright /usr/share/doc/oxbeam/changelog.gz; do
  check "installs $file" grep -qx "$file" <<<"$listed"
  check "$file is there" test -s "$root$file"
done
check "oxbeam is on the PATH" inRoot sh -c 'command -v oxbeam'
check "the installed desktop entry validates" desktop-file-validate "$root/usr/share/applications/oxbeam.desktop"
check "the installed metainfo validates" appstreamcli validate --no-net \
  "$root/usr/share/metainfo/org.oxbeam.contenteditor.metainfo.xml"
check "the qt6-wayland it recommends came along" inRoot dpkg-query -W qt6-wayland

echo "== starting the installed oxbeam on Xvfb" >&2
oxbeam_xvfb "$work/xvfb"
launchAt=$SECONDS
"${inRoot[@]}" DISPLAY="$DISPLAY" oxbeam >"$work/oxbeam.log" 2>&1 &
editor=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Oxbeam Content Editor$' | head -1 || true)
shown=$((SECONDS - launchAt))
check "the main window \"Oxbeam Content Editor\" shows" test -n "$window"
if [ -n "$window" ]; then
  # The icon comes once the first frame has been drawn, a moment after the
  # window shows.
  for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (' && break
    sleep 0.1
  done
  properties=$(xprop -len 4000000 -id "$window")
  check "the window is mapped and viewable" grep -q 'Map State: IsViewable' <<<"$(xwininfo -id "$window")"
  check "its class names the program" grep -q 'WM_CLASS(STRING) = "oxbeam", "Oxbeam Content Editor"' <<<"$properties"
  # 256 pixels only come from the installed icon theme: the program's own
  # images are 32 and 16.
  check "its icon comes from the icon theme (256 x 256)" grep -q 'Icon (256 x 256)' <<<"$properties"
  check "the editor still runs" kill -0 "$editor"
  grep -o -e '^WM_CLASS.*' -e 'Icon ([0-9 x]*)' <<<"$properties" | sed 's/^/     /' || true
fi
if [ "$failures" -gt 0 ]; then
  echo "what the editor wrote:" >&2
  cat "$work/oxbeam.log" >&2
fi
echo "package test: $((SECONDS - started)) s in all; the Debian 12 root $OXBEAM_ROOT_FROM," \
     "apt-get install ${installed} s, main window after ${shown} s"
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
