#!/bin/bash
# Builds the web player's site for the browser tests: build_site.sh SOURCE_DIR BUILD_DIR.
set -euo pipefail
source_dir=$1
build_dir=$2
log=$(mktemp -t talven-web-build-XXXXXX)
trap 'rm -f "$log"' EXIT
if ! { emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build_dir" -j2; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "build_site.sh: the web build failed" >&2
    exit 1
fi
for file in index.html talven.js talven.wasm talven-simd.wasm sw.js manifest.webmanifest; do
    [ -s "$build_dir/site/$file" ] || { echo "build_site.sh: $file is missing from the site" >&2; exit 1; }
done
echo "the site is in $build_dir/site"
