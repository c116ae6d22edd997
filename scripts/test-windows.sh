#!/usr/bin/env bash
# Cross-builds for 64-bit Windows with MinGW-w64 what needs no Qt (the
# geometry, its tests and a check of the program's Windows resources) and
# runs it all under Wine through CTest.
#   scripts/test-windows.sh [CMake options...]
# BUILD_DIR names the build folder (default: build-windows).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-windows}"

"$root/scripts/install-deps.sh" --test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DPENTAGON_GUI=OFF "$@"
cmake --build "$build" --parallel

# A Wine of the build's own, quiet.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run, with Wine's services started here:
# otherwise every test starts Wine cold, and the services the first test
# starts hold its output open, so that CTest waits for them.
/usr/lib/wine/wineserver64 -p </dev/null >/dev/null 2>&1
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
/usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
