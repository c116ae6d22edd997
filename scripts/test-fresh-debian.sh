#!/usr/bin/env bash
# Runs a README command as a newcomer meets it: in a fresh Debian root
# (debootstrap --variant=minbase from the system's own mirror) holding a
# fresh copy of this checkout, as root or as a user with sudo.
#   scripts/test-fresh-debian.sh [--user] SUITE [COMMAND...]
# SUITE is a Debian release's name: bookworm (12), trixie (13). COMMAND runs
# in the copy's top folder (default: ./scripts/test.sh). With --user it runs
# as "newcomer", a normal user who may use sudo (without a password, since
# nobody is there to type one).
#
# Needs root on the host: debootstrap, chroot, and mounts and processes in
# namespaces of the script's own, so nothing it mounts or starts outlives it.
# PENTAGON_CACHE names the cache (default: ${XDG_CACHE_HOME:-~/.cache}/pentagon),
# where a pristine minbase root is kept as a tarball, named by the release,
# the mirror and the day (made again the next day, as a newcomer's would
# be), and the downloaded packages are kept for the next run (apt checks
# each against the mirror's index before using it). The root itself is new
# every run and removed after it; PENTAGON_KEEP_ROOT=1 keeps it.
# PENTAGON_DEBIAN_MIRROR names another mirror. Where DISPLAY names a local
# X display (":N"), its socket is there in the root too, so that
# ./scripts/run.sh can open its window on it. PENTAGON_TEST_DISPLAYS, the
# displays the tests may take, holds in the root too: its X servers share
# the host's abstract sockets.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
as_user=no
if [[ "${1:-}" == --user ]]; then
    as_user=yes
    shift
fi
if (($# < 1)) || [[ ! "$1" =~ ^[a-z]+$ ]]; then
    echo "usage: $0 [--user] SUITE [COMMAND...]" >&2
    exit 2
fi
suite="$1"
shift
(($# > 0)) || set -- ./scripts/test.sh
if ((EUID != 0)); then
    echo "fresh-debian: needs root (debootstrap, chroot and mounts)" >&2
    exit 1
fi
for tool in debootstrap unshare chroot; do
    if ! command -v "$tool" >/dev/null; then
        echo "fresh-debian: $tool is missing (./scripts/install-deps.sh --test installs it)" >&2
        exit 1
    fi
done

step() { echo "fresh-debian: $(date -u +%H:%M:%S) $*"; }
started=$SECONDS

# The system's own mirror, as apt's sources name it.
mirror="${PENTAGON_DEBIAN_MIRROR:-$(cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null \
    | sed 's/#.*//' | grep -oE 'https?://[^ ]*/debian/?( |$)' | grep -v security | head -n 1 \
    | tr -d ' ' || true)}"
mirror="${mirror:-http://deb.debian.org/debian}"
cache="${PENTAGON_CACHE:-${XDG_CACHE_HOME:-${HOME:?}/.cache}/pentagon}/debian"
key="$suite-minbase-$(date -u +%Y%m%d)-$(echo "$mirror" | sha256sum | cut -c1-8)"
tarball="$cache/$key.tar"
archives="$cache/archives-$suite"
mkdir -p "$cache" "$archives/partial"

if [[ ! -f "$tarball" ]]; then
    step "debootstrap --variant=minbase $suite from $mirror"
    rm -rf "$cache/bootstrap-$suite"
    debootstrap --variant=minbase "$suite" "$cache/bootstrap-$suite" "$mirror" \
        >"$cache/bootstrap-$suite.log" 2>&1 || {
        tail -n 20 "$cache/bootstrap-$suite.log"
        step "debootstrap failed; its log is $cache/bootstrap-$suite.log"
        exit 1
    }
    # The packages debootstrap fetched go to the shared download cache.
    mv -f "$cache/bootstrap-$suite"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true
    tar -C "$cache/bootstrap-$suite" -cf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf "$cache/bootstrap-$suite"
    # Older days' roots of this release and mirror are of no more use.
    for old in "$cache/$suite-minbase-"*"-${key##*-}.tar"; do
        [[ "$old" == "$tarball" ]] || rm -f "$old"
    done
fi

fresh="$(mktemp -d "$cache/root-$suite.XXXXXX")"
cleanup() {
    # The mounts lived in the namespace that ended with the run; refuse to
    # remove a root that still has anything mounted below it.
    if grep -qF " $fresh/" /proc/self/mountinfo; then
        step "something is still mounted below $fresh; leaving it"
    elif [[ "${PENTAGON_KEEP_ROOT:-}" == 1 ]]; then
        step "the root is kept in $fresh"
    else
        rm -rf "$fresh"
    fi
}
trap cleanup EXIT
tar -C "$fresh" -xf "$tarball"
# The host's name and name service, as on the machine the root stands for
# (sudo looks up the host's name).
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
cp /etc/hosts "$fresh/etc/hosts"
# As in any chroot, packages start no services: there is no init to own them.
printf '#!/bin/sh\nexit 101\n' >"$fresh/usr/sbin/policy-rc.d"
chmod 755 "$fresh/usr/sbin/policy-rc.d"

# A fresh copy of this checkout: what git tracks, and new files it does not
# ignore; no build folders.
if [[ "$as_user" == yes ]]; then
    home=/home/newcomer
else
    home=/root
fi
[[ "$as_user" == no ]] || chroot "$fresh" useradd --create-home --shell /bin/bash newcomer
mkdir -p "$fresh$home/pentagon"
git -C "$root" ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' file; do [[ -e "$root/$file" ]] && printf '%s\0' "$file"; done \
    | tar -C "$root" --null -T - -cf - | tar -C "$fresh$home/pentagon" -xf -

user=root
setup=""
if [[ "$as_user" == yes ]]; then
    user=newcomer
    setup='apt-get update -q >/dev/null
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q sudo >/dev/null
        echo "newcomer ALL=(ALL:ALL) NOPASSWD: ALL" >/etc/sudoers.d/newcomer
        chmod 440 /etc/sudoers.d/newcomer
        chown -R newcomer:newcomer /home/newcomer'
fi

x_socket=""
display=""
if [[ "${DISPLAY:-}" =~ ^:([0-9]+)(\.[0-9]+)?$ && -S "/tmp/.X11-unix/X${BASH_REMATCH[1]}" ]]; then
    x_socket="/tmp/.X11-unix/X${BASH_REMATCH[1]}"
    display="$DISPLAY"
fi

step "$suite root ready in $((SECONDS - started)) s; running $* as $user"
command_started=$SECONDS
status=0
# A mount and process namespace of the run's own: /proc, /dev, /sys and the
# download cache are mounted into the root for it alone, and every process
# the run leaves (X servers, buses) ends with it.
unshare --mount --pid --fork --kill-child --propagation private \
    env FRESH="$fresh" ARCHIVES="$archives" SETUP="$setup" RUN_AS="$user" X_SOCKET="$x_socket" bash -c '
    set -e
    mount -t proc proc "$FRESH/proc"
    mount --rbind /dev "$FRESH/dev"
    mount --make-rslave "$FRESH/dev"
    mount -t sysfs -o ro sysfs "$FRESH/sys"
    mount -t tmpfs tmpfs "$FRESH/run"
    mount --bind "$ARCHIVES" "$FRESH/var/cache/apt/archives"
    if [[ -n "$X_SOCKET" ]]; then
        mkdir -p "$FRESH/tmp/.X11-unix"
        touch "$FRESH$X_SOCKET"
        mount --bind "$X_SOCKET" "$FRESH$X_SOCKET"
    fi
    if [[ -n "$SETUP" ]]; then chroot "$FRESH" /bin/bash -ec "$SETUP"; fi
    ids="$(chroot "$FRESH" id -u "$RUN_AS"):$(chroot "$FRESH" id -g "$RUN_AS")"
    status=0
    chroot --userspec="$ids" --groups="${ids#*:}" "$FRESH" "$@" || status=$?
    # Downloads the mirror no longer has are of no use to a later run.
    chroot "$FRESH" apt-get -q autoclean >/dev/null 2>&1 || true
    exit "$status"
' _ env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM="${TERM:-dumb}" \
    CI="${CI:-}" ${display:+DISPLAY="$display"} \
    ${PENTAGON_TEST_DISPLAYS:+PENTAGON_TEST_DISPLAYS="$PENTAGON_TEST_DISPLAYS"} \
    bash -c 'cd "$HOME/pentagon" && exec "$@"' _ "$@" \
    || status=$?
step "$* in $suite as $user: exit $status after $((SECONDS - command_started)) s (in all $((SECONDS - started)) s)"
exit "$status"
