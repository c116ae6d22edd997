#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
#   scripts/run.sh [program arguments...]
# BUILD_DIR names the build folder (default: build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel --target pentagon
exec "$build/app/pentagon" "$@"
