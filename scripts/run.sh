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
for argument in "$@"; do
    case "$argument" in -h | --help | -v | --version) needs_display=no ;; esac
done
if [[ "$needs_display" == yes && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" \
    && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "run: pentagon needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set;" >&2
    echo "run: start it from a desktop's terminal (./scripts/test.sh needs none)." >&2
    exit 1
fi

"$root/scripts/install-deps.sh"
# The test tools may be missing: configure without the tests and benchmarks.
cmake -S "$root" -B "$build" -G Ninja -DPENTAGON_TESTS=OFF -DPENTAGON_BENCHMARKS=OFF
cmake --build "$build" --parallel --target pentagon
exec "$build/app/pentagon" "$@"
