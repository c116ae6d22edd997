#!/usr/bin/env bash
# Renders the application icon from its one vector source: PNG images of
# every size for the desktop, a Windows .ico holding all of them at 32 bits
# per pixel, and the .ico's images once more as plain pixels, row by row
# from the top, each a 32-bit ARGB word stored little-endian (the bytes
# blue, green, red, alpha), which the program gives its window without
# decoding anything (a decoder would have Qt look through every image
# format plugin it has). The results are committed, so a build never
# needs these tools.
set -euo pipefail

icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../app/icons" && pwd)"
sizes=(256 128 64 48 32 16)

pngs=()
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --output "$icons/pentagon-$size.png" "$icons/pentagon.svg"
    pngs+=("$icons/pentagon-$size.png")
done
# Force 32-bit RGBA entries, whatever the pixels happen to need.
convert "${pngs[@]}" -define icon:format=bmp -type TrueColorAlpha "$icons/pentagon.ico"
for i in "${!sizes[@]}"; do
    convert "$icons/pentagon.ico[$i]" -depth 8 "BGRA:$icons/pentagon-${sizes[$i]}.bgra"
done
echo "icons: rendered ${sizes[*]}, pentagon.ico and its pixels into $icons"
