#!/bin/bash
# `make play`: installs the Debian packages the build needs when they are missing, builds the
# desktop player and the headless runner quietly, without the tests (the build's output is shown
# only when it fails), and starts the player. Usage: play.sh [BUILD_DIR] [PLAYER OPTION]...
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac

bash "$root/tools/install_deps.sh" play

log=$(mktemp -t talven-build-XXXXXX)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEN_TESTS=OFF &&
    cmake --build "$build" --target talven_player talven-headless -j"$(nproc 2>/dev/null || echo 2)"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "talven: the build failed (its output is above)" >&2
    exit 1
fi
rm -f "$log"
# The player says itself what went wrong (no display, a bad option); make would add a line of
# its own for a failing status, so the player's status stops here.
"$build/runtime/sdl/talven" "$@" || true
