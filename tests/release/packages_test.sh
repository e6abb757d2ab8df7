#!/bin/bash
# Builds the Debian packages and the source tarball with `make dist`'s script into DIST_DIR, from the
# committed tree (git archive of HEAD), with the tests switched off: the packages build from the source
# tarball with no network. Usage: packages_test.sh SOURCE_DIR DIST_DIR VERSION
set -euo pipefail
source_dir=$1 dist=$2 version=$3
scratch=$(mktemp -d -t talven-packages-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch TZ=UTC LC_ALL=C.UTF-8 JOBS=2
rm -rf "$dist"
bash "$source_dir/tools/make_dist.sh" "$dist" "$scratch/unused-web-build" debs source
arch=$(dpkg --print-architecture)
for file in "talven_${version}_$arch.deb" "libretro-talven_${version}_$arch.deb" "talven-ranking_${version}_$arch.deb" \
    "talven_${version}_$arch.changes" \
    "talven-$version.tar.gz"; do
    [ -s "$dist/$file" ] || { echo "FAIL: $file is missing from $dist" >&2; exit 1; }
done
# The tarball is the tree under one folder, the licence and the packaging in it, no build folder.
listing=$(tar -tzf "$dist/talven-$version.tar.gz")
for file in LICENSE CHANGELOG.md CMakeLists.txt debian/control debian/rules; do
    grep -qx "talven-$version/$file" <<<"$listing" || { echo "FAIL: the source tarball lacks $file" >&2; exit 1; }
done
if grep -qvE "^talven-$version/" <<<"$listing"; then
    echo "FAIL: the source tarball holds files outside talven-$version/" >&2
    exit 1
fi
echo "the packages and the source tarball are in $dist"
