#!/usr/bin/env bash
# The figures a user feels, measured on a private Xvfb: the program against
# the same window written directly in plain Qt. Build first (scripts/test.sh
# or cmake --build build).
#   bench/felt.sh [BUILD-DIR]
set -uo pipefail

build="${1:-$(dirname "${BASH_SOURCE[0]}")/../build}"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/x_session.sh"
start_xvfb 1600x1200
"$build/bench/bench_felt" "$build/app/pentagon" "$build/bench/reference_pentagon"
