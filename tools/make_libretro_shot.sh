#!/usr/bin/env bash
# Makes docs/media/libretro.png: the core in RetroArch (null drivers, no window) played with the pad
# alone from an input movie, in a battle with the virtual finger's cursor showing.
# Usage: tools/make_libretro_shot.sh [BUILD_DIR] [OUT_PNG]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs/media/libretro.png}")
command -v retroarch >/dev/null || { echo "retroarch is not installed (apt-get install retroarch)" >&2; exit 1; }

if [ ! -d "$build" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target talven_libretro talven-libretro-movie -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
core=$build/runtime/libretro/talven_libretro.so
movie_tool=$build/runtime/libretro/talven-libretro-movie

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home TZ=UTC LC_ALL=C DBUS_FATAL_WARNINGS=0
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/run" "$work/saves" "$(dirname "$out")"
cat > "$work/retroarch.cfg" <<CFG
video_driver = "null"
input_driver = "null"
audio_driver = "null"
video_gpu_screenshot = "false"
config_save_on_exit = "false"
savefile_directory = "$work/saves"
CFG
ra() { (cd "$work/run" && retroarch --config "$work/retroarch.cfg" -L "$core" "$@") >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }; }

# The pad only: the finger starts in the middle of the screen (119, 159); right and down onto ON
# at (137, 177), A; A again to skip the title; left and up onto GAME START at (119, 168), A; then
# steer with A held and drop charges.
cat > "$work/pad.script" <<'SCRIPT'
20 up
12 pad right
1 up
12 pad down
1 pad a
1 up
200 up
1 pad a
1 up
60 up
12 pad left
1 up
6 pad up
1 pad a
1 up
80 up
30 pad a left
2 up
40 pad a right
2 up
15 pad a left
25 pad a
SCRIPT
frames=500
ra --max-frames=1 --bsvrecord="$work/start.bsv"
"$movie_tool" "$work/pad.script" "$work/start.bsv" $frames "$work/pad.bsv"
ra --max-frames=$frames --bsvplay="$work/pad.bsv" --max-frames-ss --max-frames-ss-path="$work/shot.png"
mv "$work/shot.png" "$out"
echo "wrote $out"
