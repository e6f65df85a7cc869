#!/bin/sh
# Side-by-side of a screenshot and how players with protanopia and deuteranopia see it (Machado, Oliveira and
# Fernandes 2009, severity 1.0; applied to the sRGB values, as most simulators do).
#   scripts/colourblind.sh shot.png side-by-side.png
set -eu
in="$1"
out="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert "$in" -color-matrix "0.152286 1.052583 -0.204868  0.114503 0.786281 0.099216  -0.003882 -0.048116 1.051998" "$tmp/protan.png"
convert "$in" -color-matrix "0.367322 0.860646 -0.227968  0.280085 0.672501 0.047413  -0.011820 0.042940 0.968881" "$tmp/deutan.png"
montage "$in" "$tmp/protan.png" "$tmp/deutan.png" -tile 3x1 -geometry +2+2 "$out"
