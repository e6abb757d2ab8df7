#!/bin/bash
# `make dist`: the release's files in one folder. The Debian packages, built the Debian way from the
# source tarball's tree (with the tests switched off), the web site as a bundle for static hosts, and
# the source tarball itself: the committed tree at HEAD, by git archive.
# Usage: tools/make_dist.sh DIST_DIR WEB_BUILD_DIR [debs|web|source]...   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=${1:?usage: make_dist.sh DIST_DIR WEB_BUILD_DIR [debs|web|source]...}
web_build=${2:?usage: make_dist.sh DIST_DIR WEB_BUILD_DIR [debs|web|source]...}
shift 2
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(debs web source)
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
version=$(sed -n 's/^project(talven VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
git -C "$root" rev-parse --verify -q HEAD >/dev/null ||
    { echo "make_dist.sh: $root is not a git checkout with a commit: the release is made from HEAD" >&2; exit 2; }
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    echo "make_dist.sh: note: changes not committed are not in the packages or the source tarball" >&2
scratch=$(mktemp -d -t talven-dist-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

source_tarball() {
    git -C "$root" archive --format=tar.gz --prefix="talven-$version/" -o "$dist/talven-$version.tar.gz" HEAD
    echo "$dist/talven-$version.tar.gz"
}

# dpkg-buildpackage writes beside the source folder, so the tree is unpacked into a scratch folder.
debs() {
    git -C "$root" archive --format=tar --prefix="talven-$version/" HEAD | tar -x -C "$scratch"
    local log=$scratch/build.log
    if ! (cd "$scratch/talven-$version" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc) >"$log" 2>&1; then
        cat "$log" >&2
        echo "make_dist.sh: the Debian packages did not build (the log is above)" >&2
        exit 1
    fi
    local arch
    arch=$(dpkg --print-architecture)
    for file in "$scratch"/*_"$version"_"$arch".deb "$scratch"/talven_"$version"_"$arch".{buildinfo,changes}; do
        mv "$file" "$dist/"
        echo "$dist/$(basename "$file")"
    done
}

web() {
    make -C "$root" web WEB_BUILD="$web_build" >"$scratch/web.log" 2>&1 || { cat "$scratch/web.log" >&2; exit 1; }
    bash "$root/tools/make_web_bundle.sh" "$web_build/site" "$dist"
}

for part in "${parts[@]}"; do
    case $part in
    debs) debs ;;
    web) web ;;
    source) source_tarball ;;
    *) echo "make_dist.sh: no such part '$part' (debs, web or source)" >&2; exit 2 ;;
    esac
done
