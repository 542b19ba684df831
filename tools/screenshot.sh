#!/usr/bin/env bash
# Renews docs/editor.png: the editor on a virtual 1024 x 640 display at 96 DPI
# with a text box, a button and the picture box placed, the picture box
# resized and selected with its handles and its bounds in the top bar.
# `tools/screenshot.sh dark` renews docs/editor-dark.png instead: the same
# scene in the dark theme of a desktop that uses the GTK platform theme.
# The mouse is driven by xdotool at the places where the editor lays these
# out: the first document's client area starts at (185, 68) on the screen
# and a placed control lands in its middle. BUILD_DIR picks the build
# directory (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
tools/setup.sh run xvfb xdotool imagemagick x11-utils qt6-gtk-platformtheme
picture=docs/editor.png
theme=()
if [ "${1:-}" = dark ]; then
  picture=docs/editor-dark.png
  theme=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
fi
build=${BUILD_DIR:-build}
oxbeam_build default -B "$build" -- oxbeam >/dev/null

scratch=$(mktemp -d)
editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null; oxbeam_stop_xvfb; rm -rf "$scratch"' EXIT
oxbeam_xvfb "$scratch" 1024x640x24

env "${theme[@]}" QT_QPA_PLATFORM=xcb "$build/oxbeam" >/dev/null 2>&1 &
editor=$!
xdotool search --sync --name "Oxbeam Content Editor" >/dev/null
sleep 1

settle() { sleep 0.4; }
click() { xdotool mousemove "$1" "$2" click 1; settle; }
# A press, a few moves on the way, and the release at the end.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4
  xdotool mousemove "$x" "$y" mousedown 1
  sleep 0.2
  for step in 1 2 3 4; do
    xdotool mousemove $((x + dx * step / 4)) $((y + dy * step / 4))
    sleep 0.1
  done
  xdotool mouseup 1
  settle
}

toolbox_x=91
middle_x=417 middle_y=223 # the move handle of a control placed in the middle
click "$toolbox_x" 78 # TextBox
drag "$middle_x" "$middle_y" -150 80
click "$toolbox_x" 138 # Button
drag "$middle_x" "$middle_y" 140 90
click "$toolbox_x" 158 # Picture: the picture box comes to the middle
drag 464 247 56 40 # its bottom-right handle
click 385 213 # a click on it reads its bounds into the top bar

mkdir -p docs
import -window root "$picture"
echo "wrote $picture"
