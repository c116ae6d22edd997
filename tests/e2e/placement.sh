#!/usr/bin/env bash
# Where the real window opens on real X screens, with and without a window
# manager: at its designed place (170, 118) where the screen has room, and
# wholly on the screen of a 1366x768 laptop at 125 %.
#   placement.sh PENTAGON
set -uo pipefail

pentagon="$1"
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# expect_placement SCREEN SCALE WM(yes|no) WHAT
expect_placement() {
    local screen="$1" scale="$2" wm="$3" what="$4"
    (
        begin_session
        start_xvfb "$screen"
        [[ "$wm" == yes ]] && start_wm
        export QT_SCALE_FACTOR="$scale"
        start_app "$pentagon"
        read_geometry
        local screen_width="${screen%x*}" screen_height="${screen#*x}"
        echo "$what: frame ($frame_left, $frame_top)-($frame_right, $frame_bottom), client ${width}x$height"
        if [[ "$scale" == 1 ]]; then
            [[ "$frame_left,$frame_top" == "170,118" ]] \
                || fail "$what: window at ($frame_left, $frame_top), expected (170, 118)"
            [[ "${width}x$height" == "677x538" ]] \
                || fail "$what: client area ${width}x$height, expected 677x538"
        fi
        ((frame_left >= 0 && frame_top >= 0)) || fail "$what: the window starts off the screen"
        ((frame_right <= screen_width && frame_bottom <= screen_height)) \
            || fail "$what: the window ends at ($frame_right, $frame_bottom), beyond the ${screen} screen"
    ) || exit 1
}

expect_placement 1366x768 1.25 no "small screen at 125 %"
expect_placement 1366x768 1.25 yes "small screen at 125 %, window manager"
expect_placement 1600x1200 1 yes "large screen, window manager"
echo "placement: all checks passed"
