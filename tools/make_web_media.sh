#!/usr/bin/env bash
# Makes the web player's pictures with Debian's chromium: the app icons (PNG, from the SVG icon) into
# runtime/web/site/icons/ and the README's screenshot of the game in a browser into docs/media/web.png.
# Usage: tools/make_web_media.sh [WEB_BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web_build=${1:-$root/build-web}

make -C "$root" web WEB_BUILD="$web_build" >/dev/null
npm_dir=$web_build/npm
mkdir -p "$npm_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
npm ci --prefix "$npm_dir" --no-audit --no-fund --prefer-offline >/dev/null
NODE_PATH=$npm_dir/node_modules TALVEN_SITE=$web_build/site node "$root/tools/make_web_media.js" "$root"
