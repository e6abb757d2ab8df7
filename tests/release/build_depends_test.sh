#!/bin/bash
# Every library the packaged programs link is brought by a package that debian/control's Build-Depends
# names (or one that such a -dev package depends on): a library missing there builds here, where it is
# installed anyway, and fails on a clean build machine.
# Usage: build_depends_test.sh SOURCE_DIR DIST_DIR VERSION
set -uo pipefail
source_dir=$1 dist=$2 version=$3
scratch=$(mktemp -d -t talven-build-depends-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch TZ=UTC LC_ALL=C
arch=$(dpkg --print-architecture)
for package in talven libretro-talven; do
    dpkg-deb -x "$dist/${package}_${version}_$arch.deb" "$scratch/root" || exit 1
done

# The names of the packages a list of Debian relations (a, b (>= 1) | c, ...) names.
names() { tr ',|' '\n\n' | sed 's/[[:space:]]*(.*//; s/:.*//; s/^[[:space:]]*//; s/[[:space:]]*$//' | sed '/^$/d'; }
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/p' "$source_dir/debian/control" |
    sed '1s/^Build-Depends://; $d' | names | sort -u)
# What those packages bring: themselves and what they depend on, two steps down.
brought=$build_depends
for step in 1 2; do
    more=$(for package in $brought; do dpkg-query -W -f='${Depends}\n' "$package" 2>/dev/null; done | names)
    brought=$(printf '%s\n%s\n' "$brought" "$more" | sort -u)
done

# The package a library file belongs to: dpkg knows it by its path as installed, which with /usr
# merged may be under /lib rather than where the links lead.
owner_of() {
    local real
    real=$(readlink -f "$1")
    for path in "$1" "$real" "${real#/usr}"; do
        dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1 | grep . && return
    done
}

failures=0
# Each library a packaged program or core names itself (NEEDED), where it is found when it loads.
while IFS= read -r elf; do
    for library in $(objdump -p "$elf" | awk '$1 == "NEEDED" { print $2 }'); do
        file=$(ldd "$elf" | awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3; exit }')
        owner=$(owner_of "$file")
        case $owner in libc6 | libstdc++6 | libgcc-s1) continue ;; esac # the compiler's own
        if [ -z "$owner" ] || ! grep -qx "$owner" <<<"$brought"; then
            echo "FAIL: $(basename "$elf") links $library (${owner:-no package}), which no package of Build-Depends brings" >&2
            failures=$((failures + 1))
        fi
    done
done < <(find "$scratch/root" -type f \( -perm -u+x -o -name '*.so' \) -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
[ $failures -eq 0 ] || exit 1
echo "every library the packages link comes with Build-Depends"
