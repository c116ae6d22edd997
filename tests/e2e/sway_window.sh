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
set -uo pipefail

pentagon="$1"
shots="$2"
mkdir -p "$shots"
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

command -v sway >/dev/null || fail "sway is missing (package sway)"
command -v grim >/dev/null || fail "grim is missing (package grim)"

# Sway refuses to run as root: for root, it and the program run as nobody,
# the owner of their runtime folder.
as_user=()

# start_sway: the compositor on a private runtime folder, with no X server
# of its own.
start_sway() {
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if ((EUID == 0)); then
        chmod 711 "$work"
        chown nobody:nogroup "$XDG_RUNTIME_DIR"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    cat >"$work/sway.conf" <<'CONF'
xwayland disable
output HEADLESS-1 mode 1920x1080 position 0 0 scale 2
output HEADLESS-2 mode 1920x1080 position 960 0 scale 1
for_window [title="^Form1$"] floating enable
CONF
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    HOME="$XDG_RUNTIME_DIR" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=2 \
        WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
    started+=($!)
    local socket
    for _ in $(seq 100); do
        SWAYSOCK="$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1)"
        socket="$(compgen -G "$XDG_RUNTIME_DIR/wayland-*" | grep -v '\.lock$' | head -n1)"
        [[ -n "$SWAYSOCK" && -n "$socket" ]] && swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1 && break
        sleep 0.1
    done
    [[ -n "$SWAYSOCK" && -n "$socket" ]] || fail "sway did not start: $(tail -n 20 "$work/sway.log")"
    export SWAYSOCK WAYLAND_DISPLAY="${socket##*/}"
    echo "sway on $WAYLAND_DISPLAY"
}

# read_window: the output the window is on, as output, ox, oy, ow, oh, and
# its client area, as cx, cy, cw, ch, all in logical pixels.
read_window() {
    sleep 1
    read -r output ox oy ow oh cx cy cw ch < <(swaymsg -t get_tree -r | python3 -c '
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
output, window = find(json.load(sys.stdin))
o, r, w = output["rect"], window["rect"], window["window_rect"]
print(output["name"], o["x"], o["y"], o["width"], o["height"],
      r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
')
    [[ -n "${ch:-}" ]] || fail "sway shows no window named Form1"
}

# expect_fitted NAME WHAT: the window designed where its output holds that,
# shrunk to no more than the output where not; the output's screenshot is
# $shots/NAME.png.
expect_fitted() {
    read_window
    echo "$2: on $output ${ow}x$oh+$ox+$oy, client ${cw}x$ch+$cx+$cy"
    grim -o "$output" "$shots/$1.png" || fail "$2: no screenshot"
    if ((ow >= 677 && oh >= 538)); then
        [[ "${cw}x$ch" == 677x538 ]] || fail "$2: client ${cw}x$ch where the designed 677x538 fits"
    else
        ((cw <= ow && ch <= oh && (cw < 677 || ch < 538))) \
            || fail "$2: client ${cw}x$ch on a ${ow}x$oh output"
    fi
}

set_output() { swaymsg output HEADLESS-2 "$@" >/dev/null || fail "sway cannot set HEADLESS-2 to $*"; }
move_to() { swaymsg "[title=\"^Form1\$\"] move absolute position $1 $2" >/dev/null || fail "sway cannot move the window"; }

start_sway
HOME="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=wayland "${as_user[@]}" "$pentagon" >"$work/out.log" 2>"$work/err.log" &
started+=($!)
for _ in $(seq 100); do
    swaymsg -t get_tree -r | grep -q '"name": "Form1"' && break
    sleep 0.1
done
expect_fitted opened "opened on HEADLESS-1 (960x540 at 2)"
move_to 1100 100
expect_fitted moved "moved to HEADLESS-2 (1920x1080 at 1)"
set_output mode 1366x768 scale 1.5
expect_fitted laptop-1.5 "HEADLESS-2 changed to 1366x768 at 1.5"
set_output mode 1366x768 scale 2
expect_fitted laptop-2 "HEADLESS-2 changed to 1366x768 at 2"
set_output mode 1920x1080 scale 1
expect_fitted back "HEADLESS-2 back to 1920x1080 at 1"
move_to 100 0
expect_fitted moved-back "moved back to HEADLESS-1"
said="$(program_said "$work/err.log")"
[[ -z "$said" ]] || fail "the program said on standard error: $said"
echo "sway: all checks passed (screenshots in $shots)"
