#!/usr/bin/env bash
# Installs what building and running need, builds the program and starts it.
# Needs a graphical session (X11 or Wayland), unless it only answers --help
# or --version.
#   scripts/run.sh [program arguments...]
# BUILD_DIR names the build folder (default: build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

needs_display=yes
display="${DISPLAY:-}"
platform="${QT_QPA_PLATFORM:-}"
previous=""
for argument in "$@"; do
    case "$argument" in -h | --help | -v | --version) needs_display=no ;; esac
    case "$previous" in
        -display | --display) display="$argument" ;;
        -platform | --platform) platform="$argument" ;;
    esac
    previous="$argument"
done
if [[ "$needs_display" == yes && -z "$display" && -z "${WAYLAND_DISPLAY:-}" && -z "$platform" ]]; then
    echo "run: pentagon needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set;" >&2
    echo "run: start it from a desktop's terminal (./scripts/test.sh needs none)." >&2
    exit 1
fi
# A display that is named but cannot be there, where that can be told
# without a client: a local X display has its socket in /tmp/.X11-unix, a
# Wayland display its socket in XDG_RUNTIME_DIR.
if [[ "$needs_display" == yes && -z "$platform" ]]; then
    if [[ "$display" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]]; then
        if [[ ! -S "/tmp/.X11-unix/X${BASH_REMATCH[2]}" ]]; then
            echo "run: pentagon: cannot open display $display (no X server is running there)" >&2
            exit 1
        fi
    elif [[ -z "$display" && -n "${WAYLAND_DISPLAY:-}" ]]; then
        socket="$WAYLAND_DISPLAY"
        [[ "$socket" == /* ]] || socket="${XDG_RUNTIME_DIR:-}${XDG_RUNTIME_DIR:+/}$socket"
        if [[ "$socket" != /* ]]; then
            echo "run: pentagon: cannot open Wayland display $WAYLAND_DISPLAY (XDG_RUNTIME_DIR is not set)" >&2
            exit 1
        elif [[ ! -S "$socket" ]]; then
            echo "run: pentagon: cannot open Wayland display $WAYLAND_DISPLAY (no compositor listens at $socket)" >&2
            exit 1
        fi
    fi
fi

"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"
exec "$build/app/pentagon" "$@"
