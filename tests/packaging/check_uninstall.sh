#!/usr/bin/env bash
# Removal loses nothing of the user's. A build of its own (so that its
# uninstall target, which removes every prefix the build installed into,
# meets no install of anyone else's) is installed with the real
# `cmake --install` under a table of prefixes, as users name them, and in
# each the user's situations are played out: files of the user's in the
# folders the install made and beside the prefix, installed files changed or
# replaced by links, the user's own files where the install would write, an
# install that fails midway. Then the real uninstall target runs, and every
# installed file must be gone and every file of the user's there, with its
# content. Last, records that lie, and naming one prefix.
#   check_uninstall.sh SOURCE-DIR
set -uo pipefail

# As root, in a mount namespace of its own: what the cases mount ends with
# the test, however it ends.
if ((EUID == 0)) && [[ -z "${PENTAGON_REMOVAL_OWN_MOUNTS-}" ]] && command -v unshare >/dev/null \
    && unshare --mount --propagation private true 2>/dev/null; then
    PENTAGON_REMOVAL_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

source_dir="$(cd "$1" && pwd)"
uninstall="$source_dir/cmake/uninstall.sh"
work="$(mktemp -d)"
mounts=()
# shellcheck disable=SC2154 # m is the loop's own, within the trap
trap 'for m in "${mounts[@]}"; do mountpoint -q "$m" && umount -l "$m"; done; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

build="$work/build"
cmake -S "$source_dir" -B "$build" -G Ninja -DPENTAGON_TESTS=OFF -DPENTAGON_BENCHMARKS=OFF \
    >"$work/configure.log" 2>&1 || fail "configuring failed: $(tail -n 20 "$work/configure.log")"
cmake --build "$build" --parallel 2 >"$work/build.log" 2>&1 \
    || fail "building failed: $(tail -n 20 "$work/build.log")"

problems=()
problem() {
    problems+=("$label / $situation: $*")
}

# What an install writes, relative to the prefix, from one into a plain one.
cmake --install "$build" --prefix "$work/reference" >/dev/null 2>&1 || fail "the reference install failed"
installed=()
while IFS= read -r -d '' file; do
    installed+=("${file#./}")
done < <(cd "$work/reference" && find . -type f -print0)
((${#installed[@]} >= 10)) || fail "the reference install wrote only ${#installed[@]} files"
bash "$uninstall" "$build" "$work/reference" >/dev/null || fail "the reference install was not removed"

desktop=share/applications/org.pentagon.Pentagon.desktop
icon=share/icons/hicolor/48x48/apps/org.pentagon.Pentagon.png
manual=share/man/man1/pentagon.1.gz
metainfo=share/metainfo/org.pentagon.Pentagon.metainfo.xml
svg=share/icons/hicolor/scalable/apps/org.pentagon.Pentagon.svg

# The prefix as given to --prefix (arg) and where the files land (where),
# for the case folder c.
set_prefix() {
    where=""
    case "$label" in
        plain) arg="$c/usr" ;;
        brackets) arg="$c/opt[1]" ;;
        open-bracket) arg="$c/open[x" ;;
        close-bracket) arg="$c/close]x" ;;
        cyrillic) arg="$c/x/apps-тест" ;;
        all-cyrillic) arg="$c/x/тест" ;;
        semicolon) arg="$c/semi;colon" ;;
        quotes-spaces) arg="$c/my \"quoted\" 'prefix' with spaces" ;;
        glob-dash) arg="$c/-rf * ?x" ;;
        newline) arg="$c/new"$'\n'"line" ;;
        relative)
            # The user's folders of the same name under the build folder,
            # where the uninstall target runs, stay.
            mkdir -p "$build/rel/share/applications"
            arg=rel
            where="$c/rel"
            ;;
        symlink)
            mkdir -p "$c/real"
            ln -s real "$c/link"
            arg="$c/link"
            where="$c/real"
            ;;
    esac
    [[ -n "$where" ]] || where="$arg"
    given="$arg"
    [[ "$arg" == /* ]] || given="$c/$arg"
}
prefixes=(plain brackets open-bracket close-bracket cyrillic all-cyrillic semicolon quotes-spaces
    glob-dash newline relative symlink)

# What a folder holds, entry by entry: its name, type, mode and owner, a
# link's target, a file's checksum; never what a file system says of a
# folder's size or times.
snapshot() {
    (
        cd "$1" || exit
        find . -mindepth 1 -print0 2>/dev/null | LC_ALL=C sort -z | while IFS= read -r -d '' entry; do
            printf '%q %s' "$entry" "$(stat -c '%F %a %U:%G' -- "$entry")"
            if [[ -L "$entry" ]]; then
                printf ' -> %q' "$(readlink -- "$entry")"
            elif [[ -f "$entry" ]]; then
                printf ' %s' "$(sha256sum 2>/dev/null <"$entry" || echo unreadable)"
            fi
            printf '\n'
        done
    )
}
# That FOLDER holds what the snapshot BEFORE says, naming what was lost or
# changed (<) and what appeared (>) by WHAT.
same_as() {
    local after
    after="$(snapshot "$2")"
    [[ "$1" == "$after" ]] || problem "$3 changed $2: $(diff <(echo "$1") <(echo "$after") | grep '^[<>]')"
}

# Files of the user's beside the prefix, where the faults of lists, globs
# and encodings reached: what a prefix's ASCII runs, its part before a
# semicolon or its brackets read as a pattern name.
beside=(outside semi x/apps- opt1/bin/pentagon usr-)
put_beside() {
    local file
    for file in "${beside[@]}"; do
        mkdir -p "$(dirname "$c/$file")"
        printf 'the user'\''s %s\n' "$file" >"$c/$file"
    done
}
check_beside() {
    local file
    for file in "${beside[@]}"; do
        [[ "$(cat "$c/$file" 2>/dev/null)" == "the user's $file" ]] || problem "the user's $c/$file is lost"
    done
    if [[ "$label" == relative ]]; then
        [[ -d "$build/rel/share/applications" ]] || problem "the user's folders under the build folder are gone"
    fi
}

# Each case in a folder of its own, its logs beside it, so that the test
# writes nothing into what it looks at.
new_case() {
    situation="$1"
    c="$work/case-$label-$situation"
    log="$work/logs/$label-$situation"
    mkdir -p "$c" "$log"
    set_prefix
    put_beside
}
install_into() {
    (cd "$c" && cmake --install "$build" --prefix "$arg") >"$log/install.log" 2>&1
}
uninstall_all() {
    (cd "$c" && cmake --build "$build" --target uninstall) >"$log/uninstall.log" 2>&1
}
# Every installed file gone but those named.
check_removed() {
    local file name spared
    for file in "${installed[@]}"; do
        spared=0
        for name in "$@"; do
            [[ "$file" == "$name" ]] && spared=1
        done
        ((spared)) || [[ ! -e "$where/$file" && ! -L "$where/$file" ]] || problem "left installed: $file"
    done
}
# Nothing recorded is left in the build.
check_forgotten() {
    uninstall_all
    grep -q 'nothing was installed from this build' "$log/uninstall.log" \
        || problem "a record is left: $(cat "$log/uninstall.log")"
}
# The prefix made by the install is gone; one that was there stays, empty.
check_prefix_gone() {
    if [[ "$label" == symlink ]]; then
        [[ -L "$c/link" && -d "$c/real" && -z "$(ls -A "$c/real")" ]] || problem "the linked prefix is not as it was"
    else
        [[ ! -e "$where" ]] || problem "left: $(cd "$where" && find . | head -n 5)"
    fi
}

for label in "${prefixes[@]}"; do
    # Installed, then the user puts files into the folders it made, changes
    # one installed file and replaces another by a link out of the prefix.
    new_case lived-in
    install_into || problem "the install failed: $(cat "$log/install.log")"
    for file in "${installed[@]}"; do
        [[ -f "$where/$file" ]] || problem "not installed: $file"
    done
    mine=(share/icons/hicolor/48x48/apps/mine.png share/doc/pentagon/notes bin/own-tool "$metainfo")
    for file in "${mine[@]}"; do
        printf 'the user'\''s %s\n' "$file" >"$where/$file"
    done
    mkdir "$where/share/man/man1/empty-but-mine"
    rm "$where/$svg"
    ln -s "$c/outside" "$where/$svg"
    uninstall_all || problem "the removal failed: $(cat "$log/uninstall.log")"
    check_removed "$metainfo" "$svg"
    for file in "${mine[@]}"; do
        [[ "$(cat "$where/$file" 2>/dev/null)" == "the user's $file" ]] || problem "the user's $file is lost"
    done
    [[ -d "$where/share/man/man1/empty-but-mine" ]] || problem "the user's empty folder is gone"
    [[ -L "$where/$svg" && "$(readlink "$where/$svg")" == "$c/outside" ]] || problem "the user's link is gone"
    for gone in share/applications share/icons/hicolor/16x16 share/icons/hicolor/256x256; do
        [[ ! -e "$where/$gone" ]] || problem "an emptied folder the install made is left: $gone"
    done
    grep -qF "kept $where/$metainfo: changed since it was installed" "$log/uninstall.log" \
        || problem "the changed file is not said to be kept: $(cat "$log/uninstall.log")"
    grep -qF "kept $where/$svg: a symbolic link now" "$log/uninstall.log" \
        || problem "the link is not said to be kept: $(cat "$log/uninstall.log")"
    grep -qF "removed $((${#installed[@]} - 2)) files" "$log/uninstall.log" \
        || problem "the count is wrong: $(tail -n 1 "$log/uninstall.log")"
    check_beside
    check_forgotten

    # Installed and removed, nothing else: the prefix the install made goes.
    new_case clean
    install_into || problem "the install failed: $(cat "$log/install.log")"
    uninstall_all || problem "the removal failed: $(cat "$log/uninstall.log")"
    check_prefix_gone
    check_beside

    # The user's own files where the install would write: it refuses,
    # names them, and writes nothing.
    new_case occupied
    for file in "$desktop" "$icon" "$manual"; do
        mkdir -p "$(dirname "$where/$file")"
        printf 'the user'\''s %s\n' "$file" >"$where/$file"
    done
    before="$(snapshot "$c")"
    install_into && problem "the install overwrote the user's files"
    for file in "$desktop" "$icon" "$manual"; do
        grep -qF "$given/$file" "$log/install.log" || problem "the refusal does not name $file: $(cat "$log/install.log")"
        [[ "$(cat "$where/$file")" == "the user's $file" ]] || problem "the user's $file is lost"
    done
    same_as "$before" "$c" "the refused install"
    check_forgotten
    check_beside

    # A file of the user's where a folder goes: the install fails midway.
    # The removal undoes what it wrote; once the file is moved away, an
    # install and a removal leave nothing behind.
    new_case failed
    mkdir -p "$where/share"
    echo "the user's man" >"$where/share/man"
    install_into && problem "the install did not fail"
    [[ -f "$where/bin/pentagon" ]] || problem "the install did not get as far as the program"
    uninstall_all || problem "the removal failed: $(cat "$log/uninstall.log")"
    check_removed
    [[ "$(cat "$where/share/man")" == "the user's man" ]] || problem "the user's share/man is lost"
    left="$(cd "$where" && find . -mindepth 1 ! -path ./share ! -path ./share/man)"
    [[ -z "$left" ]] || problem "the failed install left: $left"
    rm "$where/share/man"
    rmdir "$where/share"
    install_into || problem "the install after moving the file away failed: $(cat "$log/install.log")"
    uninstall_all || problem "the removal failed: $(cat "$log/uninstall.log")"
    [[ -z "$(ls -A "$where")" ]] || problem "left after the second install: $(cd "$where" && find .)"
    check_beside
    check_forgotten
done

# Records that say more than the install wrote: files and folders outside
# the prefix, named outright and by "..", and a folder of the prefix that
# the user replaced by a link to a copy of it. Nothing outside is touched.
label=plain
new_case lying-record
install_into || problem "the install failed: $(cat "$log/install.log")"
record="$(ls "$build"/installs/*)"
hex() {
    printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'
}
sum="$(sha256sum <"$c/outside")"
mkdir "$c/victim-folder" "$where/share/victim-folder"
# The lies go before the record's last line, the mark that it is whole.
sed -i '$d' "$record"
{
    echo "file $(hex ../outside) ${sum%% *}"
    echo "file $(hex "share/../../outside") ${sum%% *}"
    echo "file $(hex "$c/outside") ${sum%% *}"
    echo "file $(hex "/$c/outside") ${sum%% *}"
    echo "folder $(hex ../victim-folder)"
    echo "folder $(hex share/../../victim-folder)"
    echo "folder $(hex share/victim-folder/..)"
    echo "file $(hex 'a]b$(touch pwned)'$'\n''`touch pwned`') ${sum%% *}"
    echo end
} >>"$record"
cp -a "$where/share/doc" "$c/doc-copy"
rm -r "$where/share/doc"
ln -s "$c/doc-copy" "$where/share/doc"
uninstall_all || problem "the removal failed: $(cat "$log/uninstall.log")"
check_beside
[[ -d "$c/victim-folder" && -d "$where/share/victim-folder" ]] || problem "a folder outside the record's reach was removed"
for file in copyright changelog.gz; do
    [[ -f "$c/doc-copy/pentagon/$file" ]] || problem "removed through a link: doc-copy/pentagon/$file"
done
[[ -L "$where/share/doc" ]] || problem "the link to the copy is gone"
[[ ! -e "$c/pwned" && ! -e "$build/pwned" ]] || problem "a name in the record was run as a command"
check_forgotten

# A record that is not one (empty, or of an older kind) is said, and the
# records beside it are still done.
new_case unreadable-record
arg="$c/one" where="$c/one" install_into || problem "the install into one failed"
arg="$c/two" where="$c/two" install_into || problem "the install into two failed"
: >"$build/installs/empty.record"
uninstall_all && problem "an unreadable record passed in silence"
grep -qF "$build/installs/empty.record is not a whole record" "$log/uninstall.log" \
    || problem "the unreadable record is not named: $(cat "$log/uninstall.log")"
[[ ! -e "$c/one" && ! -e "$c/two" ]] || problem "an install beside the unreadable record was not removed"
rm "$build/installs/empty.record"
check_forgotten

# One prefix, named by a link to it, relatively and through CMake; a prefix
# with nothing recorded is said in one line, with an error.
new_case one-prefix
for name in one two three; do
    arg="$c/$name" install_into || problem "the install into $name failed"
done
ln -s one "$c/link-to-one"
cmake -D PENTAGON_BINARY_DIR="$build" -D PREFIX="$c/link-to-one" -P "$source_dir/cmake/uninstall.cmake" \
    >"$log/one.log" 2>&1 || problem "removing one by a link failed: $(cat "$log/one.log")"
[[ ! -e "$c/one" && -f "$c/two/bin/pentagon" && -f "$c/three/bin/pentagon" ]] \
    || problem "the removal by a link did not remove just that prefix"
(cd "$c/three" && cmake -D PENTAGON_BINARY_DIR="$build" -D PREFIX=../two -P "$source_dir/cmake/uninstall.cmake") \
    >"$log/two.log" 2>&1 \
    || problem "removing two relatively failed: $(cat "$log/two.log")"
[[ ! -e "$c/two" && -f "$c/three/bin/pentagon" ]] || problem "the relative removal did not remove just that prefix"
bash "$uninstall" "$build" "$c/none" >"$log/none.log" 2>&1 && problem "an unknown prefix passed"
[[ "$(wc -l <"$log/none.log")" == 1 ]] && grep -qF "no install from this build is recorded under $c/none" "$log/none.log" \
    || problem "the unknown prefix is not said in one line: $(cat "$log/none.log")"
uninstall_all || problem "removing the rest failed"
[[ ! -e "$c/three" ]] || problem "three is left"
check_forgotten

# What worked stays: installing twice (not over an installed file the
# user changed), a DESTDIR install beside (not recorded, not removed),
# removal run twice.
new_case twice
install_into || problem "the first install failed"
install_into || problem "the second install failed: $(cat "$log/install.log")"
echo "the user's metainfo" >"$where/$metainfo"
install_into && problem "the install overwrote an installed file the user changed"
grep -qF "$where/$metainfo" "$log/install.log" || problem "the refusal does not name the changed file"
[[ "$(cat "$where/$metainfo")" == "the user's metainfo" ]] || problem "the changed file is lost"
rm "$where/$metainfo"
install_into || problem "the install after removing the changed file failed: $(cat "$log/install.log")"
DESTDIR="$c/stage" install_into || problem "the DESTDIR install failed"
uninstall_all || problem "the removal failed: $(cat "$log/uninstall.log")"
check_prefix_gone
[[ -f "$c/stage$where/bin/pentagon" ]] || problem "the DESTDIR install was removed"
check_forgotten
check_beside

# Names that lead elsewhere than at install, and what cannot be told. Each
# case installs under $c/p (or as it says), changes what stands there, and
# runs the removal: what the case keeps (the user's copy, folders, mounts,
# or the whole case folder) must hold exactly what it held, the removal
# ends with the status and says the words the case gives. Then the case
# puts back what it moved or mended, where it can, and a removal takes the
# whole install and forgets it. Cases marked "user" run as a normal user
# (as root the test runs them as nobody): root reads and removes whatever
# it likes. Cases marked "root" mount, or write a file of root's, and run
# only as root, where it may mount.
#   case   who runs it   what the removal must keep as it was   its status
identities=(
    "prefix-link self . 1"
    "above-link self . 1"
    "link-repointed self r2 0"
    "cwd-link self w2 0"
    "made-again self . 1"
    "folder-made-again self apps-aside 0"
    "unreadable user p/share/applications 1"
    "replaced-by-root root p/share/applications 0"
    "copied-back self p/share/applications 0"
    "bind-mount root mine 1"
    "tmpfs-mount root p/share 1"
    "read-only-folder user p/share/applications 1"
    "unsearchable-folder user p/share/doc 1"
    "cut-record self . 1"
    "tilde self . none"
)
can_mount=0
if ((EUID == 0)); then
    mkdir "$work/probe"
    mount -t tmpfs -o size=4k tmpfs "$work/probe" 2>/dev/null && umount "$work/probe" && can_mount=1
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$work"
    chown -R nobody:nogroup "$build"
else
    as_user=()
fi
# Ninja, run as root by the cases before, writes its logs anew now and then
# (it compacts them), as root's: the other user gets them back first.
build_for_runner() {
    if ((${#runner[@]} && EUID == 0)); then
        chown nobody:nogroup "$build"/.ninja_log "$build"/.ninja_deps 2>/dev/null || true
    fi
}
install_as() {
    build_for_runner
    (cd "$from" && "${runner[@]}" cmake --install "$build" --prefix "$arg") >"$log/install.log" 2>&1
}
remove_as() {
    build_for_runner
    (cd "$c" && "${runner[@]}" cmake --build "$build" --target uninstall) >"$log/uninstall.log" 2>&1
}
label=identity
for entry in "${identities[@]}"; do
    read -r name who kept_part status <<<"$entry"
    if [[ "$who" == root ]] && ! ((can_mount)); then
        echo "removal: $name: skipped, it needs root, allowed to mount"
        continue
    fi
    new_case "$name"
    runner=()
    if [[ "$who" == user || "$who" == root ]]; then
        runner=("${as_user[@]}")
        ((EUID != 0)) || chown nobody:nogroup "$c"
    fi
    arg="$c/p" where="$c/p" from="$c" words="" restore=""
    case "$name" in
        prefix-link)
            # The user copies the prefix, moves it aside, links the copy in.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            cp -a "$c/p" "$c/mine"
            mv "$c/p" "$c/aside"
            ln -s mine "$c/p"
            words="kept the install under $c/p: $c/p is a symbolic link now"
            restore='rm "$c/p" && mv "$c/aside" "$c/p"'
            ;;
        above-link)
            mkdir "$c/a"
            arg="$c/a/p" where="$c/a/p"
            install_as || problem "the install failed: $(cat "$log/install.log")"
            cp -a "$c/a" "$c/a-copy"
            mv "$c/a" "$c/a-aside"
            ln -s a-copy "$c/a"
            words="kept the install under $c/a/p: $c/a/p is another folder now than the one installed into"
            restore='rm "$c/a" && mv "$c/a-aside" "$c/a"'
            ;;
        link-repointed)
            # Installed through a link, which now leads to a copy.
            mkdir "$c/r1"
            ln -s r1 "$c/via"
            arg="$c/via/p" where="$c/r1/p"
            install_as || problem "the install failed: $(cat "$log/install.log")"
            cp -a "$c/r1" "$c/r2"
            ln -sfn r2 "$c/via"
            words="removed $c/r1/p/"
            ;;
        cwd-link)
            # A relative prefix, from a working folder reached through a
            # link that now leads to a copy.
            mkdir "$c/w1"
            ln -s w1 "$c/wl"
            arg=rel from="$c/wl" where="$c/w1/rel"
            install_as || problem "the install failed: $(cat "$log/install.log")"
            cp -a "$c/w1" "$c/w2"
            ln -sfn w2 "$c/wl"
            words="removed $c/w1/rel/"
            ;;
        made-again)
            # The prefix moved aside, its folders made anew by the user.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            mv "$c/p" "$c/aside"
            mkdir -p "$c/p/share/applications" "$c/p/bin" "$c/p/share/icons/hicolor/48x48/apps" "$c/p/share/doc"
            words="kept the install under $c/p: $c/p is another folder now than the one installed into"
            restore='rm -r "$c/p" && mv "$c/aside" "$c/p"'
            ;;
        folder-made-again)
            install_as || problem "the install failed: $(cat "$log/install.log")"
            mv "$c/p/share/applications" "$c/apps-aside"
            mkdir "$c/p/share/applications"
            words="kept $c/p/share/applications: another folder now than the one the install wrote into"
            ;;
        unreadable)
            # The user edits the desktop entry and makes it unreadable.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            # shellcheck disable=SC2034 # the restore puts it back
            original="$(cat "$c/p/$desktop")"
            echo "NoDisplay=true" >>"$c/p/$desktop"
            chmod 000 "$c/p/$desktop"
            words="kept $c/p/$desktop: it cannot be read"
            # Its content put back, in the same file.
            restore='chmod 644 "$c/p/$desktop" && printf "%s\n" "$original" >"$c/p/$desktop"'
            ;;
        replaced-by-root)
            # Root puts a file of its own, of other content, in its place.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            rm "$c/p/$desktop"
            (umask 077 && echo "root's own entry" >"$c/p/$desktop")
            words="kept $c/p/$desktop: another file now than the one installed"
            ;;
        copied-back)
            # The user copies the desktop entry away and back: the same
            # content, but not the file installed.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            cp -p "$c/p/$desktop" "$c/entry"
            rm "$c/p/$desktop"
            mv "$c/entry" "$c/p/$desktop"
            words="kept $c/p/$desktop: another file now than the one installed"
            ;;
        bind-mount)
            # A folder of the user's, like the installed one, mounted over it.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            cp -a "$c/p/share/icons" "$c/mine"
            echo "the user's icon" >"$c/mine/hicolor/48x48/apps/mine.png"
            mount --bind "$c/mine" "$c/p/share/icons" && mounts+=("$c/p/share/icons") \
                || problem "cannot bind-mount"
            words="kept $c/p/share/icons: something is mounted there"
            restore='umount "$c/p/share/icons"'
            ;;
        tmpfs-mount)
            install_as || problem "the install failed: $(cat "$log/install.log")"
            mount -t tmpfs -o size=1m tmpfs "$c/p/share" && mounts+=("$c/p/share") || problem "cannot mount"
            words="kept $c/p/share: something is mounted there"
            restore='umount "$c/p/share"'
            ;;
        read-only-folder)
            install_as || problem "the install failed: $(cat "$log/install.log")"
            chmod 555 "$c/p/share/applications"
            words="kept $c/p/$desktop: it cannot be removed"
            restore='chmod 755 "$c/p/share/applications"'
            ;;
        unsearchable-folder)
            install_as || problem "the install failed: $(cat "$log/install.log")"
            chmod 000 "$c/p/share/doc/pentagon"
            words="kept $c/p/share/doc/pentagon: the folder cannot be entered"
            restore='chmod 755 "$c/p/share/doc/pentagon"'
            ;;
        cut-record)
            # The record cut in the middle of a line.
            install_as || problem "the install failed: $(cat "$log/install.log")"
            record="$(ls "$build"/installs/*)"
            cp "$record" "$log/record"
            truncate -s $(($(stat -c %s "$record") / 2)) "$record"
            cp "$record" "$log/cut"
            words="$record is not a whole record"
            restore='cmp -s "$record" "$log/cut" || problem "the cut record was changed"; cp "$log/record" "$record"'
            ;;
        tilde)
            # A prefix the shell did not expand.
            # shellcheck disable=SC2088 # as a user who quoted it gives it
            arg='~/.local' where="$c/~/.local"
            ;;
    esac
    before="$(snapshot "$c/${kept_part#.}")"
    if [[ "$name" == tilde ]]; then
        HOME="$c/home" install_as && problem "the install into ~/.local, unexpanded, passed"
        grep -qF 'let the shell expand it' "$log/install.log" \
            || problem "the refusal does not say to let the shell expand it: $(cat "$log/install.log")"
        same_as "$before" "$c" "the refused install"
        check_forgotten
        continue
    fi
    remove_as
    result=$?
    [[ "$result" == "$status" ]] || problem "the removal ended with $result, not $status: $(cat "$log/uninstall.log")"
    grep -qF "$words" "$log/uninstall.log" || problem "the removal does not say \"$words\": $(cat "$log/uninstall.log")"
    same_as "$before" "$c/${kept_part#.}" "the removal"
    # No file of these cases is gone, and none changed where it can be read.
    ! grep -qE 'already gone|changed since it was installed' "$log/uninstall.log" \
        || problem "the removal says a file is gone or changed: $(cat "$log/uninstall.log")"
    check_beside
    if [[ -n "$restore" ]]; then
        eval "$restore" || problem "cannot put things back"
        remove_as || problem "the removal after putting things back failed: $(cat "$log/uninstall.log")"
    fi
    # The install is gone but for what the user made or changed, and
    # nothing of it is recorded any more.
    case "$name" in
        replaced-by-root | copied-back) check_removed "$desktop" ;;
        folder-made-again)
            check_removed
            [[ -d "$c/p/share/applications" ]] || problem "the folder the user made is gone"
            ;;
        *) [[ ! -e "$where" ]] || problem "left: $(cd "$where" && find . | head -n 5)" ;;
    esac
    check_forgotten
done

if ((${#problems[@]})); then
    printf 'FAIL: %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "removal: ${#prefixes[@]} prefixes, every situation, ${#identities[@]} cases of identity: all checks passed"
