#!/usr/bin/env bash
# Builds the editor and starts it on the current display. Without one it
# prints the line that starts it on a virtual display (whose programs the
# install brings along) and exits 2.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
tools/setup.sh run
echo "== building the editor (build/oxbeam)" >&2
oxbeam_build default -- oxbeam
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display is available. Start the editor under a virtual display instead:" >&2
  echo "  xvfb-run -a -s '-screen 0 1920x1080x24 -dpi 96' build/oxbeam" >&2
  exit 2
fi
exec build/oxbeam
