#!/usr/bin/env bash
# End to end in a real X window: starts Xvfb on a free display, runs the
# program on Qt's xcb platform, presses its buttons and its drawing area with
# xdotool, reads the pixels of screenshots, and closes it as a window
# manager's close box does.
#   real_window.sh PENTAGON SEND_WM_DELETE SCREENSHOT-FOLDER
set -uo pipefail

pentagon="$1"
send_wm_delete="$2"
shots="$3"
mkdir -p "$shots"
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""

cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Xvfb picks a free display itself and writes its number to the given fd.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb could not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
echo "Xvfb on $DISPLAY"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
"$pentagon" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!

window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)"
[[ -n "$window" ]] || fail "no window named Form1 appeared; program said: $(cat "$work/err.log")"

geometry="$(xwininfo -id "$window")"
left="$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")"
top="$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")"
width="$(awk '/Width:/ {print $NF}' <<<"$geometry")"
height="$(awk '/Height:/ {print $NF}' <<<"$geometry")"
[[ "$left,$top" == "170,118" ]] || fail "window at ($left, $top), expected (170, 118)"
[[ "${width}x$height" == "677x538" ]] || fail "window ${width}x$height, expected 677x538"

# The application's icon reaches the window manager.
icon="$(xprop -id "$window" -len 8 _NET_WM_ICON)"
[[ "$icon" == *"Icon (256 x 256)"* ]] || fail "the window does not carry the application icon: $icon"

# Screen coordinates of a point of the drawing area, which sits at (8, 16).
area_x() { echo $((left + 8 + $1)); }
area_y() { echo $((top + 16 + $1)); }

shot() { import -window root "$shots/$1.png" || fail "screenshot $1 failed"; }

# The colour of a screen pixel of a screenshot, as #RRGGBB.
pixel() {
    convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}

# Waits until the pixel of the drawing area shows the colour, and fails with
# both colours when it does not.
expect_area_pixel() { # name x y colour what
    local name="$1" x="$2" y="$3" want="$4" what="$5" got=""
    for _ in $(seq 50); do
        shot "$name"
        got="$(pixel "$name" "$(area_x "$x")" "$(area_y "$y")")"
        [[ "$got" == "$want" ]] && return 0
        sleep 0.1
    done
    fail "$what: pixel ($x, $y) of the drawing area is $got, expected $want (see $shots/$name.png)"
}

click_screen() { xdotool mousemove --sync "$1" "$2" click 1; }
click_area() { click_screen "$(area_x "$1")" "$(area_y "$2")"; }
# The buttons' centres in window coordinates: (61, 513) and (200, 513).
click_polygon() { click_screen $((left + 61)) $((top + 513)); }
click_clear() { click_screen $((left + 200)) $((top + 513)); }

shot start
background="$(pixel start $((left + 4)) $((top + 100)))"
expect_area_pixel start 300 200 "$background" "the drawing area starts empty"

click_polygon
expect_area_pixel pentagon 300 200 "#FFFFFF" "the polygon button fills the pentagon white"
[[ "$(pixel pentagon "$(area_x 300)" "$(area_y 98)")" == "$background" ]] \
    || fail "the pentagon reaches above its top corner"
[[ "$(pixel pentagon "$(area_x 300)" "$(area_y 300)")" == "#000000" ]] \
    || fail "the bottom edge is not outlined in black"

click_area 300 200
expect_area_pixel inside 300 200 "#008000" "a press inside leaves a green dot"
click_area 10 10
expect_area_pixel outside 10 10 "#FF0000" "a press outside leaves a red dot"
[[ "$(pixel outside "$(area_x 300)" "$(area_y 200)")" == "#008000" ]] || fail "the green dot vanished"

click_clear
expect_area_pixel cleared 10 10 "$background" "the clear button wipes the red dot"
expect_area_pixel cleared 300 200 "#FFFFFF" "the clear button draws the pentagon again"
[[ "$(pixel cleared "$(area_x 300)" "$(area_y 300)")" == "#008000" ]] \
    || fail "after a press the pentagon is outlined with the green pen"

"$send_wm_delete" "$window" || fail "could not ask the window to close"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program did not end after its window was closed"
fi
wait "$app_pid"
status=$?
app_pid=""
[[ "$status" == 0 ]] || fail "exit code $status after closing the window, expected 0"

echo "real window: all checks passed (screenshots in $shots)"
