#!/usr/bin/env bash
# Writes the hicolor icon tree of the package from the program's own icons: each size the .ico holds,
# the page's 64-pixel icon, and 128 scaled down from the largest picture. Needs ImageMagick.
set -euo pipefail
ico=$1 png64=$2 out=$3

# The .ico's picture of a given width, as a PNG without time stamps (the package stays reproducible).
frame() {
  local index
  index=$(identify -format '%w %p\n' "$ico" | awk -v w="$1" '$1 == w { print $2; exit }')
  [[ -n $index ]] || { echo "$ico holds no ${1}x$1 picture" >&2; exit 1; }
  echo "$ico[$index]"
}
write() {  # source, size
  mkdir -p "$out/$2x$2/apps"
  convert "$1" -resize "$2x$2" -strip -define png:exclude-chunks=date,time "$out/$2x$2/apps/orvanta.png"
}

for size in 16 32 48 256; do write "$(frame "$size")" "$size"; done
write "$png64" 64
write "$(frame 256)" 128
