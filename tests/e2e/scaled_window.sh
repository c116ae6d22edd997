#!/usr/bin/env bash
# What you press is what you see, on a real X screen at device-pixel ratios
# 1.5 and 2 (QT_SCALE_FACTOR): the pentagon's every device pixel agrees with
# the point test of its lattice point (the one nearest device / ratio, as Qt
# rounds the position of a press), and a press
# on a device pixel on either side of the boundary answers for what that
# pixel shows: a green dot where it showed the pentagon, red where not.
# Then the same with the ratio changed under the running window, as a
# desktop's settings daemon changes it: Xft/DPI through XSETTINGS, from 96
# to 144, 192 and back to 96; after each change the window has its designed
# size at the new ratio, as had it started there.
#   scaled_window.sh PENTAGON CHECK_PICTURE SCREENSHOT-FOLDER
set -euo pipefail

pentagon="$1"
check_picture="$2"
shots="$3"
mkdir -p "$shots"
# shellcheck source=../../support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x_session.sh"

# Lattice points on the boundary and just outside it, at corners and edges.
crossings=("250 150" "249 150" "300 100" "300 99" "400 200" "401 200" "300 300" "300 301")

# check_shown RATIO [PEN]: the running window at that ratio: «Многоугольник»
# draws the pentagon, outlined in PEN (the pen the last press left: black
# before any), whose every device pixel agrees with the point test, and
# presses on both sides of the boundary answer as their pixels show.
check_shown() {
    local ratio="$1" pen="${2:-#000000}"
    # times A: A logical pixels in device pixels, rounded down.
    times() { to_device "$1" "$ratio" down; }
    # The first device pixel of lattice coordinate A: ceil((A - 0.5) * ratio).
    first() { awk -v a="$1" -v r="$ratio" 'BEGIN { d = (a - 0.5) * r; printf "%d", (d == int(d)) ? d : int(d) + 1 }'; }

    read_geometry
    local area_left=$((left + $(times "$form_area_left"))) area_top=$((top + $(times "$form_area_top")))
    click_screen $((left + $(times "$form_polygon_x"))) $((top + $(times "$form_polygon_y")))
    expect_screen_pixel $((area_left + $(times 300))) $((area_top + $(times 200))) "#FFFFFF" \
        "at $ratio «Многоугольник» draws the pentagon"
    shot "pentagon-$ratio"
    local background
    background="$(pixel "pentagon-$ratio" $((left + 2)) $((top + $(times 100))))"
    "$check_picture" "$shots/pentagon-$ratio.png" "$area_left" "$area_top" "$pen" "$background" "$ratio" \
        || fail "at $ratio the pentagon on the screen disagrees with the point test"

    local pressed=0 crossing x y dx dy shown want got
    for crossing in "${crossings[@]}"; do
        read -r x y <<<"$crossing"
        dy=$(first "$y")
        for ((dx = $(first "$x"); dx < $(first $((x + 1))); dx++)); do
            shown="$(pixel "pentagon-$ratio" $((area_left + dx)) $((area_top + dy)))"
            want="#008000"
            [[ "$shown" == "$background" ]] && want="#FF0000"
            click_screen $((area_left + dx)) $((area_top + dy))
            for _ in $(seq 30); do
                shot press
                got="$(pixel press $((area_left + dx)) $((area_top + dy)))"
                [[ "$got" == "$want" ]] && break
                sleep 0.1
            done
            [[ "$got" == "$want" ]] || fail "at $ratio, device pixel ($dx, $dy) of lattice point ($x, $y) showed $shown, and a press there left $got, expected $want (see $shots/press.png)"
            pressed=$((pressed + 1))
            click_screen $((left + $(times "$form_clear_x"))) $((top + $(times "$form_clear_y")))
        done
    done
    echo "at $ratio: every device pixel agrees, $pressed presses across the boundary answer as shown"
}

check_ratio() {
    QT_SCALE_FACTOR="$1" start_app "$pentagon"
    check_shown "$1"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
}

# set_xft_dpi DPI: the settings daemon's Xft/DPI (in 1024ths of a dot an
# inch), given to every program at once.
set_xft_dpi() {
    echo "Xft/DPI $(($1 * 1024))" >"$work/xsettings.conf"
    if [[ -z "${xsettings_pid:-}" ]]; then
        command -v xsettingsd >/dev/null || fail "xsettingsd is missing (package xsettingsd)"
        xsettingsd -c "$work/xsettings.conf" >"$work/xsettings.log" 2>&1 &
        xsettings_pid=$!
        started+=("$xsettings_pid")
        for _ in $(seq 50); do
            grep -q 'Took ownership' "$work/xsettings.log" && return
            sleep 0.1
        done
        fail "xsettingsd did not start: $(cat "$work/xsettings.log")"
    fi
    kill -HUP "$xsettings_pid"
}

# dpi_changed DPI: the ratio changed under the running window; the window
# (an X window of its own again, maybe) at its designed size in the new
# ratio's device pixels within 10 s.
dpi_changed() {
    local ratio want
    ratio=$(awk -v d="$1" 'BEGIN { print d / 96 }')
    want="$(to_device "$form_width" "$ratio")x$(to_device "$form_height" "$ratio")"
    set_xft_dpi "$1"
    for _ in $(seq 50); do
        sleep 0.2
        find_main_window 5
        [[ -n "$window" && "$(xwininfo -id "$window" 2>/dev/null | awk '/Width:/ { w = $NF } /Height:/ { print w "x" $NF }')" == "$want" ]] \
            && break
    done
    read_geometry
    [[ "${width}x$height" == "$want" ]] \
        || fail "Xft/DPI changed to $1 under the window: client ${width}x$height, not the designed $want at $ratio"
    echo "Xft/DPI changed to $1: client ${width}x$height at ($left, $top)"
    check_shown "$ratio" "${2:-#008000}"
}

start_xvfb 2400x1800
check_ratio 1.5
check_ratio 2
set_xft_dpi 96
start_app "$pentagon"
check_shown 1
dpi_changed 144
dpi_changed 192
dpi_changed 96
echo "scaled window: all checks passed (screenshots in $shots)"
