# shellcheck shell=bash
# Shared by the end-to-end scripts, sourced: a private Xvfb on a free
# display, optionally a window manager, the program on Qt's xcb platform,
# and its window's place on the screen. Everything started here is stopped
# when the script exits; a script adds its own cleanup with at_exit.

session_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# at_exit COMMAND [ARGUMENTS...]: a command the session's end runs, before
# it stops what was started, in the order given; its failure is ignored.
at_exit() {
    on_exit+=("$(printf '%q ' "$@")")
}

stop_all() {
    local pid watchdog command
    for command in "${on_exit[@]}"; do
        eval "$command" || true
    done
    on_exit=()
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    # An X server still going away removes its display's socket, even one a
    # new server on that display has made meanwhile: each has gone before
    # the next session starts, killed outright after five seconds.
    (
        sleep 5
        for pid in "${started[@]}"; do
            kill -KILL "$pid" 2>/dev/null || true
        done
    ) >/dev/null 2>&1 &
    watchdog=$!
    wait "${started[@]}" 2>/dev/null || true
    kill "$watchdog" 2>/dev/null || true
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
    on_exit=()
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

# The window's form as designed, from the file the build generates from the
# form (run through CTest, which names it): form_geometry[NAME] is
# "x y width height" of the widget NAME, and of the window as Root.
declare -A form_geometry=()
# shellcheck source=/dev/null
source "${PENTAGON_FORM_GEOMETRY:?names the form geometry the build generates from the form}" \
    || fail "cannot read the form geometry $PENTAGON_FORM_GEOMETRY"
# form_centre NAME: the centre of a widget, in the window's coordinates.
form_centre() {
    local x y w h
    read -r x y w h <<<"${form_geometry[$1]}"
    echo "$((x + w / 2)) $((y + h / 2))"
}
# The window's designed place and size, the drawing area's, and the
# buttons' centres, all in the window's logical coordinates.
read -r form_left form_top form_width form_height <<<"${form_geometry[Root]}"
read -r form_area_left form_area_top form_area_width form_area_height <<<"${form_geometry[PaintBox1]}"
read -r form_polygon_x form_polygon_y <<<"$(form_centre BitBtn1)"
read -r form_clear_x form_clear_y <<<"$(form_centre BitBtn2)"
export form_left form_top form_width form_height form_area_left form_area_top form_area_width \
    form_area_height form_polygon_x form_polygon_y form_clear_x form_clear_y

# to_device LOGICAL RATIO [round|down] and to_logical DEVICE RATIO
# [round|down]: a length between logical and device pixels at a
# device-pixel ratio, rounded half up, as Qt rounds sizes (round, the
# default), or down, for a pixel inside (down). The one conversion every
# script uses.
to_device() { scale_length "$1" "*" "$2" "${3:-round}"; }
to_logical() { scale_length "$1" / "$2" "${3:-round}"; }
scale_length() {
    awk -v a="$1" -v op="$2" -v r="$3" -v how="$4" 'BEGIN {
        v = op == "*" ? a * r : a / r
        printf "%d", how == "down" ? int(v) : int(v + 0.5)
    }'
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
            DISPLAY=":$(head -n1 "$work/display")"
            export DISPLAY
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

# start_wm [NAME]: Openbox, a window manager that frames windows and
# reports the frame's size; or the X11 manager of GNOME (mutter), KDE
# (kwin) or Xfce (xfwm4, which reads its settings through xfconfd, started
# on the bus), on a session bus of its own, or the tiling i3, their settings
# in the scratch folder. Waits until it has taken the screen.
start_wm() {
    local wm="${1:-openbox}" bus=""
    if [[ "$wm" == mutter || "$wm" == kwin || "$wm" == xfwm4 ]]; then
        XDG_CONFIG_HOME="$work/config" dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" \
            || fail "no session bus for $wm"
        started+=("$(cat "$work/bus.pid")")
        bus="$(head -n1 "$work/bus")"
    fi
    case "$wm" in
    openbox) exec openbox --sm-disable ;;
    mutter) exec env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CONFIG_HOME="$work/config" mutter --x11 --replace --sm-disable ;;
    kwin) exec env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CONFIG_HOME="$work/config" kwin_x11 --replace ;;
    xfwm4) exec env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CONFIG_HOME="$work/config" xfwm4 --replace ;;
    i3)
        printf 'font pango:DejaVu Sans 8\n' >"$work/i3.conf"
        exec env HOME="$work" i3 -c "$work/i3.conf"
        ;;
    esac >"$work/wm.log" 2>&1 &
    started+=($!)
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "the window manager did not start: $(cat "$work/wm.log")"
}

# find_main_window SECONDS: sets window to the program's shown window once
# there is one, within that many seconds, while the program runs. A search
# ends with an X error when a window it looks at goes away meanwhile (Wine
# makes and drops windows of its own while a program starts): it is made
# again until the time is up. mutter 44 and later draw a window's frame in a
# client of their own (mutter-x11-frames) whose frame window bears the same
# name, the program's window inside it: a window marked _MUTTER_FRAME_FOR
# is such a frame, never the program's.
find_main_window() {
    local deadline=$((SECONDS + $1)) found candidate
    window=""
    while [[ -z "$window" ]] && ((SECONDS < deadline)) && kill -0 "$app_pid" 2>/dev/null; do
        found="$(timeout $((deadline - SECONDS + 1)) xdotool search --sync --onlyvisible --name '^Form1$' \
            2>/dev/null || true)"
        for candidate in $found; do
            xprop -id "$candidate" _MUTTER_FRAME_FOR 2>/dev/null | grep -q 'window id' && continue
            window="$candidate"
            break
        done
        [[ -n "$window" ]] || sleep 0.1
    done
}

# start_app PENTAGON [ARGUMENTS...]: the program in the background; app_pid
# is its process.
start_app() {
    "$@" >"$work/out.log" 2>"$work/err.log" &
    app_pid=$!
    started+=("$app_pid")
    find_main_window 20
    [[ -n "$window" ]] || fail "no window named Form1 appeared; program said: $(cat "$work/err.log")"
}

# The Wine that runs the Windows program, and its server.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# start_wine: a Wine prefix of the session's own (WINEPREFIX), made ready
# as scripts/wine-prefix.sh makes one, on the session's X display; its Wine
# server ends with the session.
start_wine() {
    export WINEPREFIX="$work/wine"
    "$session_dir/../scripts/wine-prefix.sh" "$WINEPREFIX" || fail "no Wine prefix"
    at_exit "$wineserver" -k
}

# windows_packages BUILD-DIR: the file name cpack gives the Windows
# program's zip and installer in that build, without .zip or .exe.
windows_packages() {
    echo "pentagon-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")-windows-x64"
}

# start_windows_app PROGRAM.EXE: as start_app, through Wine, and the
# window's place read (read_geometry). Wine passes the caller's variables
# on to the program.
start_windows_app() {
    "$wine" "$1" >"$work/out.log" 2>"$work/err.log" &
    app_pid=$!
    started+=("$app_pid")
    find_main_window 60
    [[ -n "$window" ]] || fail "no window named Form1 appeared; Wine said: $(cat "$work/err.log")"
    read_geometry
}

# window_state: the window's client area and frame extents as the X server
# has them now, in one line.
window_state() {
    echo "$(xwininfo -id "$window" | awk '/Absolute upper-left|Width:|Height:/ {print $NF}' | tr '\n' ' ')" \
        "$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' || true)"
}

# wait_settled [BEFORE]: waits until the window has left the state BEFORE
# (a window_state line; given, say, before a move) and then stays put for
# three readings 0.15 s apart, as it does once the window manager has
# placed it and the program has taken its new screen; at most 10 s.
wait_settled() {
    local before="${1:-}" now last="" same=0
    for _ in $(seq 66); do
        now="$(window_state)"
        if [[ -z "$before" || "$now" != "$before" ]]; then
            before=""
            if [[ "$now" == "$last" ]]; then
                ((++same >= 2)) && return 0
            else
                same=0
            fi
            last="$now"
        fi
        sleep 0.15
    done
}

# read_geometry: left, top, width and height of the window's client area in
# screen pixels, and frame_left, frame_top, frame_right, frame_bottom of its
# frame (the same without a window manager), once the window has settled.
read_geometry() {
    local info extents
    wait_settled ""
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
# to the folder $shots, which the script names.
shots="${shots:-}"

# Screen coordinates of a point of the drawing area.
area_x() { echo $((left + form_area_left + $1)); }
area_y() { echo $((top + form_area_top + $1)); }

# Without the bell import rings once done, which mutter plays as a sound.
shot() { import -silent -window root "$shots/$1.png" || fail "screenshot $1 failed"; }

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
# «Многоугольник» and «Очистить», pressed at their centres.
click_polygon() { click_screen $((left + form_polygon_x)) $((top + form_polygon_y)); }
click_clear() { click_screen $((left + form_clear_x)) $((top + form_clear_y)); }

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
    # The dummy device reports an output connected once it shows a mode, but
    # the server goes on reporting the state it last probed ("disconnected",
    # for an output just turned on) until a client has it probe again. GTK,
    # and with it xfwm4, leaves a disconnected output out of its monitors:
    # it would keep every window within the first output. A query probes,
    # as the monitor's own hot-plug does on a real device.
    xrandr --query >/dev/null || fail "xrandr cannot probe the outputs"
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

# settled_reading COMMAND [BEFORE]: what COMMAND prints, once it is no
# longer BEFORE (a reading taken before a change) and has then stayed the
# same for three readings 0.15 s apart; at most 10 s; empty while COMMAND
# prints nothing. For window systems whose windows the X tools cannot read.
settled_reading() {
    local command="$1" before="${2:-}" now="" last="" same=0
    for _ in $(seq 66); do
        now="$("$command")" || exit 1
        if [[ -n "$now" && "$now" != "$before" ]]; then
            before=""
            if [[ "$now" == "$last" ]]; then
                ((++same >= 2)) && break
            else
                same=0
            fi
            last="$now"
        fi
        sleep 0.15
    done
    echo "$now"
}

# expect_area_presses CLICK PRESS...: each PRESS "X Y COLOUR" a click (the
# command CLICK, given screen coordinates) on point (X, Y) of the drawing
# area, whose screen pixel must then show COLOUR; the caller's xp and yp
# give the screen coordinates of the window's points, its $what names it.
expect_area_presses() {
    local click="$1" press x y want
    shift
    for press in "$@"; do
        read -r x y want <<<"$press"
        "$click" "$(xp $((form_area_left + x)))" "$(yp $((form_area_top + y)))"
        expect_screen_pixel "$(xp $((form_area_left + x)))" "$(yp $((form_area_top + y)))" "$want" \
            "$what: a press on point ($x, $y) of the drawing area"
    done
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
    local lw lh frame_w frame_h designed_w designed_h
    lw=$(to_logical "$width" "$ratio")
    lh=$(to_logical "$height" "$ratio")
    frame_w=$((frame_right - frame_left - width))
    frame_h=$((frame_bottom - frame_top - height))
    designed_w=$(to_device "$form_width" "$ratio")
    designed_h=$(to_device "$form_height" "$ratio")
    if ((designed_w + frame_w <= mwidth && designed_h + frame_h <= mheight)); then
        [[ "${width}x$height" == "${designed_w}x$designed_h" ]] \
            || fail "$what: client ${width}x$height where the designed ${designed_w}x$designed_h fits"
    fi
    # Screen coordinates of a logical point of the window, on a device
    # pixel inside it.
    xp() { echo $((left + $(to_device "$1" "$ratio" down))); }
    yp() { echo $((top + $(to_device "$1" "$ratio" down))); }
    # The bottom row keeps its designed distance from the bottom edge; the
    # question its distance from the right edge where the window is narrower.
    local question_x row
    read -r question_x _ <<<"${form_geometry[Label1]}"
    local dx=$((lw < form_width ? lw - form_width : 0))
    row=$((lh - (form_height - form_polygon_y)))
    # A dot inside the pentagon's place, which «Многоугольник» then paints
    # over: green, or red before the pentagon was ever drawn.
    local dot_x=$((form_area_left + 300)) dot_y=$((form_area_top + 150)) dot=""
    click_screen "$(xp "$dot_x")" "$(yp "$dot_y")"
    local look own=""
    for look in $(seq 30); do
        shot "$name-dot"
        dot="$(pixel "$name-dot" "$(xp "$dot_x")" "$(yp "$dot_y")")"
        [[ "$dot" =~ ^#(008000|FF0000)$ ]] && break
        # mutter, short of the processor, now and then leaves the window's
        # first change after it was shown off the screen until it next
        # repaints the window's frame. Where the window's own pixels show
        # the dot, the pointer passes over the frame's buttons, which
        # mutter repaints, and back.
        if ((look == 10)); then
            import -silent -window "$window" "$shots/$name-own.png" || fail "screenshot $name-own failed"
            own="$(pixel "$name-own" "$(to_device "$dot_x" "$ratio" down)" "$(to_device "$dot_y" "$ratio" down)")"
            if [[ "$own" =~ ^#(008000|FF0000)$ ]]; then
                echo "$what: the window shows its dot, the screen not yet: the frame repainted"
                xdotool mousemove --sync $((frame_right - 12)) $((frame_top + 12)) sleep 0.2 \
                    mousemove --sync "$(xp "$dot_x")" "$(yp "$dot_y")"
            fi
        fi
        sleep 0.1
    done
    [[ "$dot" =~ ^#(008000|FF0000)$ ]] \
        || fail "$what: a press on the drawing area left no dot on the screen (see $shots/$name-dot.png)${own:+, the pixel in the window itself $own}"
    click_screen "$(xp "$form_polygon_x")" "$(yp "$row")"
    expect_screen_pixel "$(xp "$dot_x")" "$(yp "$dot_y")" "#FFFFFF" "$what: «Многоугольник» draws the pentagon"
    shot "$name"
    local bar question
    bar="$(pixel "$name" "$(xp 300)" "$(yp 1)")"
    question="$(pixel "$name" "$(xp $((question_x + 5 + dx)))" "$(yp $((row - 7)))")"
    [[ "$question" == "$bar" ]] \
        || fail "$what: the question's bar is $question at its place, expected $bar (see $shots/$name.png)"
    local presses=("300 60 #FF0000" "300 150 #008000")
    # Near the drawing area's right and bottom edges, where no scroll bar
    # may cover them.
    ((lw >= form_width)) && presses+=("$((form_area_width - 4)) 150 #FF0000")
    ((lh >= form_height)) && presses+=("150 $((form_area_height - 4)) #FF0000")
    expect_area_presses click_screen "${presses[@]}"
    # «Очистить» wipes the dots for the next check.
    click_screen "$(xp "$form_clear_x")" "$(yp "$row")"
    expect_screen_pixel "$(xp "$dot_x")" "$(yp $((form_area_top + 60)))" "$(pixel "$name" "$(xp 4)" "$(yp 8)")" \
        "$what: «Очистить» wipes the dots"
    echo "$what: usable, ${#presses[@]} presses answered where they hit"
}
