#!/usr/bin/env bash
# The program natively on KDE's KWin as a Wayland compositor, nested in an
# Xvfb: the X server shows KWin's one output as a window of its own, where
# screenshots and xdotool's presses reach the program's Wayland window.
# KWin draws the window's title bar itself, and a Wayland program learns its
# height only from the room KWin says a window has. On a 1920x1080 output
# at scale 1 the window opens at its designed size; at scale 2 (960x540
# logical) the designed window fits the output but not with KWin's title
# bar, and it shrinks until KWin's whole frame is on the output; as on a
# 1366x768 laptop at scale 2 (683x384), too small for it either way. In each,
# «Многоугольник» pressed draws the pentagon, and presses on the drawing
# area answer for the points they hit.
#   kwin_wayland.sh PENTAGON SCREENSHOT-FOLDER
set -uo pipefail

pentagon="$1"
shots="$2"
mkdir -p "$shots"
# shellcheck source=../../support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x_session.sh"

command -v kwin_wayland >/dev/null || fail "kwin_wayland is missing (package kwin-wayland)"
command -v dbus-send >/dev/null || fail "dbus-send is missing (package dbus-bin)"

# kwin_window: KWin's frame and the program's client area, as FX FY FW FH
# CX CY CW CH in logical output pixels, from a script run in KWin; nothing
# while KWin has no window named Form1. KWin 6 (Debian 13) names a loaded
# script's object and the list of windows otherwise than KWin 5 (Debian 12).
queries=0
kwin_window() {
    local token="pentagon-window-$((++queries))" id
    cat >"$work/window.js" <<SCRIPT
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < windows.length; ++i) {
    var f = windows[i].frameGeometry, c = windows[i].bufferGeometry;
    if (windows[i].caption == "Form1")
        print("$token", f.x, f.y, f.width, f.height, c.x, c.y, c.width, c.height);
}
print("$token", "end");
SCRIPT
    id="$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$work/window.js" string:"$token" \
        | awk '/int32/ { print $2 }')"
    [[ -n "$id" ]] || fail "KWin did not load its script"
    dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run \
        >/dev/null 2>&1 \
        || dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null \
        || fail "KWin did not run its script"
    for _ in $(seq 50); do
        grep -q "$token end" "$work/kwin.log" && break
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript string:"$token" >/dev/null
    awk -v token="$token" '$2 == token && $3 != "end" {
        for (i = 3; i <= NF; ++i) printf "%.0f%s", $i, i < NF ? " " : "\n"
        exit
    }' "$work/kwin.log"
}

# kwin_output: KWin's outputs as it describes them on D-Bus (the same
# words in KWin 5 and 6), one a line: NAME WIDTH HEIGHT SCALE, the size in
# logical pixels.
kwin_output() {
    dbus-send --session --print-reply --dest=org.kde.KWin /KWin org.kde.KWin.supportInformation \
        | awk '/^Screen [0-9]+:$/ { name = ""; geometry = "" }
            /^Name: / { name = $2 }
            /^Geometry: / { split($2, g, /[,x]/); geometry = g[3] " " g[4] }
            /^Scale: / && name != "" && geometry != "" { print name, geometry, $2 }'
}

# read_window: fx ... ch as kwin_window gives them, once they have stayed
# the same for three readings 0.15 s apart; at most 10 s.
read_window() {
    local now
    now="$(settled_reading kwin_window)" || exit 1
    [[ -n "$now" ]] || fail "KWin shows no window named Form1; program said: $(cat "$work/err.log")"
    read -r fx fy fw fh cx cy cw ch <<<"$now"
}

# on_kwin WIDTHxHEIGHT SCALE: the program on KWin's output of that size in
# device pixels, at that scale, checked as the script's head says; its
# screenshots are $shots/NAME.png and $shots/NAME-pentagon.png.
on_kwin() {
    local size="$1" scale="$2" name="kwin-$1-at-$2"
    local ow oh what="KWin Wayland, $1 at $2"
    ow=$(to_logical "${size%x*}" "$scale")
    oh=$(to_logical "${size#*x}" "$scale")
    (
        begin_session
        start_xvfb "$size"
        dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" \
            || fail "no session bus for KWin"
        started+=("$(cat "$work/bus.pid")")
        DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
        export DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$work/config"
        # KWin's file capability (CAP_SYS_RESOURCE) keeps it from starting
        # where the system grants no process that capability (a
        # container); a copy without it runs, named as KWin's own Qt
        # platform requires.
        local kwin=kwin_wayland
        if ! kwin_wayland --version >/dev/null 2>&1; then
            mkdir -p "$work/bin"
            cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
            kwin="$work/bin/kwin_wayland"
        fi
        # KWin 6 sets an output's scale from the output configuration it
        # keeps in XDG_CONFIG_HOME; for an output it has none for it picks
        # one from the output's physical size, which the nested window has
        # not, and that is 1 whatever --scale asked. The configuration
        # names the one nested output with the scale asked; KWin 5 reads
        # no such file and takes --scale.
        mkdir -p "$XDG_CONFIG_HOME"
        cat >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<CONFIG
[
  {"name": "outputs", "data": [{"connectorName": "X11-0", "scale": $scale}]},
  {"name": "setups", "data": []}
]
CONFIG
        # Drawn with QPainter: the X server has no GL that KWin takes.
        # Scripts' print() reaches KWin's log as "js: ...". Its caches in
        # the scratch folder.
        KWIN_COMPOSE=Q QT_LOGGING_RULES="js.debug=true" XDG_CACHE_HOME="$work/cache" \
            XDG_DATA_HOME="$work/data" "$kwin" --x11-display "$DISPLAY" \
            --socket pentagon-kwin --width "$ow" --height "$oh" --scale "$scale" \
            --no-lockscreen --no-global-shortcuts --no-kactivities >"$work/kwin.log" 2>&1 &
        started+=($!)
        # Ready once its socket takes clients and its scripting answers.
        scripting() {
            [[ "$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
                org.freedesktop.DBus.Introspectable.Introspect 2>/dev/null)" == *org.kde.kwin.Scripting* ]]
        }
        for _ in $(seq 100); do
            [[ -S "$XDG_RUNTIME_DIR/pentagon-kwin" ]] && scripting && break
            sleep 0.1
        done
        [[ -S "$XDG_RUNTIME_DIR/pentagon-kwin" ]] && scripting \
            || fail "KWin did not start: $(cat "$work/kwin.log")"
        # The output as KWin has it: the size asked, in logical pixels, at
        # the scale asked.
        local outputs
        outputs="$(kwin_output)"
        echo "$what: KWin's outputs (name, logical size, scale): $outputs"
        [[ "$(wc -l <<<"$outputs")" == 1 ]] && awk -v w="$ow" -v h="$oh" -v s="$scale" \
            '$2 == w && $3 == h && $4 == s { ok = 1 } END { exit !ok }' <<<"$outputs" \
            || fail "$what: KWin did not make one ${ow}x$oh output at scale $scale: ${outputs:-none}"
        echo "$what: KWin's output ${ow}x$oh at scale $scale on $DISPLAY"
        # The program on KWin's Wayland socket only.
        env -u DISPLAY WAYLAND_DISPLAY=pentagon-kwin QT_QPA_PLATFORM=wayland \
            "$pentagon" >"$work/out.log" 2>"$work/err.log" &
        app_pid=$!
        started+=("$app_pid")
        read_window
        echo "$what: frame ${fw}x$fh+$fx+$fy, client ${cw}x$ch+$cx+$cy"
        shot "$name"
        ((fx >= 0 && fy >= 0 && fx + fw <= ow && fy + fh <= oh)) \
            || fail "$what: KWin's frame ${fw}x$fh+$fx+$fy is not wholly on the ${ow}x$oh output"
        ((ch < fh)) || fail "$what: KWin draws no title bar above the client"
        if ((form_width + fw - cw <= ow && form_height + fh - ch <= oh)); then
            [[ "${cw}x$ch" == "${form_width}x$form_height" ]] \
                || fail "$what: client ${cw}x$ch where the designed ${form_width}x$form_height fits"
        else
            ((ch < form_height)) || fail "$what: client ${cw}x$ch, not shorter than designed"
        fi
        # Output pixels of logical points of the client area, on a device
        # pixel inside them; the bottom row keeps its distance from the
        # window's bottom edge.
        xp() { echo $(($(to_device $((cx + $1)) "$scale" down))); }
        yp() { echo $(($(to_device $((cy + $1)) "$scale" down))); }
        local row=$((ch - (form_height - form_polygon_y)))
        local dot_x=$((form_area_left + 300)) dot_y=$((form_area_top + 150))
        click_screen "$(xp "$form_polygon_x")" "$(yp "$row")"
        expect_screen_pixel "$(xp "$dot_x")" "$(yp "$dot_y")" "#FFFFFF" \
            "$what: «Многоугольник» draws the pentagon"
        shot "$name-pentagon"
        local press x y want
        for press in "300 150 #008000" "300 60 #FF0000"; do
            read -r x y want <<<"$press"
            click_screen "$(xp $((form_area_left + x)))" "$(yp $((form_area_top + y)))"
            expect_screen_pixel "$(xp $((form_area_left + x)))" "$(yp $((form_area_top + y)))" \
                "$want" "$what: a press on point ($x, $y) of the drawing area"
        done
        said="$(grep -v '^\[ *[0-9]*\.[0-9]*\]' "$work/err.log" || true)"
        [[ -z "$said" ]] || fail "$what: the program said on standard error: $said"
        echo "$what: fits, the pentagon drawn, presses answered where they hit"
    ) || exit 1
}

on_kwin 1920x1080 1
on_kwin 1920x1080 2
on_kwin 1366x768 2
echo "KWin Wayland: all checks passed (screenshots in $shots)"
