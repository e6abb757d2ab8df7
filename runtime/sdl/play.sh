#!/bin/bash
# `make play`: installs the Debian packages the build needs when they are missing, builds the
# desktop player and starts it. Usage: play.sh [BUILD_DIR] [PLAYER OPTION]...
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# What configuring and building the whole tree needs (the test and benchmark libraries too, since
# the project configures them).
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
if command -v dpkg-query >/dev/null; then
    for package in "${packages[@]}"; do
        installed "$package" || missing+=("$package")
    done
fi

if [ ${#missing[@]} -gt 0 ]; then
    command="apt-get install -y ${missing[*]}"
    echo "talven: installing what the build needs: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        run=()
    elif command -v sudo >/dev/null; then
        run=(sudo)
    else
        echo "talven: cannot install packages without root rights; as root, run: $command" >&2
        exit 1
    fi
    if ! command -v apt-get >/dev/null ||
        ! "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update ||
        ! "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"; then
        echo "talven: installing failed; install the packages yourself with: sudo $command" >&2
        exit 1
    fi
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target talven_player -j"$(nproc 2>/dev/null || echo 2)"
exec "$build/runtime/sdl/talven" "$@"
