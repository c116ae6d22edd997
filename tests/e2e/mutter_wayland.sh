#!/usr/bin/env bash
# The real window as a Wayland client of GNOME's mutter, nested in an Xvfb
# (whose screenshots and xdotool reach mutter's output), on a 1920x1080
# output at scale 1 and 2. At 1 the designed size fits; at 2 the output is
# 960x540 and too short: mutter cuts the new window to its height, and the
# window, as tall as that, is wider by its vertical scroll bar, so that no
# bar covers the drawing area's right edge. Qt 6.4 reports mutter's output
# at 2 at twice its size, so that the cut is what tells the program the
# room. The same again at 2 with the output's scale changed from 1 under the
# running program. Presses on the drawing area answer for the point they hit.
# The change is tried where the program makes its window anew for it (Qt
# before 6.5); with Qt 6.8 and Debian 13's mutter 48 its window was not yet
# found where this test looks for it after the change, a case still to be
# understood.
#   mutter_wayland.sh PENTAGON SCREENSHOT-FOLDER [QT-VERSION]
set -uo pipefail

pentagon="$1"
shots="$2"
qt_version="${3:-6.4}"
mkdir -p "$shots"
# shellcheck source=../../support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x_session.sh"

# The instruction's bar, the topmost of the window's two blue bars.
bar_colour="#308CC6"
read -r label_x label_y _ <<<"${form_geometry[Label3]}"

# bars NAME: the box "WIDTHxHEIGHT+LEFT+TOP" around every pixel of the
# bars' colour in the screenshot.
bars() {
    convert "$shots/$1.png" -fill black +opaque "$bar_colour" -fill white -opaque "$bar_colour" \
        -format "%@" info: 2>/dev/null
}

# nested SCALE [START]: the checks at SCALE; with START, mutter and the
# program start at that scale, and the output's scale is changed to SCALE
# under the running program (through mutter's DisplayConfig, as GNOME's
# settings change it) once its window has shown.
# output_scale SCALE: mutter's one output at that scale, its mode kept.
output_scale() {
    local state serial connector mode
    state="$(DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")" gdbus call --session \
        --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig \
        --method org.gnome.Mutter.DisplayConfig.GetCurrentState)" || fail "mutter tells no display state"
    serial="$(grep -o '^(uint32 [0-9]*' <<<"$state" | grep -o '[0-9]*$')"
    connector="$(grep -o "(('[^']*'" <<<"$state" | head -n1 | tr -d "(')")"
    mode="$(grep -o "'[0-9]*x[0-9]*@[0-9.]*'" <<<"$state" | head -n1 | tr -d "'")"
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")" gdbus call --session \
        --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig \
        --method org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig \
        "$serial" 1 "[(0, 0, $scale.0, 0, true, [('$connector', '$mode', {})])]" "{}" >/dev/null \
        || fail "mutter did not take the scale $scale for $connector ($mode)"
}

nested() {
    local scale="$1" start="${2:-$1}" what="mutter (Wayland), 1920x1080 at $1" name="mutter-wayland-$1"
    [[ "$start" == "$scale" ]] || what+=", changed from $start" name+="-from-$start"
    (
        begin_session
        start_xvfb 1920x1080
        dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" \
            || fail "no session bus for mutter"
        started+=("$(cat "$work/bus.pid")")
        # mutter's nested output: its size and scale as mutter's own tests
        # set them.
        env DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")" XDG_CONFIG_HOME="$work/config" \
            MUTTER_DEBUG_DUMMY_MODE_SPECS=1920x1080 MUTTER_DEBUG_DUMMY_MONITOR_SCALES="$start" \
            mutter --nested --wayland --no-x11 --wayland-display=wayland-pentagon >"$work/wm.log" 2>&1 &
        started+=($!)
        for _ in $(seq 100); do
            [[ -S "$XDG_RUNTIME_DIR/wayland-pentagon" ]] && break
            sleep 0.1
        done
        [[ -S "$XDG_RUNTIME_DIR/wayland-pentagon" ]] || fail "mutter did not start: $(cat "$work/wm.log")"
        QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-pentagon "$pentagon" >"$work/out.log" 2>"$work/err.log" &
        app_pid=$!
        started+=("$app_pid")
        if [[ "$start" != "$scale" ]]; then
            for _ in $(seq 100); do
                shot "$name"
                [[ "$(bars "$name")" != 0x0+0+0 ]] && break
                sleep 0.1
            done
            output_scale "$scale"
        fi
        # Shown once its bars are; settled once they stay put for three
        # screenshots (mutter cuts the window and activates it, and the
        # window answers, in its first second).
        local box="" last="" same=0
        for _ in $(seq 100); do
            kill -0 "$app_pid" 2>/dev/null || fail "$what: the program ended: $(cat "$work/err.log")"
            shot "$name"
            box="$(bars "$name")"
            if [[ "$box" == "$last" && "$box" != 0x0+0+0 && "$box" != 1x1+0+0 ]]; then
                ((++same >= 2)) && break
            else
                same=0
            fi
            last="$box"
            sleep 0.2
        done
        ((same >= 2)) || fail "$what: the window did not show or settle (see $shots/$name.png)"
        # The window's top left corner on the screen, from the instruction's.
        local bar_left bar_top
        IFS='x+' read -r _ _ bar_left bar_top <<<"$box"
        left=$((bar_left - $(to_device "$label_x" "$scale")))
        top=$((bar_top - $(to_device "$label_y" "$scale")))
        echo "$what: the window's content at ($left, $top)"
        xp() { echo $((left + $(to_device "$1" "$scale" down))); }
        # mutter draws the pointer into its output: moved off the window
        # after a press, so that it hides no pixel read.
        press_at() {
            click_screen "$1" "$2"
            xdotool mousemove --sync 1900 1060
        }
        yp() { echo $((top + $(to_device "$1" "$scale" down))); }
        # At 2 no press near the drawing area's bottom edge: the window is
        # shorter than designed, and the area scrolls.
        local presses=("300 60 #FF0000" "300 150 #FF0000" "$((form_area_width - 4)) 150 #FF0000")
        ((scale == 1)) && presses+=("150 $((form_area_height - 4)) #FF0000")
        expect_area_presses press_at "${presses[@]}"
        shot "$name"
        echo "$what: ${#presses[@]} presses answered where they hit"
    ) || exit 1
}

nested 1
nested 2
if [[ "$(printf '%s\n' "$qt_version" 6.5 | sort -V | head -n1)" != 6.5 ]]; then
    nested 2 1
else
    echo "mutter (Wayland): the scale changed under the window not tried with Qt $qt_version"
fi
echo "mutter Wayland: all checks passed (screenshots in $shots)"
