#!/usr/bin/env bash
# What run.sh builds is enough to install and to package: a build made by
# scripts/build.sh (run.sh's own build step) installs under a prefix, makes
# the Debian package and removes the install.
#   after_run_build.sh SOURCE-DIR
set -uo pipefail

source="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

BUILD_DIR="$work/build" "$source/scripts/build.sh" >"$work/build.log" 2>&1 \
    || fail "scripts/build.sh failed: $(tail -n 20 "$work/build.log")"
cmake --install "$work/build" --prefix "$work/usr" >"$work/install.log" 2>&1 \
    || fail "cmake --install after run.sh's build failed: $(cat "$work/install.log")"
[[ -x "$work/usr/bin/pentagon" && -f "$work/usr/share/man/man1/pentagon.1.gz" ]] \
    || fail "the install after run.sh's build is incomplete"
(cd "$work/build" && cpack >"$work/cpack.log" 2>&1) || fail "cpack after run.sh's build failed: $(cat "$work/cpack.log")"
ls "$work"/build/pentagon_*.deb >/dev/null 2>&1 || fail "cpack made no package"
# The package and cpack's stage of it, file by file.
package_files() {
    (cd "$work/build" && find pentagon_*.deb _CPack_Packages -type f -print0 | sort -z | xargs -0 sha256sum)
}
packaged="$(package_files)"
[[ "$packaged" == *"/bin/pentagon"* ]] || fail "cpack's stage holds no program: $packaged"
cmake --build "$work/build" --target uninstall >"$work/uninstall.log" 2>&1 \
    || fail "the uninstall target after run.sh's build failed: $(cat "$work/uninstall.log")"
[[ ! -e "$work/usr" ]] || fail "the uninstall target after run.sh's build left $(cd "$work/usr" && find .)"
[[ "$(package_files)" == "$packaged" ]] \
    || fail "the removal touched the package: $(diff <(echo "$packaged") <(package_files))"
echo "after run.sh's build: install, cpack and removal work"
