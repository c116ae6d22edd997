#!/usr/bin/env bash
# Installs the packages of dependencies.txt that are not installed yet, as
# root or through sudo. With everything present it installs nothing.
#   scripts/install-deps.sh            what building and running need
#   scripts/install-deps.sh --package  and what making the Debian package needs
#   scripts/install-deps.sh --test     and what the tests need as well
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sections='run'
case "${1:-}" in
    '') ;;
    --package) sections='run|package' ;;
    --test) sections='run|package|test' ;;
    *)
        echo "usage: $0 [--package | --test]" >&2
        exit 2
        ;;
esac

# The package names of the chosen sections, without comments.
mapfile -t wanted < <(awk -v sections="^($sections)\$" '
    { sub(/#.*/, ""); gsub(/[[:space:]]/, "") }
    /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
    $0 != "" && section ~ sections { print }
' "$root/dependencies.txt")

missing=()
for package in "${wanted[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == installed ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    echo "dependencies: all ${#wanted[@]} packages are installed"
    exit 0
fi

if ((EUID == 0)); then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null; then
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
    echo "dependencies: missing ${missing[*]}, and installing them needs root, but there is no sudo." >&2
    echo "dependencies: install them as root, e.g. su -c '$0${1:+ $1}', then run this again as yourself." >&2
    exit 1
fi

echo "dependencies: installing ${missing[*]}"
if ! "${as_root[@]}" apt-get update -q; then
    echo "dependencies: apt-get update failed; cannot install ${missing[*]}" >&2
    exit 1
fi
if ! "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    # Name the packages that fail on their own, so the message says what to fix.
    failed=()
    for package in "${missing[@]}"; do
        "${as_root[@]}" apt-get install -y -q --no-install-recommends "$package" >/dev/null 2>&1 \
            || failed+=("$package")
    done
    echo "dependencies: could not install ${failed[*]:-${missing[*]}}" >&2
    exit 1
fi
