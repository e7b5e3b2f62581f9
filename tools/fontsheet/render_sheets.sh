#!/bin/sh
# Renders the review sheets of every shipped font: each formation of the glyph fonts and the
# reward pictures.
#   tools/fontsheet/render_sheets.sh [FONTSHEET] [OUT_DIR] [SCALE]
# FONTSHEET defaults to build/fonts/fontsheet, OUT_DIR to build/fontsheets.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build/fonts/fontsheet}
out=${2:-$root/build/fontsheets}
scale=${3:-22}
mkdir -p "$out"
for font in ZB_F ZB_M; do
  for rule in STANDARD_RULE STANDARD_RULE_LEFT CONTINUOUS_RULE CONTINUOUS_RULE_LEFT; do
    "$tool" "$font" --assets "$root/assets" --rule "$rule" --scale "$scale" -o "$out/${font}_$rule.png"
  done
done
"$tool" ANIMALS --assets "$root/assets" --columns 8 --scale "$scale" -o "$out/ANIMALS.png"
