# Shared by the end-to-end scripts, sourced: a private Xvfb on a free
# display, optionally a window manager, the program on Qt's xcb platform,
# and its window's place on the screen. Everything started here is stopped
# when the script exits.

stop_all() {
    local pid watchdog
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null
    done
    # An X server still going away removes its display's socket, even one a
    # new server on that display has made meanwhile: each has gone before
    # the next session starts, killed outright after five seconds.
    (
        sleep 5
        for pid in "${started[@]}"; do
            kill -KILL "$pid" 2>/dev/null
        done
    ) >/dev/null 2>&1 &
    watchdog=$!
    wait "${started[@]}" 2>/dev/null
    kill "$watchdog" 2>/dev/null
    rm -rf "$work" "${scratch[@]}"
}

# begin_session: a scratch folder (more folders to remove go in scratch)
# and nothing started yet; a subshell that starts a session of its own
# begins with this too, since it does not inherit the exit trap.
begin_session() {
    work="$(mktemp -d)"
    chmod 700 "$work"
    started=()
    scratch=()
    trap stop_all EXIT
}
begin_session

# The program runs in a UTF-8 locale, as on a desktop. Under a locale of
# another encoding ("C", as in a bare root or a service) Qt 6.8 switches to
# C.UTF-8 by itself and says so in four lines on standard error, which is
# checked for the program's own words.
if [[ "$(locale charmap 2>/dev/null)" != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# launch_x NAME SERVER [ARGUMENTS...]: an X server on a free display, which
# it writes to DISPLAY once it takes connections; its output goes to
# $work/NAME.log. The server picks the display itself unless
# PENTAGON_TEST_DISPLAYS (FIRST-LAST) names the only numbers the tests may
# take, on a machine they share with other X servers.
launch_x() {
    local name="$1" candidates=("")
    shift
    if [[ -n "${PENTAGON_TEST_DISPLAYS:-}" ]]; then
        mapfile -t candidates < <(seq -f ':%g' "${PENTAGON_TEST_DISPLAYS%-*}" "${PENTAGON_TEST_DISPLAYS#*-}")
    fi
    local display
    for display in "${candidates[@]}"; do
        : >"$work/display"
        "$@" ${display:+"$display"} -displayfd 3 3>"$work/display" >"$work/$name.log" 2>&1 &
        started+=($!)
        for _ in $(seq 100); do
            [[ -s "$work/display" ]] && break
            kill -0 "${started[-1]}" 2>/dev/null || break
            sleep 0.1
        done
        if [[ -s "$work/display" ]]; then
            export DISPLAY=":$(head -n1 "$work/display")"
            return 0
        fi
    done
    fail "$name could not start: $(tail -n 20 "$work/$name.log")"
}

# start_xvfb WIDTHxHEIGHT: a new Xvfb with one screen of that size. It
# never resets: by default an X server resets when its last client leaves,
# and drops every client still connecting then, so that a window manager
# or program starting while xprop or xdotool polls and leaves cannot open
# the display.
start_xvfb() {
    launch_x xvfb Xvfb -screen 0 "$1x24" -nolisten tcp -noreset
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

# The Wine that runs the Windows program.
wine=/usr/lib/wine/wine64

# windows_packages BUILD-DIR: name, the file name cpack gives the Windows
# program's zip and installer in that build, without .zip or .exe.
windows_packages() {
    name="pentagon-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")-windows-x64"
}

# start_windows_app PROGRAM.EXE: as start_app, through Wine, and the
# window's place read (read_geometry). Wine passes the caller's variables
# on to the program.
start_windows_app() {
    "$wine" "$1" >"$work/out.log" 2>"$work/err.log" &
    app_pid=$!
    started+=("$app_pid")
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)"
    [[ -n "$window" ]] || fail "no window named Form1 appeared; Wine said: $(cat "$work/err.log")"
    read_geometry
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

# start_xorg: a real X server on a dummy video device, which, unlike Xvfb,
# splits its screen into RandR outputs that xrandr adds, places and resizes
# as a user's monitors come and go. It starts with one output, DUMMY0, at
# 1920x1080; its log and configuration stay in the scratch folder.
start_xorg() {
    cat >"$work/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4000 2200
    EndSubSection
EndSection
CONF
    launch_x xorg Xorg -config "$work/xorg.conf" -logfile "$work/xorg-server.log" -nolisten tcp -noreset
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$work"
    xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 || fail "xrandr cannot set the first output"
    echo "Xorg (dummy device) on $DISPLAY"
}

# set_output NAME WIDTHxHEIGHT [xrandr placement...]: turns an output of
# the dummy device on at that mode, or changes it; a mode the server does
# not know yet gets timings at 60 Hz, which no real monitor needs to take.
set_output() {
    local name="$1" mode="$2"
    shift 2
    if ! xrandr --query | grep -A200 "^$name " | grep -q "^   $mode "; then
        if ! xrandr --addmode "$name" "$mode" 2>/dev/null; then
            local w="${mode%x*}" h="${mode#*x}"
            local htotal=$((w + 160)) vtotal=$((h + 30))
            xrandr --newmode "$mode" "$(awk -v t=$((htotal * vtotal)) 'BEGIN { printf "%.2f", t * 60 / 1e6 }')" \
                "$w" $((w + 48)) $((w + 80)) "$htotal" "$h" $((h + 3)) $((h + 8)) "$vtotal" \
                && xrandr --addmode "$name" "$mode" || fail "xrandr cannot offer $mode on $name"
        fi
    fi
    xrandr --output "$name" --mode "$mode" "$@" || fail "xrandr cannot set $name to $mode"
}

# monitor_of X Y: the RandR monitor holding the screen point, as
# "NAME LEFT TOP WIDTH HEIGHT".
monitor_of() {
    xrandr --listmonitors | awk -v x="$1" -v y="$2" 'NR > 1 {
        split($3, g, /[x+]/); split(g[1], w, "/"); split(g[2], h, "/")
        if (x >= g[3] && x < g[3] + w[1] && y >= g[4] && y < g[4] + h[1]) {
            print $NF, g[3], g[4], w[1], h[1]; exit
        }
    }'
}

# start_fluxbox KEYS: Fluxbox, a second window manager with frames and a
# toolbar of its own, which it keeps windows clear of when it maximises;
# its key bindings are those of the file KEYS. Its settings stay in the
# scratch folder; waits until it has taken the screen and set aside the
# toolbar's strip.
start_fluxbox() {
    mkdir -p "$work/fluxbox"
    echo "session.keyFile: $1" >"$work/fluxbox/init"
    HOME="$work/fluxbox" fluxbox -rc "$work/fluxbox/init" >"$work/wm.log" 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
            && xprop -root _NET_WORKAREA 2>/dev/null | grep -q = && return 0
        sleep 0.1
    done
    fail "fluxbox did not start: $(cat "$work/wm.log")"
}

# expect_usable NAME WHAT RATIO: the window as a user meets it, at that
# device-pixel ratio, on the RandR monitor under its frame's centre, or on
# the whole screen where the server has no monitors: the whole frame on it;
# exactly its designed size where that fits with the frame; each control
# where the layout puts it for the window's size, «Многоугольник» pressed
# there drawing the pentagon, the question's bar where it belongs rather
# than under another control; presses on the drawing area answering for the
# point they hit, up to its right and bottom edges in an axis where the
# window has its designed size, which no scroll bar covers. Its screenshots
# are $shots/NAME.png and $shots/NAME-dot.png.
expect_usable() {
    local name="$1" what="$2" ratio="$3" monitor mleft=0 mtop=0 mwidth mheight
    read_geometry
    monitor="$(monitor_of $(((frame_left + frame_right) / 2)) $(((frame_top + frame_bottom) / 2)))"
    if [[ -n "$monitor" ]]; then
        read -r monitor mleft mtop mwidth mheight <<<"$monitor"
    else
        read -r mwidth mheight < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
        monitor=screen
    fi
    echo "$what: on $monitor ${mwidth}x$mheight+$mleft+$mtop, frame ($frame_left, $frame_top)-($frame_right, $frame_bottom), client ${width}x$height"
    ((frame_left >= mleft && frame_top >= mtop && frame_right <= mleft + mwidth
        && frame_bottom <= mtop + mheight)) || fail "$what: the frame is not wholly on $monitor"
    # at A: A logical pixels in device pixels, rounded as Qt rounds sizes;
    # on B: logical B in device pixels, rounded down, for a pixel inside.
    at() { awk -v a="$1" -v r="$ratio" 'BEGIN { printf "%d", a * r + 0.5 }'; }
    on() { awk -v a="$1" -v r="$ratio" 'BEGIN { printf "%d", a * r }'; }
    local lw lh frame_w frame_h
    lw=$(awk -v a="$width" -v r="$ratio" 'BEGIN { printf "%d", a / r + 0.5 }')
    lh=$(awk -v a="$height" -v r="$ratio" 'BEGIN { printf "%d", a / r + 0.5 }')
    frame_w=$((frame_right - frame_left - width))
    frame_h=$((frame_bottom - frame_top - height))
    if (($(at 677) + frame_w <= mwidth && $(at 538) + frame_h <= mheight)); then
        [[ "${width}x$height" == "$(at 677)x$(at 538)" ]] \
            || fail "$what: client ${width}x$height where the designed $(at 677)x$(at 538) fits"
    fi
    xp() { echo $((left + $(on "$1"))); }
    yp() { echo $((top + $(on "$1"))); }
    # The bottom row keeps its designed distance from the bottom edge; the
    # question its distance from the right edge where the window is narrower.
    local dx=$((lw < 677 ? lw - 677 : 0)) row=$((lh - 40))
    # A dot inside the pentagon's place, which «Многоугольник» then paints
    # over: green, or red before the pentagon was ever drawn.
    click_screen "$(xp 308)" "$(yp 166)"
    sleep 0.3
    shot "$name-dot"
    [[ "$(pixel "$name-dot" "$(xp 308)" "$(yp 166)")" =~ ^#(008000|FF0000)$ ]] \
        || fail "$what: a press on the drawing area left no dot (see $shots/$name-dot.png)"
    click_screen "$(xp 61)" "$(yp $((row + 15)))"
    expect_screen_pixel "$(xp 308)" "$(yp 166)" "#FFFFFF" "$what: «Многоугольник» draws the pentagon"
    shot "$name"
    local bar question
    bar="$(pixel "$name" "$(xp 300)" "$(yp 1)")"
    question="$(pixel "$name" "$(xp $((365 + dx)))" "$(yp $((row + 8)))")"
    [[ "$question" == "$bar" ]] \
        || fail "$what: the question's bar is $question at its place, expected $bar (see $shots/$name.png)"
    local press x y want
    local presses=("300 60 #FF0000" "300 150 #008000")
    ((lw >= 677)) && presses+=("660 150 #FF0000")
    ((lh >= 538)) && presses+=("150 476 #FF0000")
    for press in "${presses[@]}"; do
        read -r x y want <<<"$press"
        click_screen "$(xp $((8 + x)))" "$(yp $((16 + y)))"
        expect_screen_pixel "$(xp $((8 + x)))" "$(yp $((16 + y)))" "$want" \
            "$what: a press on point ($x, $y) of the drawing area"
    done
    # «Очистить» wipes the dots for the next check.
    click_screen "$(xp 200)" "$(yp $((row + 15)))"
    expect_screen_pixel "$(xp 308)" "$(yp 76)" "$(pixel "$name" "$(xp 4)" "$(yp 8)")" \
        "$what: «Очистить» wipes the dots"
    echo "$what: usable, ${#presses[@]} presses answered where they hit"
}
