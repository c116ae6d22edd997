# Shared by the end-to-end scripts, sourced: a private Xvfb on a free
# display, optionally a window manager, the program on Qt's xcb platform,
# and its window's place on the screen. Everything started here is stopped
# when the script exits.

stop_all() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null
    done
    rm -rf "$work"
}

# begin_session: a scratch folder and nothing started yet; a subshell that
# starts a session of its own begins with this too, since it does not
# inherit the exit trap.
begin_session() {
    work="$(mktemp -d)"
    chmod 700 "$work"
    started=()
    trap stop_all EXIT
}
begin_session

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_xvfb WIDTHxHEIGHT: a new X server, which picks a free display itself
# and writes its number to the given file descriptor.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    started+=($!)
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        kill -0 "${started[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s "$work/display" ]] || fail "Xvfb could not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$work"
    echo "Xvfb $1 on $DISPLAY"
}

# start_wm: Openbox, a window manager that frames windows and reports the
# frame's size; waits until it has taken the screen.
start_wm() {
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "the window manager did not start: $(cat "$work/wm.log")"
}

# start_app PENTAGON [ARGUMENTS...]: the program in the background; app_pid
# is its process.
start_app() {
    "$@" >"$work/out.log" 2>"$work/err.log" &
    app_pid=$!
    started+=("$app_pid")
    window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)"
    [[ -n "$window" ]] || fail "no window named Form1 appeared; program said: $(cat "$work/err.log")"
}

# read_geometry: left, top, width and height of the window's client area in
# screen pixels, and frame_left, frame_top, frame_right, frame_bottom of its
# frame (the same without a window manager).
read_geometry() {
    local info extents
    # Give the window manager's placement a moment to settle.
    sleep 0.5
    info="$(xwininfo -id "$window")"
    left="$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")"
    top="$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")"
    width="$(awk '/Width:/ {print $NF}' <<<"$info")"
    height="$(awk '/Height:/ {print $NF}' <<<"$info")"
    # _NET_FRAME_EXTENTS = left, right, top, bottom
    extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' || true)"
    local el=0 er=0 et=0 eb=0
    if [[ -n "${extents// /}" ]]; then
        IFS=', ' read -r el er et eb <<<"$extents"
    fi
    frame_left=$((left - el))
    frame_top=$((top - et))
    frame_right=$((left + width + er))
    frame_bottom=$((top + height + eb))
}

# Pressing and reading the window placed by read_geometry; screenshots go
# to the folder $shots.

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

# Waits until the screen pixel shows the colour, and fails with both
# colours when it does not.
expect_screen_pixel() { # x y colour what
    local got=""
    for _ in $(seq 50); do
        shot check
        got="$(pixel check "$1" "$2")"
        [[ "$got" == "$3" ]] && return 0
        sleep 0.1
    done
    fail "$4: screen pixel ($1, $2) is $got, expected $3 (see $shots/check.png)"
}

click_screen() { xdotool mousemove --sync "$1" "$2" click 1; }
click_area() { click_screen "$(area_x "$1")" "$(area_y "$2")"; }
# The buttons' centres in window coordinates: (61, 513) and (200, 513).
click_polygon() { click_screen $((left + 61)) $((top + 513)); }
click_clear() { click_screen $((left + 200)) $((top + 513)); }
