#!/usr/bin/env bash
# Installs what is missing, tests included, configures, builds and runs
# every test.
#   scripts/test.sh [CMake options...]
# BUILD_DIR names the build folder (default: build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh" --test
cmake -S "$root" -B "$build" -G Ninja -DPENTAGON_TESTS=ON -DPENTAGON_BENCHMARKS=ON "$@"
cmake --build "$build" --parallel
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
