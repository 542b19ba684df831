#!/usr/bin/env bash
# The editor natively on Wayland (xdg_shell): a headless compositor of its
# own (sway: 1920 x 1080 at scale 1, no X server), a seat with a virtual
# mouse and keyboard (tests/wayland/seat.cpp), and the driver
# (tests/wayland/desktop.py) that works the editor through them, reads the
# screen back with grim and the tree through AT-SPI, on a private session
# and accessibility bus. Extra arguments go to the driver (-v prints each
# step's detail). With OXBEAM_BUILT (as CTest runs it, label wayland) it
# runs the programs of that build directory and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
build="${OXBEAM_BUILT:-build}"
if [ -z "${OXBEAM_BUILT:-}" ]; then
  tools/setup.sh wayland
  oxbeam_build default -- oxbeam wayland-seat >/dev/null
fi
oxbeam_need wayland sway swaymsg grim setpriv dbus-run-session python3 /usr/libexec/at-spi-bus-launcher

work=$(mktemp -d)
compositor=""
stop() {
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

# sway will not run as root: there it runs as the unprivileged "nobody",
# with a runtime directory of its own; the clients, as root, reach it by
# the socket's absolute path.
chmod 755 "$work"
mkdir -p "$work/compositor/runtime" "$work/compositor/home"
chmod 700 "$work/compositor/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work/compositor"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# No bar, no borders, no X server; a gap around the window, so that its
# place on the screen and its own coordinates differ; the pointer drawn
# from a theme that the editor uses as well, so that the driver knows its
# shapes.
cat >"$work/compositor/config" <<'EOF'
output HEADLESS-1 resolution 1920x1080 position 0 0 scale 1
gaps outer 24
default_border none
default_floating_border none
xwayland disable
focus_follows_mouse no
seat * xcursor_theme Adwaita 24
EOF
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/compositor/home" XDG_RUNTIME_DIR="$work/compositor/runtime" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  "${as_user[@]}" sway -c "$work/compositor/config" >"$work/compositor.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
  [ -S "$work/compositor/runtime/wayland-1" ] && compgen -G "$work/compositor/runtime/sway-ipc.*" >/dev/null && break
  kill -0 "$compositor" 2>/dev/null || { cat "$work/compositor.log" >&2; exit 1; }
  sleep 0.1
done
[ -S "$work/compositor/runtime/wayland-1" ] || { cat "$work/compositor.log" >&2; echo "sway did not start" >&2; exit 1; }

# The clients' own home, settings and runtime places; no X server to reach.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export WAYLAND_DISPLAY="$work/compositor/runtime/wayland-1"
SWAYSOCK=$(compgen -G "$work/compositor/runtime/sway-ipc.*")
export SWAYSOCK
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
export XCURSOR_THEME=Adwaita XCURSOR_SIZE=24 QT_SCALE_FACTOR=1 NO_AT_BRIDGE=0 PYTHONDONTWRITEBYTECODE=1
unset DISPLAY QT_QPA_PLATFORMTHEME

echo "== sway, headless, on $WAYLAND_DISPLAY"
dbus-run-session -- /usr/bin/python3 tests/wayland/desktop.py "$(realpath "$build")/oxbeam" "$(realpath "$build")/tests/wayland/wayland-seat" \
  "$@" 2> >(grep -v "fd limit" >&2)
