#!/usr/bin/env bash
# Removes what `cmake --install` wrote under each prefix this build installed
# into, as cmake/install_record.cmake recorded it, and nothing else:
#   - only inside the prefix, judged by real paths: nothing is reached
#     through a symbolic link, and a link is removed as a link, never followed;
#   - only a file that is still what the install wrote (its checksum); one
#     the user changed or replaced stays, and is named;
#   - only a folder the install made, the prefix included, once it is empty.
# Every run says what it removed and what it kept, and why.
#   uninstall.sh BUILD-DIR [PREFIX]
# (the build's uninstall target runs it). With PREFIX, only the install
# under that prefix, however it is named (relatively, through a link); a
# prefix with no recorded install is an error.
set -uo pipefail
shopt -s nullglob

build="$1"
records="$build/installs"
status=0

say() {
    printf 'uninstall: %s\n' "$*"
}

# Whether HEX spells whole bytes, none of them NUL (which no path holds).
valid_hex() {
    local i
    ((${#1} % 2 == 0)) || return 1
    for ((i = 0; i < ${#1}; i += 2)); do
        [[ "${1:i:2}" != 00 ]] || return 1
    done
}

# The bytes a record's hexadecimal spells.
decode() {
    local hex="$1" escaped="" i
    for ((i = 0; i < ${#hex}; i += 2)); do
        escaped+="\\x${hex:i:2}"
    done
    printf -v "$2" '%b' "$escaped"
}

# The real path of an existing file or folder (-e), or as far as it exists
# (-m); an empty result where there is none. Read NUL-ended, so that any
# byte of a name comes back.
real_path() {
    local resolved=""
    IFS= read -r -d '' resolved < <(realpath "$1" -z -- "$2" 2>/dev/null)
    printf -v "$3" '%s' "$resolved"
}

wanted=""
if (($# > 1)); then
    real_path -m "$2" wanted
    if [[ -z "$wanted" ]]; then
        say "no install from this build is recorded under '$2'"
        exit 1
    fi
fi

# A name inside the prefix, as the install rules make them: no leading
# slash, no empty, "." or ".." step.
inside_name() {
    local rest="/$1/"
    [[ "$1" != /* && "$rest" != *//* && "$rest" != */./* && "$rest" != */../* ]]
}

# Reads one record into prefix, folders[] and files[] (NAME<newline>SUM);
# fails if anything in it is not as install_record.cmake writes it.
read_record() {
    local line first=1 name
    prefix=""
    folders=()
    files=()
    # Hexadecimal, the words and newlines: nothing else may be in a record.
    [[ -s "$1" && -z "$(LC_ALL=C tr -d 'a-z0-9 \n' <"$1")" ]] || return 1
    while IFS= read -r line; do
        if ((first)); then
            [[ "$line" == "pentagon install record 1" ]] || return 1
            first=0
        elif [[ "$line" =~ ^prefix\ ([0-9a-f]+)$ && -z "$prefix" ]]; then
            valid_hex "${BASH_REMATCH[1]}" || return 1
            decode "${BASH_REMATCH[1]}" prefix
        elif [[ "$line" =~ ^folder\ ([0-9a-f]+)$ ]]; then
            valid_hex "${BASH_REMATCH[1]}" || return 1
            decode "${BASH_REMATCH[1]}" name
            folders+=("$name")
        elif [[ "$line" =~ ^file\ ([0-9a-f]+)\ ([0-9a-f]{64})$ ]]; then
            valid_hex "${BASH_REMATCH[1]}" || return 1
            decode "${BASH_REMATCH[1]}" name
            files+=("$name"$'\n'"${BASH_REMATCH[2]}")
        elif [[ "$line" != complete ]]; then
            return 1
        fi
    done <"$1"
    [[ "$prefix" == /* ]]
}

# Whether NAME (inside the prefix) is reached through real folders inside
# it, none of them a link.
located() {
    local name="$1" found
    inside_name "$name" || return 1
    [[ "$name" == */* ]] || return 0
    real_path -e "$root/${name%/*}" found
    [[ "$found" == "$root/${name%/*}" ]]
}

# Says one thing kept, and why, and counts it in remove_install's kept.
keep() {
    say "kept $1"
    kept=$((kept + 1))
}

# Keeps NAME, which is not reached inside the prefix, where something is
# there by that name or the name leads outside; fails where nothing is there.
keep_unreached() {
    [[ -e "$root/$1" || -L "$root/$1" ]] || ! inside_name "$1" || return 1
    keep "$prefix/$1: not inside the prefix, or reached through a link"
}

remove_install() {
    local record="$1" entry name sum path removed=0 emptied=0 absent=0 kept=0 depth
    local -a names=()
    local -A sums=()
    for entry in "${files[@]}"; do
        name="${entry%$'\n'*}"
        [[ -n "${sums[$name]+seen}" ]] || names+=("$name")
        sums["$name"]+=" ${entry##*$'\n'}"
    done
    if [[ -z "$root" ]]; then
        say "$prefix is gone; nothing to remove there"
        rm -f -- "$record"
        return
    fi
    for name in "${names[@]}"; do
        path="$root/$name"
        if ! located "$name"; then
            keep_unreached "$name" || absent=$((absent + 1))
        elif [[ -L "$path" ]]; then
            keep "$path: a symbolic link now, not the file installed"
        elif [[ ! -e "$path" ]]; then
            absent=$((absent + 1))
        elif [[ ! -f "$path" ]]; then
            keep "$path: not a file now"
        else
            sum="$(sha256sum <"$path")"
            sum="${sum%% *}"
            if [[ " ${sums[$name]} " == *" $sum "* ]] && rm -f -- "$path"; then
                say "removed $path"
                removed=$((removed + 1))
            else
                keep "$path: changed since it was installed"
            fi
        fi
    done
    # Deepest first, the prefix last.
    local -a order=()
    for name in "${folders[@]}"; do
        depth="${name//[!\/]/}"
        [[ "$name" == . ]] && depth="" || depth+=/
        order+=("${#depth}"$'\n'"$name")
    done
    for ((depth = 255; depth >= 0; depth--)); do
        for entry in "${order[@]}"; do
            [[ "${entry%%$'\n'*}" == "$depth" ]] || continue
            name="${entry#*$'\n'}"
            path="$root/$name"
            if [[ "$name" == . ]]; then
                path="$root"
            elif ! located "$name"; then
                keep_unreached "$name"
                continue
            fi
            if [[ -L "$path" ]]; then
                keep "$path: a symbolic link now, not the folder the install made"
            elif [[ -d "$path" ]]; then
                if rmdir -- "$path" 2>/dev/null; then
                    say "removed $path/"
                    emptied=$((emptied + 1))
                else
                    keep "$path: holds what the install did not write"
                fi
            fi
        done
    done
    rm -f -- "$record"
    local summary="removed $removed files and $emptied folders from $prefix"
    ((kept)) && summary+="; kept $kept, as said above"
    ((absent)) && summary+="; $absent installed files were already gone"
    say "$summary"
}

found=0
for record in "$records"/*; do
    [[ -f "$record" ]] || continue
    if ! read_record "$record"; then
        say "$record is not a record this build wrote; it is left as it is"
        status=1
        continue
    fi
    real_path -e "$prefix" root
    if [[ -n "$wanted" ]]; then
        real_path -m "$prefix" entry
        [[ "$entry" == "$wanted" ]] || continue
    fi
    found=1
    remove_install "$record"
done

if ((!found)); then
    if [[ -n "$wanted" ]]; then
        say "no install from this build is recorded under $2"
        exit 1
    fi
    ((status)) || say "nothing was installed from this build"
fi
exit "$status"
