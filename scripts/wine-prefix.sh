#!/usr/bin/env bash
# Makes a Wine prefix ready for the Windows program and its tests: Wine's
# services started, and Arial standing for Liberation Sans, its metric twin,
# as a Windows machine has Arial. Starts Wine's desktop on the current
# DISPLAY, if one is set: windows then appear there.
#   scripts/wine-prefix.sh PREFIX
set -euo pipefail

export WINEPREFIX="$1" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ \
    /d 'Liberation Sans' /f </dev/null >/dev/null 2>&1
