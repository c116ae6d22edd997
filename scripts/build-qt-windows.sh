#!/usr/bin/env bash
# Builds the Qt that the Windows program needs (Core, Gui, Widgets, Test, the
# Windows platform and style plugins, and UiTools), cross-compiled with
# MinGW-w64 from sources, into a cache outside the build tree. A second run
# finds the cache and builds nothing. Prints the Qt's folder last.
#   scripts/build-qt-windows.sh
# PENTAGON_CACHE names the cache (default: ${XDG_CACHE_HOME:-~/.cache}/pentagon).
# PENTAGON_SOURCES names a folder holding qttools-everywhere-src-6.4.2.tar.xz,
# used where Debian's mirror has no qt6-tools sources (default: the
# shared/sources folder beside the checkout).
#
# Sources come from Debian's source packages only (apt-get source, through an
# apt configuration of this script's own that names the deb-src entry, so the
# system's is left as it is) or, for Qt Tools, from that folder; each
# tarball's SHA-256 is checked before it is unpacked.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
qt_version=6.4.2
qtbase_debian_version=6.4.2+dfsg-10
qtbase_tarball=qt6-base_6.4.2+dfsg.orig.tar.xz
qtbase_sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
qttools_tarball=qttools-everywhere-src-6.4.2.tar.xz
qttools_sha256=cf2cc9d7ff2355b65a7f74c597a4d9dc316d2d7697683192657f333843685b1c

# The cache is named by what makes it: the Qt version, this script and the
# toolchain it builds with.
recipe="$(cat "${BASH_SOURCE[0]}" "$root/cmake/mingw-w64.cmake" | sha256sum | cut -c1-12)"
cache="${PENTAGON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pentagon}"
prefix="$cache/qt-$qt_version-mingw-w64-$recipe"
if [[ -f "$prefix/.complete" ]]; then
    echo "qt-windows: using $prefix"
    echo "$prefix"
    exit 0
fi

step() { echo "qt-windows: $(date +%H:%M:%S) $*" >&2; }
work="$cache/work-$recipe"
# What an unfinished or older build left goes.
rm -rf "$cache"/work-* "$prefix"
mkdir -p "$work/downloads"
trap 'step "failed; the unfinished build is in $work"' ERR

verify() { # file sha256
    if ! echo "$2  $1" | sha256sum --check --status; then
        step "$(basename "$1"): SHA-256 is not $2; refusing to unpack it"
        return 1
    fi
}

# A private apt that knows the deb-src entry of the system's own mirror.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | sed 's/#.*//' \
    | grep -oE 'https?://[^ ]*/debian/?( |$)' | grep -v security | head -n 1 | tr -d ' ' || true)"
echo "deb-src ${mirror:-http://deb.debian.org/debian} bookworm main" >"$apt_dir/sources.list"
apt_private=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User="$(id -un)")
step "reading the source index of ${mirror:-http://deb.debian.org/debian}"
"${apt_private[@]}" --error-on=any update >&2

step "downloading qt6-base $qtbase_debian_version"
(cd "$work/downloads" && "${apt_private[@]}" --download-only source "qt6-base=$qtbase_debian_version" >&2)
verify "$work/downloads/$qtbase_tarball" "$qtbase_sha256"

qttools_path=""
if (cd "$work/downloads" && "${apt_private[@]}" --download-only source "qt6-tools" >/dev/null 2>&1); then
    # Debian's own tarball, checked by apt against the signed index.
    qttools_path="$(ls "$work"/downloads/qt6-tools_*.orig.tar.* 2>/dev/null | head -n 1 || true)"
fi
if [[ -z "$qttools_path" ]]; then
    sources="${PENTAGON_SOURCES:-$root/../shared/sources}"
    qttools_path="$sources/$qttools_tarball"
    if [[ ! -f "$qttools_path" ]]; then
        step "Debian's mirror has no qt6-tools sources, and $qttools_path is missing: set PENTAGON_SOURCES"
        exit 1
    fi
    step "Debian's mirror has no qt6-tools sources; using $qttools_path"
    verify "$qttools_path" "$qttools_sha256"
fi

step "unpacking"
mkdir -p "$work/qtbase" "$work/qttools"
tar -xf "$work/downloads/$qtbase_tarball" -C "$work/qtbase" --strip-components=1
tar -xf "$qttools_path" -C "$work/qttools" --strip-components=1

toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DPENTAGON_MINGW_STATIC_RUNTIME=OFF)
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# Only what the program uses; the rest off. Third-party libraries are Qt's
# bundled ones, since the target has none. Debian's tarball has no wintab
# (tablet events), DirectWrite 3 needs Direct2D, and OpenGL loaded at run
# time needs OpenGL.
step "configuring qtbase"
cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja "${toolchain[@]}" "${host[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_gif=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF >"$work/qtbase-configure.log"
step "building qtbase (about 5 minutes on 15 cores, 20 on 2)"
cmake --build "$work/qtbase-build" --parallel
cmake --install "$work/qtbase-build" >/dev/null

# Of Qt Tools only UiTools, the form loader: every tool off, and Network,
# which only the tools need, no longer required.
step "configuring UiTools"
sed -i 's/COMPONENTS BuildInternals Core Network)/COMPONENTS BuildInternals Core)/' \
    "$work/qttools/CMakeLists.txt"
tools_off=()
for tool in assistant clang clangcpp designer distancefieldgenerator kmap2qmap linguist pixeltool \
    qdbus qev qtattributionsscanner qtdiag qtplugininfo; do
    tools_off+=("-DFEATURE_$tool=OFF")
done
"$prefix/bin/qt-cmake" -S "$work/qttools" -B "$work/qttools-build" -G Ninja "${host[@]}" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DPENTAGON_MINGW_STATIC_RUNTIME=OFF \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "${tools_off[@]}" \
    >"$work/qttools-configure.log"
step "building UiTools"
cmake --build "$work/qttools-build" --parallel
cmake --install "$work/qttools-build" >/dev/null

# The licence texts and what built it, for the notes the program ships with.
mkdir -p "$prefix/licenses"
cp -r "$work/qtbase/LICENSES" "$prefix/licenses/qtbase"
cp -r "$work/qttools/LICENSES" "$prefix/licenses/qttools"
{
    echo "Qt $qt_version for x86_64-w64-mingw32, built by scripts/build-qt-windows.sh from:"
    echo "  $qtbase_tarball (Debian's qt6-base $qtbase_debian_version), SHA-256 $qtbase_sha256"
    echo "  $(basename "$qttools_path"), SHA-256 $(sha256sum "$qttools_path" | cut -d' ' -f1)"
} >"$prefix/SOURCES.txt"
rm -rf "$work"
touch "$prefix/.complete"
step "done: $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
