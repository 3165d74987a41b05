#!/usr/bin/env bash
# Writes web/assets/flags/ from the flag-icons package (MIT): its 4:3 SVG flags copied, and the ten that
# the front end keeps as PNG converted at 80×60, twice the size they are shown at.
# Needs rsvg-convert (Debian librsvg2-bin). Run again after updating flag-icons.
set -euo pipefail
cd "$(dirname "$0")/.."
src=node_modules/flag-icons/flags/4x3
out=web/assets/flags
png=(ae iq jo kw ma ps qa sa sy tn)
svg=(al ba bg cz de eg es fr gb gr hr hu it nl pl pt ro rs ru sk tr ua us)

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.svg
cp node_modules/flag-icons/LICENSE "$out/LICENSE"
for code in "${svg[@]}"; do cp "$src/$code.svg" "$out/$code.svg"; done
for code in "${png[@]}"; do rsvg-convert -w 80 -h 60 -o "$out/$code.png" "$src/$code.svg"; done
