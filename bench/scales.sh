#!/usr/bin/env bash
# The polygon button and a press on the drawing area at scale 2 beside
# scale 1 (QT_SCALE_FACTOR, Qt's offscreen platform): at 2 the drawing area
# is painted in four times as many device pixels, by the program's own map
# from device pixels to lattice points. Runs bench_window at each scale in
# turn, three times, and prints the fastest CPU time of each and the ratio.
# Build first (scripts/test.sh or cmake --build build).
#   bench/scales.sh [BUILD-DIR]
set -uo pipefail

build="${1:-$(dirname "${BASH_SOURCE[0]}")/../build}"
declare -A best
for _ in 1 2 3; do
    for scale in 1 2; do
        while read -r what us; do
            key="$what@$scale"
            if [[ -z "${best[$key]:-}" ]] || awk -v a="$us" -v b="${best[$key]}" 'BEGIN { exit !(a < b) }'; then
                best[$key]="$us"
            fi
        done < <(QT_SCALE_FACTOR="$scale" "$build/bench/bench_window" \
            --benchmark_filter='BM_PolygonButton/|BM_PressOnTheDrawingArea/' 2>/dev/null \
            | sed -n 's/^CPU time of \(.*\): \([0-9.]*\) us.*/\1 \2/p' | tr ' ' '_' | sed 's/_\([0-9.]*\)$/ \1/')
    done
done
printf '%-24s %12s %12s %8s\n' "CPU time, fastest of 3" "scale 1" "scale 2" "ratio"
for what in the_polygon_button a_press; do
    one="${best[$what@1]:-}" two="${best[$what@2]:-}"
    [[ -n "$one" && -n "$two" ]] || { echo "bench/scales.sh: no figure for ${what//_/ }" >&2; exit 1; }
    printf '%-24s %9.1f us %9.1f us %8.2f\n' "${what//_/ }" "$one" "$two" "$(awk -v a="$two" -v b="$one" 'BEGIN { print a / b }')"
done
