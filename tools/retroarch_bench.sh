#!/usr/bin/env bash
# The libretro core's battle frame in RetroArch itself (null drivers, an input movie): the CPU time
# of a run that plays a minute of battle, less that of the same run stopped where the battle
# begins, per battle frame. A figure to report, never a pass or fail.
# Usage: retroarch_bench.sh BUILD_DIR [BATTLE_FRAMES]
set -euo pipefail
build=$(realpath "$1") battle=${2:-3600}
retroarch=$(command -v retroarch) || { echo "retroarch bench: retroarch is missing (apt-get install retroarch)" >&2; exit 1; }
core=$(find "$build" -name talven_libretro.so -type f | head -n 1)
movie_tool=$(find "$build" -name talven-libretro-movie -type f | head -n 1)
info=$(find "$build" -name talven_libretro.info -type f | head -n 1)
[ -n "$core" ] && [ -n "$movie_tool" ] && [ -n "$info" ] || { echo "retroarch bench: build the core and its movie tool first" >&2; exit 1; }

scratch=$(mktemp -d -t talven-retroarch-bench-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config TZ=UTC LC_ALL=C DBUS_FATAL_WARNINGS=0
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$scratch/run" "$scratch/saves" "$scratch/states"
cat > "$scratch/retroarch.cfg" <<CFG
video_driver = "null"
input_driver = "null"
audio_driver = "null"
config_save_on_exit = "false"
savefile_directory = "$scratch/saves"
libretro_log_level = "3"
savestate_directory = "$scratch/states"
video_gpu_screenshot = "false"
libretro_directory = "$(dirname "$core")"
libretro_info_path = "$(dirname "$info")"
CFG
# Sound on, the attract skipped, GAME START, then the ship steered from side to side.
start=600
{
    printf '20 up\ntap 143 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n%d up\n' $((start - 283))
    for ((f = 0; f < battle; f += 240)); do printf '120 down 30 40\n120 down 210 40\n'; done
} > "$scratch/battle.script"
(cd "$scratch/run" && "$retroarch" --config "$scratch/retroarch.cfg" -L "$core" --max-frames=1 \
    --bsvrecord="$scratch/start.bsv") > "$scratch/retroarch.log" 2>&1 || { tail -n 20 "$scratch/retroarch.log" >&2; exit 1; }
"$movie_tool" "$scratch/battle.script" "$scratch/start.bsv" $((start + battle)) "$scratch/battle.bsv"

# CPU seconds (user and system) of RetroArch playing the movie for the given frames.
cpu() {
    (cd "$scratch/run" && python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print(r.ru_utime + r.ru_stime)' "$retroarch" --config "$scratch/retroarch.cfg" -L "$core" --max-frames="$1" \
        --bsvplay="$scratch/battle.bsv")
}
best_short=1e9 best_long=1e9
for _ in 1 2 3; do
    s=$(cpu $start) l=$(cpu $((start + battle)))
    best_short=$(awk -v a="$best_short" -v b="$s" 'BEGIN { print (b < a ? b : a) }')
    best_long=$(awk -v a="$best_long" -v b="$l" 'BEGIN { print (b < a ? b : a) }')
done
awk -v s="$best_short" -v l="$best_long" -v n="$battle" \
    'BEGIN { printf "retroarch: %d battle frames, %.1f us of CPU a frame (best of 3 runs: %.3f s, %.3f s without)\n", n, (l - s) * 1e6 / n, l, s }'
