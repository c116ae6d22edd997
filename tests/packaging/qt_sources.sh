#!/usr/bin/env bash
# Where the Qt for Windows takes Qt Tools from, where Debian's mirror has no
# qt6-tools sources: scripts/build-qt-windows.sh --qttools-sources-only, in a
# scratch cache, for each case of the table below. A tarball whose SHA-256
# is not a known one is refused, from a local folder and from a download
# alike; with nothing to take, the error names the file, where to get it and
# its SHA-256.
#   qt_sources.sh SOURCE-DIR
# A genuine tarball for the cases that take one comes from the folder
# PENTAGON_SOURCES names (as .ci/run sets it); without it those are skipped.
set -uo pipefail

script="$1/scripts/build-qt-windows.sh"
tarball=qttools-everywhere-src-6.4.2.tar.xz
release_sha256=a31387916184e4a5ef522d3ea841e8e931cc0f88be0824a7a354a572d5826c68
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$work/good" "$work/corrupt" "$work/empty"
genuine="${PENTAGON_SOURCES:-}/$tarball"
if [[ -n "${PENTAGON_SOURCES:-}" && -f "$genuine" ]]; then
    cp "$genuine" "$work/good/$tarball"
    cp "$genuine" "$work/corrupt/$tarball"
    # One byte changed in the middle.
    size="$(stat -c %s "$genuine")"
    printf '\x5a' | dd of="$work/corrupt/$tarball" bs=1 seek=$((size / 2)) conv=notrunc status=none
else
    genuine=""
    head -c 100000 /dev/urandom >"$work/corrupt/$tarball"
fi

# sources URL expected-status expected-output-pattern
cases=(
    "- file://$work/good/$tarball 0 git archive of the tag v6.4.2"
    "- file://$work/corrupt/$tarball 1 refusing to unpack it"
    "- file://$work/missing/$tarball 1 Download $tarball \\(SHA-256 $release_sha256\\) from https://download.qt.io/"
    "$work/empty file://$work/missing/$tarball 1 nor has $work/empty $tarball"
    "$work/good file://$work/missing/$tarball 0 using $work/good/$tarball"
    "$work/corrupt file://$work/good/$tarball 1 $work/corrupt/$tarball: SHA-256 is neither"
)
ran=0
for entry in "${cases[@]}"; do
    read -r sources url status pattern <<<"$entry"
    if [[ -z "$genuine" && ("$url" == *"/good/"* || "$sources" == *"/good") ]]; then
        echo "skipped (no genuine $tarball): $entry"
        continue
    fi
    environment=(PENTAGON_CACHE="$work/cache" PENTAGON_QTTOOLS_URL="$url")
    [[ "$sources" == - ]] || environment+=(PENTAGON_SOURCES="$sources")
    env -u PENTAGON_SOURCES "${environment[@]}" "$script" --qttools-sources-only \
        >"$work/out" 2>"$work/err"
    got=$?
    if grep -q "using Debian's qt6-tools sources" "$work/err"; then
        echo "Debian's mirror has qt6-tools sources, which come first: nothing else to check"
        exit 77
    fi
    [[ "$got" == "$status" ]] || fail "$entry: exit status $got, expected $status; it said: $(cat "$work/err")"
    grep -Eq -- "$pattern" "$work/err" || fail "$entry: no '$pattern' in what it said: $(cat "$work/err")"
    if [[ "$status" == 0 ]]; then
        taken="$(tail -n 1 "$work/out")"
        cmp -s "$taken" "$genuine" || fail "$entry: it took $taken, not the genuine tarball"
    else
        [[ ! -s "$work/out" ]] || fail "$entry: failed, yet named a tarball: $(cat "$work/out")"
    fi
    ran=$((ran + 1))
done
echo "Qt Tools' sources: $ran cases passed"
