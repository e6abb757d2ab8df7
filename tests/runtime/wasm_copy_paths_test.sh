#!/bin/bash
# Builds the copy-path test for WebAssembly with SIMD and runs it under Node, so the web build's
# vector copies are held to the plain loop's pixels too.
# Usage: wasm_copy_paths_test.sh SOURCE_DIR GTEST_SOURCE_DIR
set -eu
src=$1
gtest=$2
work=$(mktemp -d -t talven-wasm-copy-XXXXXX)
trap 'rm -rf "$work"' EXIT
# Emscripten's optimiser needs acorn, which Debian keeps outside Node's default search path.
for dir in /usr/share/nodejs /usr/lib/nodejs; do
    [ -f "$dir/acorn/package.json" ] && export NODE_PATH="$dir"
done
em++ -std=c++20 -O2 -msimd128 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 \
    -I"$src" -I"$gtest/include" -I"$gtest" \
    "$gtest/src/gtest-all.cc" "$gtest/src/gtest_main.cc" \
    "$src"/runtime/core/*.cpp "$src/tests/runtime/copy_paths_test.cpp" -o "$work/copy_paths_test.js"
node "$work/copy_paths_test.js"
