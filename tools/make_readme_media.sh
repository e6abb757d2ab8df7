#!/usr/bin/env bash
# Makes the README's pictures with the headless runner: a GIF of the attract sequence and screenshots of the
# title, the menu, a battle and the ranking after it, into docs/media/.
# Usage: tools/make_readme_media.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/media}

if [ ! -d "$build" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target talven-headless -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
# The ranking row shows the day its score was made: the runner runs on a fixed day and time zone
# (libfaketime), so the pictures are the same whenever they are made.
if ! command -v faketime >/dev/null; then
    echo "make_readme_media.sh: needs faketime (apt-get install faketime) to fix the ranking's date" >&2
    exit 1
fi
runner=(env TZ=UTC faketime -f '@2026-01-01 12:00:00' "$build/runtime/headless/talven-headless")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# The scene number after the first N frames of a script, each run from a fresh data directory.
scene_after() {
    rm -rf "$work/probe"
    "${runner[@]}" --script "$2" --frames "$1" --data-dir "$work/probe" | sed -n 's/.*, scene \([0-9]*\),.*/\1/p'
}

# The first frame count from FROM on after which the scene is (or, with "not", is no longer) SCENE.
find_scene() { # script scene from [not]
    local script=$1 scene=$2 n=$3 step=16 want=${4:-is}
    while :; do
        local s
        s=$(scene_after "$n" "$script")
        if { [ "$want" = is ] && [ "$s" = "$scene" ]; } || { [ "$want" = not ] && [ "$s" != "$scene" ]; }; then
            if [ "$step" = 1 ]; then echo "$n"; return; fi
            n=$((n - step)); step=1
        fi
        n=$((n + step))
        if [ "$n" -gt 20000 ]; then echo "scene $scene never came" >&2; exit 1; fi
    done
}

# Sound on, then the attract sequence left alone.
cat >"$work/attract.txt" <<'SCRIPT'
20 up
tap 143 176    # the sound choice: ON
SCRIPT
logo=$(find_scene "$work/attract.txt" 2 1)       # SCENE_LOGO
title=$(find_scene "$work/attract.txt" 4 "$logo")  # SCENE_TITLE
demo=$(find_scene "$work/attract.txt" 8 "$title")  # SCENE_BATTLE: the demo play
demo_end=$(find_scene "$work/attract.txt" 8 "$demo" not)
"${runner[@]}" --script "$work/attract.txt" --data-dir "$work/attract" \
    --png $((title + 150)):"$out/title.png" --gif $((logo - 1)):$((demo_end - 2)):"$out/attract.gif"

# Skip to the menu, start a game and drop charges across the sea until the ship is lost; the
# first LIMIT frames of that, then hands off (a tap on the result screen would leave it).
game_script() { # limit
    local limit=$1 at=22 line count rest
    {
        cat "$work/attract.txt"
        for line in "$((title + 60 - 22)) up" "tap 120 100" "60 up" "tap 120 165" "80 up"; do
            echo "$line"
            count=${line%% *}
            if [ "$count" = tap ]; then at=$((at + 2)); else at=$((at + count)); fi
        done
        while [ "$at" -lt "$limit" ]; do
            for x in 40 100 160 210 130 70; do
                rest=$((limit - at))
                [ "$rest" -gt 0 ] || break
                if [ "$rest" -ge 30 ]; then echo "24 down $x 40"; echo "6 up"; at=$((at + 30));
                else echo "$rest down $x 40"; at=$limit; fi
            done
        done
        echo "1 up"
    } >"$work/game.txt"
}
game_script 20000
menu=$(find_scene "$work/game.txt" 6 "$title")    # SCENE_MENU
battle=$(find_scene "$work/game.txt" 8 "$menu")
result=$(find_scene "$work/game.txt" 10 "$battle") # SCENE_RESULT, after the ship is lost
game_script "$result"
"${runner[@]}" --script "$work/game.txt" --data-dir "$work/game" --frames $((result + 60)) \
    --png $((menu + 30)):"$out/menu.png" --png $((battle + 300)):"$out/battle.png" \
    --png $((result + 30)):"$out/ranking.png"

echo "title $title, demo $demo to $demo_end, menu $menu, battle $battle, result $result"
ls -l "$out"
