#!/usr/bin/env bash
# Makes the pictures with Debian's chromium: the icons (PNG, from the SVG icon) into runtime/web/site/icons/
# and runtime/sdl/icons/, and the README's screenshot of the game in a browser into docs/media/web.png.
# Usage: tools/make_web_media.sh [--icons] [WEB_BUILD_DIR]   (--icons: the icons only, no web build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
icons_only=()
if [ "${1:-}" = --icons ]; then icons_only=(--icons); shift; fi
web_build=${1:-$root/build-web}

[ ${#icons_only[@]} -gt 0 ] || make -C "$root" web WEB_BUILD="$web_build" >/dev/null
npm_dir=$web_build/npm
mkdir -p "$npm_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
npm ci --prefix "$npm_dir" --no-audit --no-fund --prefer-offline >/dev/null
NODE_PATH=$npm_dir/node_modules TALVEN_SITE=$web_build/site node "$root/tools/make_web_media.js" "$root" "${icons_only[@]}"
