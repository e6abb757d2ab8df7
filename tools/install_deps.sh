#!/bin/bash
# Installs the Debian packages that building (and, with "test", testing) needs, when they are
# missing: with sudo when not root; when that is impossible, one message with the exact command.
# Usage: install_deps.sh play|test|dist
set -euo pipefail

# Configuring the tree needs the test and benchmark libraries too; the player's smoke test runs
# the real window under a virtual display.
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libgif-dev libxxhash-dev libgtest-dev libbenchmark-dev)
# The desktop player's world-ranking sender: libcurl and a JSON reader.
packages+=(libcurl4-openssl-dev nlohmann-json3-dev)
# Testing also needs: the browser and the web build's compiler, the libretro frontend, its header
# and the software OpenGL it draws with under a virtual display, clang's fuzzer and sanitizer
# runtime, and faketime for runs on other dates.
# Making a release (and testing that) also needs Debian's packaging tools, lintian, the metadata
# validators, man and the compressors of the web bundle.
release_packages=(debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils man-db groff-base bsdextrautils
    brotli gzip git systemd libx11-dev zlib1g-dev retroarch-dev emscripten node-acorn)
# The ranking server (built only when these are there), and for its tests and benchmarks a
# PostgreSQL they start themselves and the HTTP load generator.
server_packages=(libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev)
if [ "${1:-play}" = dist ]; then
    packages+=("${release_packages[@]}" "${server_packages[@]}")
fi
if [ "${1:-play}" = test ]; then
    packages+=("${release_packages[@]}" "${server_packages[@]}" postgresql wrk)
    packages+=(xvfb xauth xdotool x11-utils libgmock-dev googletest
        emscripten node-acorn chromium
        retroarch retroarch-dev libgl1-mesa-dri
        clang clang-format libclang-rt-14-dev faketime tzdata libsdl2-tests)
    # Node.js and npm drive the browser tests; Debian's are taken only when the machine has none.
    command -v npm >/dev/null || packages+=(nodejs npm)
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
if command -v dpkg-query >/dev/null; then
    for package in "${packages[@]}"; do
        installed "$package" || missing+=("$package")
    done
fi
[ ${#missing[@]} -eq 0 ] && exit 0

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
