#!/usr/bin/env bash
# The program on a wlroots desktop (sway, headless) at output scales 1, 2,
# 1.25 and 1.5, natively on Wayland, pressed with a mouse that moves in
# fractions of a pixel (every press lands on an output pixel's centre). How
# the program draws is read from its Wayland log: Qt 6.4 sets a whole buffer
# scale (the next whole one at a fractional output scale), Qt 6.8 takes
# sway 1.10's fractional scale and draws a buffer of the window's size times
# it, rounded, which a viewport gives the window's size. Where the buffer
# meets the output pixel for pixel (a whole scale, drawn at that scale) every
# pixel of the drawing area shows the colour the point test gives the point
# a press there tests, and the presses along every edge answer for the pixel
# pressed; a whole output scale must be met so. Otherwise sway scales the
# picture (by 0.625 or 0.75 from Qt 6.4's buffer scale 2; by 1015.5/1016
# at 1.5 from Qt 6.8's buffer of 1.5 times the designed width, rounded up): every
# pixel of a colour not the program's, or of another point's, lies on the
# outline or next to it, every pixel two or more points from the outline
# shows its point's colour, and every press there answers for it; presses
# beside the outline are counted. Sway 1.7 with pixman scales the
# picture for a 1920x1200 output by picking pixels, for a 2560x1440 one by
# blending them: 1.5 is tried on the larger, at two window positions one
# logical pixel apart, which the output's pixels meet differently. The
# output's scale is also changed under the running program, 1 to 2 to 1.5
# and back to 1: the window must draw at each new scale as it would had it
# started there.
#   sway_scales.sh PENTAGON WAYLAND_POINTER CHECK_OUTPUT_PICTURE SCREENSHOT-FOLDER
set -uo pipefail

pentagon="$1"
wayland_pointer="$2"
check="$3"
shots="$4"
mkdir -p "$shots"
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=../../support/x_session.sh
source "$here/../../support/x_session.sh"
# shellcheck source=../../support/sway_session.sh
source "$here/../../support/sway_session.sh"

app_id=org.pentagon.Pentagon

# The window's content, placed by a move to (X, Y) (sway puts its frame
# there): wx, wy in logical output coordinates.
place_window() {
    placed=("$1" "$2")
    swaymsg "[app_id=$app_id] move position $1 $2" >/dev/null || fail "sway could not move the window"
    sleep 0.3
    read -r wx wy _ _ <<<"$(sway_window "$app_id")"
}

# How the program draws its window, from its Wayland log: "SCALE 1:1" when
# its buffer is the window's size times SCALE exactly, "SCALE scaled" when
# the compositor must scale it. Only the window's own surface counts, the
# last one an xdg_toplevel was made of that drew a buffer (the program asks
# for the room a window has through a toplevel that never draws, on a
# connection of its own, in the same log): the pointer's cursor is a surface of
# its own, with a buffer scale of its own (1 where no cursor theme is
# installed and Qt 6.4 draws its own cursor). With a viewport (Qt 6.8) SCALE
# is the last fractional scale sway gave the window's surface, and the
# buffer last attached to it is compared with the viewport's size; without
# one (Qt 6.4) it is the last buffer scale the surface set, 1 where it set
# none. Objects are named "wl_surface@22" (libwayland 1.21) or
# "wl_surface#22" (1.22 on); a number may be given again to a new object.
drawing_scale() {
    awk -v output="$1" '
        # The number of the first object of that interface on the line.
        function id(interface) {
            if (!match($0, "[ (]" interface "[@#][0-9]+")) return ""
            return substr($0, RSTART + length(interface) + 2, RLENGTH - length(interface) - 2)
        }
        # The whole numbers a call or event of that name gives, into n.
        function numbers(call, n) {
            if (!match($0, "\\." call "\\([0-9, ]+\\)")) return 0
            return split(substr($0, RSTART + length(call) + 2, RLENGTH - length(call) - 3), n, /, /)
        }
        /create_surface\(new id wl_surface[@#]/ {
            surface = id("wl_surface")
            delete buffer_scale[surface]; delete destination[surface]
            delete fraction[surface]; delete attached[surface]; delete toplevel[surface]
            if (surface == window) window = ""
        }
        /get_xdg_surface\(new id xdg_surface[@#]/ { surface_of[id("xdg_surface")] = id("wl_surface") }
        /xdg_surface[@#][0-9]+\.get_toplevel\(/ { toplevel[surface_of[id("xdg_surface")]] = 1 }
        /wl_surface[@#][0-9]+\.set_buffer_scale\(/ && numbers("set_buffer_scale", n) == 1 {
            buffer_scale[id("wl_surface")] = n[1]
        }
        /get_viewport\(new id wp_viewport[@#]/ { viewed[id("wp_viewport")] = id("wl_surface") }
        /wp_viewport[@#][0-9]+\.set_destination\(/ && numbers("set_destination", n) == 2 {
            destination[viewed[id("wp_viewport")]] = n[1] " " n[2]
        }
        /get_fractional_scale\(new id wp_fractional_scale_v1[@#]/ {
            scaled[id("wp_fractional_scale_v1")] = id("wl_surface")
        }
        /wp_fractional_scale_v1[@#][0-9]+\.preferred_scale\(/ && numbers("preferred_scale", n) == 1 {
            fraction[scaled[id("wp_fractional_scale_v1")]] = n[1] / 120
        }
        /create_buffer\(new id wl_buffer[@#]/ && match($0, /, [0-9]+, [0-9]+, [0-9]+, [0-9]+, [0-9]+\)/) {
            split(substr($0, RSTART + 2, RLENGTH - 3), n, /, /)
            size[id("wl_buffer")] = n[2] + 0 " " n[3] + 0
        }
        /wl_surface[@#][0-9]+\.attach\(wl_buffer[@#]/ {
            surface = id("wl_surface")
            attached[surface] = size[id("wl_buffer")]
            if (surface in toplevel) window = surface
        }
        END {
            if (window == "") { print "none", "unknown"; exit }
            if (window in destination) {
                split(destination[window], d, / /)
                f = window in fraction ? fraction[window] : 1
                exact = attached[window] == d[1] * f " " d[2] * f
                print f, exact ? "1:1" : "scaled"
            } else {
                buffer = window in buffer_scale ? buffer_scale[window] : 1
                print buffer, buffer == output ? "1:1" : "scaled"
            }
        }' "$work/err.log"
}

# check_at SCALE NAME MODE [PEN]: the picture once drawn, outlined in PEN
# (black, the first pen), then a click on every pixel check_output_picture
# picks, and the answers; checked exactly where the program's buffer meets
# the output pixel for pixel, else near the outline. MODE "exact" requires
# the former.
check_at() {
    local scale="$1" name="$2" required="$3" pen="${4:-#000000}" mode buffer fit area_x area_y presses=() summary=""
    area_x=$((wx + form_area_left)) area_y=$((wy + form_area_top))
    for _ in $(seq 20); do
        # Qt 6.8 draws at the output's whole scale until sway gives it the
        # fractional one.
        read -r buffer fit <<<"$(drawing_scale "$scale")"
        mode=near-outline
        [[ "$fit" == 1:1 && "$buffer" == "$scale" ]] && mode=exact
        sway_shot "$name"
        summary="$("$check" "$shots/$name.png" "$scale" "$buffer" "$area_x" "$area_y" "$pen" corner \
            "$mode" 2>&1)" && break
        sleep 0.3
    done
    [[ "$mode" == exact || "$required" != exact ]] \
        || fail "at scale $scale the program draws at $buffer, $fit to the output"
    "$check" "$shots/$name.png" "$scale" "$buffer" "$area_x" "$area_y" "$pen" corner "$mode" >/dev/null \
        || fail "at scale $scale the drawing area disagrees with the point test: $summary (see $shots/$name.png)"
    echo "scale $scale, drawn at $buffer ($fit), checked $mode, window at ($wx, $wy): $summary"
    mapfile -t presses < <("$check" --presses "$scale" "$buffer" "$area_x" "$area_y")
    ((${#presses[@]} > 100)) || fail "too few pixels to press: ${#presses[@]}"
    for pixel in "${presses[@]}"; do
        press_output "${pixel%,*}" "${pixel#*,}"
    done
    # At a fractional scale sway leaves bits of the mouse pointer where it
    # was; a move in place has it draw the whole window anew.
    place_window "${placed[@]}"
    for _ in $(seq 20); do
        sleep 0.3
        sway_shot "$name-pressed"
        summary="$("$check" "$shots/$name.png" "$scale" "$buffer" "$area_x" "$area_y" "$pen" corner \
            "$mode" "$shots/$name-pressed.png" "${presses[@]}" 2>&1)" && break
    done
    "$check" "$shots/$name.png" "$scale" "$buffer" "$area_x" "$area_y" "$pen" corner "$mode" \
        "$shots/$name-pressed.png" "${presses[@]}" >/dev/null \
        || fail "at scale $scale presses disagree with the pixels pressed: ${summary#*$'\n'} (see $shots/$name-pressed.png)"
    echo "scale $scale: ${summary#*$'\n'}"
}

# run_at SIZE SCALE MODE X Y: a new sway with an output of the size and
# scale and the program, the window moved to (X, Y), the pentagon drawn and
# checked.
run_at() {
    local size="$1" scale="$2" mode="$3"
    stop_all
    begin_session
    start_sway "$size" "$scale"
    start_pointer "$wayland_pointer"
    # No cursor theme, as on a machine without a desktop's icons: Qt 6.4
    # then draws its own cursor at scale 1 whatever the output's, a surface
    # beside the window's that the reading of the log must not take for it.
    mkdir -p "$work/no-cursors"
    XCURSOR_PATH="$work/no-cursors" WAYLAND_DEBUG=client "$pentagon" >"$work/out.log" 2>"$work/err.log" &
    started+=($!)
    for _ in $(seq 100); do
        [[ -n "$(sway_window "$app_id")" ]] && break
        sleep 0.1
    done
    [[ -n "$(sway_window "$app_id")" ]] || fail "no window at scale $scale: $(grep -v '^\[' "$work/err.log")"
    place_window "$4" "$5"
    # «Многоугольник», at its centre.
    press_output "$(to_device $((wx + form_polygon_x)) "$scale" down)" \
        "$(to_device $((wy + form_polygon_y)) "$scale" down)"
    check_at "$scale" "scale-$scale-at-$wx-$wy" "$mode"
    # Only the protocol log and Qt's notes: the program said nothing itself.
    local said
    said="$(program_said "$work/err.log")"
    [[ -z "$said" ]] || fail "the program said at scale $scale: $said"
}

# scale_changed SCALE MODE: the output's scale changed under the running
# program, the window moved near the output's corner, the dots wiped with
# «Очистить» and the picture and presses checked at the new scale. The
# pentagon is drawn again with the pen the last press left, green.
scale_changed() {
    local scale="$1" mode="$2" buffer="" whole
    whole=$(awk -v s="$scale" 'BEGIN { w = int(s); print w < s ? w + 1 : w }')
    sway_output_scale "$scale"
    # Drawn at the new scale: the output's fractional scale, or its whole
    # one above it (Qt 6.4 knows only whole scales).
    for _ in $(seq 50); do
        sleep 0.1
        read -r buffer _ <<<"$(drawing_scale "$scale")"
        [[ ("$buffer" == "$scale" || "$buffer" == "$whole") && -n "$(sway_window "$app_id")" ]] && break
    done
    [[ "$buffer" == "$scale" || "$buffer" == "$whole" ]] \
        || fail "the window draws at $buffer after the output's scale changed to $scale"
    place_window 20 10
    press_output "$(to_device $((wx + form_clear_x)) "$scale" down)" \
        "$(to_device $((wy + form_clear_y)) "$scale" down)"
    check_at "$scale" "changed-to-$scale" "$mode" '#008000'
}

run_at 1920x1200 1 exact 600 300
scale_changed 2 exact
scale_changed 1.5 near-outline
scale_changed 1 exact
run_at 1920x1200 2 exact 100 20
run_at 1920x1200 1.25 near-outline 300 200
run_at 2560x1440 1.5 near-outline 300 200
run_at 2560x1440 1.5 near-outline 301 201
echo "sway: all checks passed (screenshots in $shots)"
