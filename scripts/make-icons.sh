#!/usr/bin/env bash
# Renders the application icon from its one vector source: PNG images of
# every size for the desktop and the window, and a Windows .ico holding all
# of them at 32 bits per pixel. The results are committed, so a build never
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
echo "icons: rendered ${sizes[*]} and pentagon.ico into $icons"
