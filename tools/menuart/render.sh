#!/usr/bin/env bash
# Rasterises the menu's pictures (the SVG files beside this script) into content/menu/ with librsvg
# (Debian package librsvg2-bin), and writes each PNG's sprite description. Run it after changing an SVG and
# commit the PNGs with it: the game reads only the PNGs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../content/menu"
mkdir -p "$out"
for svg in "$here"/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format png --output "$out/$name.png" "$svg"
  printf '{"texture": "menu/%s.png"}\n' "$name" >"$out/$name.sprite.json"
done
