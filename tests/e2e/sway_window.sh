#!/usr/bin/env bash
# The program natively on sway, a Wayland compositor, run headless with two
# outputs side by side, at scales 2 and 1, and the window floating: opened,
# moved onto the other output, that output changed under it to a 1366x768
# laptop at 150 % and at 200 % and back, and the window moved back. After
# every step the window has its designed logical size where the output
# holds it, and is no larger than the output where not. Sway keeps a
# floating window's place when its output changes, and a Wayland program
# can neither know nor set it; nor does it learn the size of sway's title
# bar and borders, so a window as large as its output reaches beyond it by
# those. The headless seat has no pointer: presses are tested on X11.
#   sway_window.sh PENTAGON SCREENSHOT-FOLDER
set -euo pipefail

pentagon="$1"
shots="$2"
mkdir -p "$shots"
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=../../support/x_session.sh
source "$here/../../support/x_session.sh"
# shellcheck source=../../support/sway_session.sh
source "$here/../../support/sway_session.sh"

# window_on_output: the output the window is on, as NAME X Y WIDTH HEIGHT,
# and its client area, as X Y WIDTH HEIGHT, all in logical pixels; nothing
# while sway shows no window named Form1.
window_on_output() {
    swaymsg -t get_tree -r | python3 -c '
import json, sys
def find(node, output=None):
    if node.get("type") == "output":
        output = node
    if node.get("name") == "Form1":
        return output, node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child, output)
        if found:
            return found
found = find(json.load(sys.stdin))
if found:
    output, window = found
    o, r, w = output["rect"], window["rect"], window["window_rect"]
    print(output["name"], o["x"], o["y"], o["width"], o["height"],
          r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
'
}

# read_window [BEFORE]: output, ox, oy, ow, oh and cx, cy, cw, ch as
# window_on_output gives them, once the window has left the state BEFORE
# (a line of window_on_output, given before a change) and then stayed so
# for three readings 0.15 s apart; at most 10 s.
read_window() {
    local now
    now="$(settled_reading window_on_output "${1:-}")" || exit 1
    [[ -n "$now" ]] || fail "sway shows no window named Form1"
    read -r output ox oy ow oh cx cy cw ch <<<"$now"
}

# expect_fitted NAME WHAT [BEFORE]: the window designed where its output
# holds that, shrunk to no more than the output where not, once it has
# answered a change from BEFORE; the output's screenshot is $shots/NAME.png.
expect_fitted() {
    read_window "${3:-}"
    echo "$2: on $output ${ow}x$oh+$ox+$oy, client ${cw}x$ch+$cx+$cy"
    grim -o "$output" "$shots/$1.png" || fail "$2: no screenshot"
    if ((ow >= form_width && oh >= form_height)); then
        [[ "${cw}x$ch" == "${form_width}x$form_height" ]] \
            || fail "$2: client ${cw}x$ch where the designed ${form_width}x$form_height fits"
    else
        ((cw <= ow && ch <= oh && (cw < form_width || ch < form_height))) \
            || fail "$2: client ${cw}x$ch on a ${ow}x$oh output"
    fi
}

set_output() { swaymsg output HEADLESS-2 "$@" >/dev/null || fail "sway cannot set HEADLESS-2 to $*"; }
move_to() { swaymsg "[title=\"^Form1\$\"] move absolute position $1 $2" >/dev/null || fail "sway cannot move the window"; }

# Two outputs side by side: HEADLESS-1 at scale 2, HEADLESS-2 at 1.
start_sway 1920x1080 2 1920x1080 1
"$pentagon" >"$work/out.log" 2>"$work/err.log" &
started+=($!)
expect_fitted opened "opened on HEADLESS-1 (960x540 at 2)"
state="$(window_on_output)"
move_to 1100 100
expect_fitted moved "moved to HEADLESS-2 (1920x1080 at 1)" "$state"
state="$(window_on_output)"
set_output mode 1366x768 scale 1.5
expect_fitted laptop-1.5 "HEADLESS-2 changed to 1366x768 at 1.5" "$state"
state="$(window_on_output)"
set_output mode 1366x768 scale 2
expect_fitted laptop-2 "HEADLESS-2 changed to 1366x768 at 2" "$state"
state="$(window_on_output)"
set_output mode 1920x1080 scale 1
expect_fitted back "HEADLESS-2 back to 1920x1080 at 1" "$state"
state="$(window_on_output)"
move_to 100 0
expect_fitted moved-back "moved back to HEADLESS-1" "$state"
said="$(program_said "$work/err.log" || true)"
[[ -z "$said" ]] || fail "the program said on standard error: $said"
echo "sway: all checks passed (screenshots in $shots)"
