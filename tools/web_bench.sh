#!/usr/bin/env bash
# Measures both wasm builds' frame time in Chromium beside the native runner's for the same frames,
# then the page's animation frames with the CPU throttled 6x, as on a slow phone.
# Usage: tools/web_bench.sh [BUILD_DIR] [WEB_BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
web_build=${2:-$root/build-web}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target talven-headless -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
make -C "$root" web WEB_BUILD="$web_build" >/dev/null
# Absolute, as the native runs work in a scratch folder and make passes relative folders.
build=$(cd "$build" && pwd)
web_build=$(cd "$web_build" && pwd)
npm_dir=$web_build/npm
mkdir -p "$npm_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
npm ci --prefix "$npm_dir" --no-audit --no-fund --prefer-offline >/dev/null
NODE_PATH=$npm_dir/node_modules TALVEN_SITE=$web_build/site TALVEN_HEADLESS=$build/runtime/headless/talven-headless \
    node "$root/tools/web_bench.js"
NODE_PATH=$npm_dir/node_modules TALVEN_SITE=$web_build/site node "$root/tools/web_throttle_bench.js"
