#!/usr/bin/env bash
# Builds the Qt that the Windows program needs (Core, Gui, Widgets, Test, the
# Windows platform and style plugins, and UiTools), cross-compiled with
# MinGW-w64 from sources, into a cache outside the build tree. A second run
# finds the cache and builds nothing. Prints the Qt's folder last.
#   scripts/build-qt-windows.sh
#   scripts/build-qt-windows.sh --qttools-sources-only
# The second form only finds, fetches and checks Qt Tools' sources, prints
# the tarball's path and builds nothing.
# PENTAGON_CACHE names the cache (default: ${XDG_CACHE_HOME:-~/.cache}/pentagon).
# PENTAGON_SOURCES names a folder that may hold qttools-everywhere-src-6.4.2.tar.xz.
# PENTAGON_QTTOOLS_URL is where that tarball is downloaded from when nothing
# else has it (default: Qt's own archive).
# CMAKE_BUILD_PARALLEL_LEVEL, if set, bounds the build's jobs (default: Ninja's).
#
# qt6-base comes from Debian's source package (apt-get source, through an apt
# configuration of this script's own that names the deb-src entry, so the
# system's is left as it is). Qt Tools comes from the first of: Debian's
# qt6-tools source package; the tarball in PENTAGON_SOURCES; a download of
# Qt's release tarball. Every tarball's SHA-256 is checked before it is
# unpacked.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
qt_version=6.4.2
qtbase_debian_version=6.4.2+dfsg-10
qtbase_tarball=qt6-base_6.4.2+dfsg.orig.tar.xz
qtbase_sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
qttools_tarball=qttools-everywhere-src-6.4.2.tar.xz
# Two tarballs of Qt Tools 6.4.2 go by that name, and either is taken: Qt's
# release tarball, as Qt's archive publishes it, and the tag v6.4.2 as
# `git archive` makes it (what a machine without access to Qt's archive may
# have been given).
qttools_release_url="https://download.qt.io/archive/qt/6.4/$qt_version/submodules/$qttools_tarball"
qttools_release_sha256=a31387916184e4a5ef522d3ea841e8e931cc0f88be0824a7a354a572d5826c68
qttools_git=https://code.qt.io/qt/qttools.git
qttools_commit=2ddbe1df490a4f9a7963a3dc78a8d865165cbf5b
qttools_archive_sha256=cf2cc9d7ff2355b65a7f74c597a4d9dc316d2d7697683192657f333843685b1c
qttools_url="${PENTAGON_QTTOOLS_URL:-$qttools_release_url}"

qttools_only=false
case "${1:-}" in
    '') ;;
    --qttools-sources-only) qttools_only=true ;;
    *)
        echo "usage: $0 [--qttools-sources-only]" >&2
        exit 2
        ;;
esac

# The cache is named by what the built Qt depends on: the Qt version,
# qt6-base's tarball, the build steps (this script from "Building" on) and
# the toolchain. Where the sources come from is left out: any tarball taken
# holds the same sources.
recipe="$({
    echo "$qt_version $qtbase_sha256"
    sed -n '/^# ---- Building/,$p' "${BASH_SOURCE[0]}"
    cat "$root/cmake/mingw-w64.cmake"
} | sha256sum | cut -c1-12)"
cache="${PENTAGON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pentagon}"
prefix="$cache/qt-$qt_version-mingw-w64-$recipe"
use_built() {
    if [[ -f "$prefix/.complete" && "$qttools_only" == false ]]; then
        echo "qt-windows: using $prefix"
        echo "$prefix"
        exit 0
    fi
}
use_built
# One build of a recipe at a time: a second waits for the first and takes
# what it built. Builds of other recipes (other checkouts) share the cache
# and go on beside it.
mkdir -p "$cache"
exec 9>"$cache/.lock-$recipe"
flock 9
use_built

step() { echo "qt-windows: $(date +%H:%M:%S) $*" >&2; }
work="$cache/work-$recipe"
# What an unfinished build of this recipe left goes.
rm -rf "$work"
[[ "$qttools_only" == true ]] || rm -rf "$prefix"
mkdir -p "$work/downloads"
trap 'step "failed; the unfinished build is in $work"' ERR

sha256() { sha256sum "$1" | cut -d' ' -f1; }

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

# Qt Tools: sets qttools_path to a checked tarball and qttools_source to a
# line saying what it is and where it can be had.
qttools_path=""
if (cd "$work/downloads" && "${apt_private[@]}" --download-only source "qt6-tools" >/dev/null 2>&1); then
    # Debian's own tarball, checked by apt against the signed index.
    qttools_path="$(ls "$work"/downloads/qt6-tools_*.orig.tar.* 2>/dev/null | head -n 1 || true)"
    dsc="$(ls "$work"/downloads/qt6-tools_*.dsc 2>/dev/null | head -n 1 || true)"
    qttools_source="$(basename "$qttools_path") (Debian's source package $(basename "${dsc%.dsc}"), \
apt-get source qt6-tools), SHA-256 $(sha256 "$qttools_path")"
    step "using Debian's qt6-tools sources: $(basename "$qttools_path")"
fi
# Which of the two known tarballs FILE is; fails for any other file.
qttools_identify() {
    case "$(sha256 "$1")" in
        "$qttools_release_sha256")
            qttools_source="$qttools_tarball (Qt's release tarball, $qttools_release_url), SHA-256 $qttools_release_sha256" ;;
        "$qttools_archive_sha256")
            qttools_source="$qttools_tarball (git archive of the tag v$qt_version, commit $qttools_commit, \
of $qttools_git), SHA-256 $qttools_archive_sha256" ;;
        *) return 1 ;;
    esac
}
if [[ -z "$qttools_path" && -n "${PENTAGON_SOURCES:-}" ]]; then
    if [[ -f "$PENTAGON_SOURCES/$qttools_tarball" ]]; then
        qttools_identify "$PENTAGON_SOURCES/$qttools_tarball" || {
            step "$PENTAGON_SOURCES/$qttools_tarball: SHA-256 is neither $qttools_release_sha256 (Qt's release" \
                "tarball) nor $qttools_archive_sha256 (git archive of v$qt_version); refusing to unpack it"
            exit 1
        }
        qttools_path="$PENTAGON_SOURCES/$qttools_tarball"
        step "Debian's mirror has no qt6-tools sources; using $qttools_path"
    else
        step "Debian's mirror has no qt6-tools sources, nor has $PENTAGON_SOURCES $qttools_tarball"
    fi
fi
if [[ -z "$qttools_path" ]]; then
    step "downloading $qttools_url"
    if curl --fail --location --silent --show-error --retry 2 --connect-timeout 30 \
        -o "$work/downloads/$qttools_tarball" "$qttools_url" >&2; then
        qttools_identify "$work/downloads/$qttools_tarball" || {
            step "$qttools_url: SHA-256 is $(sha256 "$work/downloads/$qttools_tarball"), neither" \
                "$qttools_release_sha256 (Qt's release tarball) nor $qttools_archive_sha256" \
                "(git archive of v$qt_version); refusing to unpack it"
            exit 1
        }
        qttools_path="$work/downloads/$qttools_tarball"
    else
        step "no Qt Tools $qt_version sources: Debian's mirror has no qt6-tools sources," \
            "${PENTAGON_SOURCES:+$PENTAGON_SOURCES has no $qttools_tarball, }and $qttools_url cannot be downloaded."
        step "Download $qttools_tarball (SHA-256 $qttools_release_sha256) from $qttools_release_url," \
            "put it in a folder and name that folder in PENTAGON_SOURCES."
        exit 1
    fi
fi
if [[ "$qttools_only" == true ]]; then
    echo "$qttools_source" >&2
    echo "$qttools_path"
    exit 0
fi

step "downloading qt6-base $qtbase_debian_version"
(cd "$work/downloads" && "${apt_private[@]}" --download-only source "qt6-base=$qtbase_debian_version" >&2)
if [[ "$(sha256 "$work/downloads/$qtbase_tarball")" != "$qtbase_sha256" ]]; then
    step "$qtbase_tarball: SHA-256 is not $qtbase_sha256; refusing to unpack it"
    exit 1
fi
{
    echo "Qt $qt_version for x86_64-w64-mingw32, built by scripts/build-qt-windows.sh from:"
    echo "  $qtbase_tarball (Debian's qt6-base $qtbase_debian_version, apt-get source" \
        "qt6-base=$qtbase_debian_version), SHA-256 $qtbase_sha256"
    echo "  $qttools_source"
} >"$work/SOURCES.txt"

# ---- Building: from here on, with the toolchain, what names the cache.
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
cmake --build "$work/qtbase-build"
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
cmake --build "$work/qttools-build"
cmake --install "$work/qttools-build" >/dev/null

# The licence texts and what built it, for the notes the program ships with.
mkdir -p "$prefix/licenses"
cp -r "$work/qtbase/LICENSES" "$prefix/licenses/qtbase"
cp -r "$work/qttools/LICENSES" "$prefix/licenses/qttools"
cp "$work/SOURCES.txt" "$prefix/SOURCES.txt"
rm -rf "$work"
touch "$prefix/.complete"
step "done: $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
