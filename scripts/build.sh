#!/usr/bin/env bash
# Configures and builds the program as a user gets it: everything that
# installing and packaging need (the program, its manual page and
# changelog), without the tests and benchmarks, whose tools may be missing.
# Installs nothing.
#   scripts/build.sh [CMake options...]
# BUILD_DIR names the build folder (default: build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja -DPENTAGON_TESTS=OFF -DPENTAGON_BENCHMARKS=OFF "$@"
cmake --build "$build" --parallel
