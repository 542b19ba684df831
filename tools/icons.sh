#!/usr/bin/env bash
# Renders the icon's PNGs (16, 32, 48 and 256 pixels) from packaging/icons/oxbeam.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh librsvg2-bin
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" packaging/icons/oxbeam.svg -o "packaging/icons/oxbeam-$size.png"
done
echo "wrote packaging/icons/oxbeam-{16,32,48,256}.png"
