#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs;
# then builds the Debian package and checks its files and dependencies.
#   check_install.sh BUILD-DIR
set -uo pipefail

build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

id=org.pentagon.Pentagon
expected=(
    bin/pentagon
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done

cmake --install "$build" --prefix "$work/usr" >"$work/install.log" || fail "cmake --install failed"
for file in "${expected[@]}"; do
    [[ -f "$work/usr/$file" ]] || fail "not installed: $file"
done
for size in 16 32 48 64 128 256; do
    got="$(identify -format '%wx%h' "$work/usr/share/icons/hicolor/${size}x$size/apps/$id.png")"
    [[ "$got" == "${size}x$size" ]] || fail "the ${size}x$size icon is $got"
done
desktop-file-validate "$work/usr/share/applications/$id.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$work/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo does not validate"
grep -qx 'Categories=Education;Math;' "$work/usr/share/applications/$id.desktop" || fail "wrong categories"

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || fail "cpack failed: $(cat "$work/cpack.log")"
deb="$(ls "$work"/deb/*.deb 2>/dev/null | head -n1)"
[[ -n "$deb" ]] || fail "no .deb was built"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6uitools6 fonts-liberation2; do
    grep -q "\b$library\b" <<<"$depends" || fail "the package does not depend on $library"
done
dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
for file in "${expected[@]}"; do
    [[ -f "$work/root/usr/$file" ]] || fail "not in the package: /usr/$file"
done
[[ -x "$work/root/usr/bin/pentagon" ]] || fail "the packaged program is not executable"
echo "install and package: all checks passed"
