#!/bin/bash
# `make play`: installs the Debian packages the build needs when they are missing, builds the
# desktop player and starts it. Usage: play.sh [BUILD_DIR] [PLAYER OPTION]...
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac

bash "$root/tools/install_deps.sh" play

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target talven_player -j"$(nproc 2>/dev/null || echo 2)"
exec "$build/runtime/sdl/talven" "$@"
