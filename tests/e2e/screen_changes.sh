#!/usr/bin/env bash
# The real window on the screens people have and as they change. After
# every step the window is usable where it is (see expect_usable): exactly
# designed where that fits, shrunk with every control within reach where
# not.
#   screen_changes.sh PENTAGON CASE SCREENSHOT-FOLDER
# CASE is one of
#   designed      Openbox at 1.25, 1.5, 1.75 and 2 (QT_SCALE_FACTOR) and at
#                 Xft.dpi 144, on screens where the design fits;
#   side-by-side  Xorg's dummy device split into two RandR outputs side by
#                 side at ratios 1 and 2, and 1 and 1.5 (a 1366x768 laptop),
#                 with and without a window manager, the window moved both
#                 ways;
#   xfwm4         the same two outputs under Xfce's xfwm4: at ratios 1 and
#                 1.5, and at 1.5 on both, the window dragged across the
#                 edge between them and taken onto the second;
#   resized       the window's one output shrinking to 960x540 and growing
#                 back under it, with and without a window manager;
#   maximised     Fluxbox on a 1366x768 laptop at 1.5, the window maximised.
set -euo pipefail

pentagon="$1"
shots="$3"
mkdir -p "$shots"
# shellcheck source=../../support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x_session.sh"

# move_to X Y: the window's frame to that screen point, as a user drags it
# there; waits until the window has settled on its new screen.
move_to() {
    local before
    before="$(window_state)"
    xdotool windowmove "$window" "$1" "$2"
    wait_settled "$before"
}

# change_output NAME MODE: the output changed under the window; waits until
# the window has answered the change and settled.
change_output() {
    local before
    before="$(window_state)"
    set_output "$1" "$2"
    wait_settled "$before"
}

# designed SCREEN RATIO HOW: Openbox on a screen of that size, the ratio
# asked for by QT_SCALE_FACTOR or by the X resource Xft.dpi.
designed() {
    local screen="$1" ratio="$2" how="$3"
    (
        begin_session
        start_xvfb "$screen"
        start_wm
        if [[ "$how" == Xft.dpi ]]; then
            echo "Xft.dpi: $(awk -v r="$ratio" 'BEGIN { print 96 * r }')" | xrdb -merge
        else
            export QT_SCALE_FACTOR="$ratio"
        fi
        start_app "$pentagon"
        expect_usable "designed-$ratio-$how" "openbox, $screen at $ratio by $how" "$ratio"
    ) || exit 1
}

# side_by_side SECOND-MODE RATIO WM: a second output of that mode and ratio
# right of the first, under that window manager (start_wm's names, or none);
# the window opened on the first, moved onto the second and back.
side_by_side() {
    local mode="$1" ratio="$2" wm="$3"
    local what="1 and $ratio ($mode), window manager: $wm" name="side-$ratio-wm-$wm"
    (
        begin_session
        start_xorg
        set_output DUMMY1 "$mode" --right-of DUMMY0
        [[ "$wm" == none ]] || start_wm "$wm"
        export QT_SCREEN_SCALE_FACTORS="DUMMY0=1;DUMMY1=$ratio"
        start_app "$pentagon"
        expect_usable "$name-opened" "$what, opened" 1
        move_to 2000 60
        expect_usable "$name-moved" "$what, moved to $ratio" "$ratio"
        move_to 100 60
        expect_usable "$name-back" "$what, moved back to 1" 1
        move_to 2000 60
        expect_usable "$name-again" "$what, at $ratio again" "$ratio"
    ) || exit 1
}

# across WM RATIO: a 1366x768 output right of the first, both at the ratio
# (QT_SCALE_FACTOR), under that window manager; the window opened on the
# first and, as soon as it has settled, dragged across the edge between
# them, the most of it on the second: the window moves onto the second, its
# frame at that output's left edge, by as far as the frame must to be
# wholly on it; then moved back to the first, and across again.
across() {
    local wm="$1" ratio="$2"
    local what="$wm, 1920x1080 and 1366x768 at $ratio" name="across-$wm-$ratio"
    # drag_across NAME WHAT: the frame from the first output onto both, most
    # of it on the second; it ends at the second's left edge, or within one
    # logical pixel of it, which the frame's extents may be rounded by at a
    # fractional ratio.
    drag_across() {
        move_to 1700 60
        expect_usable "$1" "$2" "$ratio"
        ((frame_left < 1920 + $(to_device 1 "$ratio"))) \
            || fail "$2: the frame's left edge at $frame_left, not at the second output's 1920"
    }
    (
        begin_session
        start_xorg
        set_output DUMMY1 1366x768 --right-of DUMMY0
        start_wm "$wm"
        export QT_SCALE_FACTOR="$ratio"
        start_app "$pentagon"
        wait_settled ""
        drag_across "$name-across" "$what, dragged across the edge"
        move_to 100 60
        expect_usable "$name-back" "$what, moved back to the first" "$ratio"
        drag_across "$name-again" "$what, dragged across again"
    ) || exit 1
}

# resized WM(yes|no): the window's one output going from 1920x1080 to
# 960x540 and back under it.
resized() {
    local wm="$1"
    local what="screen resized, window manager: $wm" name="resized-wm-$wm"
    (
        begin_session
        start_xorg
        [[ "$wm" == yes ]] && start_wm
        start_app "$pentagon"
        expect_usable "$name-1920" "$what, 1920x1080" 1
        change_output DUMMY0 960x540
        expect_usable "$name-960" "$what, shrunk to 960x540" 1
        change_output DUMMY0 1920x1080
        expect_usable "$name-1920-again" "$what, grown to 1920x1080 again" 1
    ) || exit 1
}

# maximised: Fluxbox on a 1366x768 laptop at 1.5, where the designed height
# does not fit; the window opened, then maximised with the key Fluxbox is
# given for it, as a user presses it.
maximised() {
    local what="fluxbox, 1366x768 at 1.5"
    (
        begin_session
        start_xvfb 1366x768
        echo 'Mod1 F10 :Maximize' >"$work/keys"
        start_fluxbox "$work/keys"
        export QT_SCALE_FACTOR=1.5
        start_app "$pentagon"
        expect_usable fluxbox-opened "$what, opened" 1.5
        local before
        before="$(window_state)"
        xdotool windowactivate --sync "$window" key alt+F10
        wait_settled "$before"
        expect_usable fluxbox-maximised "$what, maximised" 1.5
        ((width >= $(to_device "$form_width" 1.5))) \
            || fail "$what, maximised: client ${width}x$height, not across the screen"
    ) || exit 1
}

case "$2" in
designed)
    designed 1366x768 1.25 QT_SCALE_FACTOR
    designed 1920x1080 1.5 QT_SCALE_FACTOR
    designed 2560x1600 1.75 QT_SCALE_FACTOR
    designed 2560x1600 2 QT_SCALE_FACTOR
    designed 1920x1080 1.5 Xft.dpi
    ;;
side-by-side)
    side_by_side 1920x1080 2 none
    side_by_side 1920x1080 2 openbox
    side_by_side 1366x768 1.5 openbox
    side_by_side 1366x768 1.5 none
    across openbox 1.5
    ;;
xfwm4)
    across xfwm4 1.5
    side_by_side 1366x768 1.5 xfwm4
    ;;
resized)
    resized yes
    resized no
    ;;
maximised) maximised ;;
*) fail "no case $2" ;;
esac
echo "screen changes ($2): all checks passed (screenshots in $shots)"
