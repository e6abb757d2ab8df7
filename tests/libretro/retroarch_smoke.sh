#!/usr/bin/env bash
# The core installed and run in RetroArch itself, with null drivers: its pictures against the
# headless runner's, and a whole game played from an input movie leaving SCORE.DAT in the save folder.
# Usage: retroarch_smoke.sh BUILD_DIR RETROARCH HEADLESS MOVIE_TOOL PNG_SAME SCRIPT PAD_SCRIPT
# (SCRIPT is a touch script both the headless runner and the movie tool read; PAD_SCRIPT a game
# played with the pad alone)
set -euo pipefail
build=$1 retroarch=$2 headless=$3 movie_tool=$4 png_same=$5 script=$6 pad_script=$7

scratch=$(mktemp -d -t talven-retroarch-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config TZ=UTC LC_ALL=C
# Without a session bus RetroArch's game-mode client would abort the run.
export DBUS_FATAL_WARNINGS=0
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$scratch/run" "$scratch/saves" "$scratch/states"
fail() { echo "retroarch smoke: $*" >&2; exit 1; }

# Installed where Debian's RetroArch looks for cores and their descriptions.
DESTDIR=$scratch/root cmake --install "$build" > "$scratch/install.log" || fail "cmake --install failed"
core=$(find "$scratch/root" -path '*/lib/*/libretro/talven_libretro.so' -o -path '*/lib/libretro/talven_libretro.so' | head -n 1)
[ -n "$core" ] || fail "no talven_libretro.so under lib/.../libretro of the install"
[ -f "$scratch/root/usr/share/libretro/info/talven_libretro.info" ] || fail "no talven_libretro.info in usr/share/libretro/info"

info_dir=$scratch/root/usr/share/libretro/info
cfg=$scratch/retroarch.cfg
cat > "$cfg" <<CFG
video_driver = "null"
input_driver = "null"
audio_driver = "null"
video_gpu_screenshot = "false"
config_save_on_exit = "false"
savefile_directory = "$scratch/saves"
savestate_directory = "$scratch/states"
libretro_log_level = "0"
libretro_directory = "$(dirname "$core")"
libretro_info_path = "$info_dir"
CFG

# RetroArch writes its history lists into the working directory: a scratch one.
ra() { (cd "$scratch/run" && timeout 120 "$retroarch" --verbose --config "$cfg" -L "$core" "$@") >> "$scratch/retroarch.log" 2>&1; }
show_log() { tail -n 40 "$scratch/retroarch.log" >&2; }

# A movie recorded for one frame gives the start state; the script's touches follow it.
ra --max-frames=1 --bsvrecord="$scratch/start.bsv" || { show_log; fail "RetroArch could not record a movie"; }
game_frames=2400
"$movie_tool" "$script" "$scratch/start.bsv" $game_frames "$scratch/game.bsv"

# The screenshot after N frames is the headless runner's frame N - 1: the sound choice, the logo
# rising and the whole game's result.
"$headless" --script "$script" --frames $game_frames --data-dir "$scratch/headless" \
    --png 0:"$scratch/ref-0.png" --png 299:"$scratch/ref-299.png" \
    --png $((game_frames - 1)):"$scratch/ref-$((game_frames - 1)).png" > /dev/null
for frames in 1 300 $game_frames; do
    shot=$scratch/shot-$frames.png
    rm -rf "$scratch/saves/talven"
    ra --max-frames=$frames --bsvplay="$scratch/game.bsv" --max-frames-ss --max-frames-ss-path="$shot" ||
        { show_log; fail "RetroArch failed running $frames frames"; }
    [ -f "$shot" ] || { show_log; fail "no screenshot after $frames frames"; }
    "$png_same" "$shot" "$scratch/ref-$((frames - 1)).png" || fail "the picture after $frames frames differs from the runtime's"
done

# After the whole game the ranking is in the save folder, its first row the headless game's.
ranking=$scratch/saves/talven/SCORE.DAT
[ -f "$ranking" ] || { show_log; fail "no SCORE.DAT in the save folder after a game"; }
[ "$(stat -c %s "$ranking")" = 320 ] || fail "SCORE.DAT is $(stat -c %s "$ranking") bytes, not 320"
row() { od -An -tu4 -j12 -N8 "$1"; }  # the first row's level and score
[ "$(row "$ranking")" = "$(row "$scratch/headless/SCORE.DAT")" ] ||
    fail "the first row ($(row "$ranking")) is not the headless game's ($(row "$scratch/headless/SCORE.DAT"))"
[ "$(row "$ranking" | awk '{print $2}')" -gt 0 ] || fail "the game scored nothing"
grep -q "scores and settings are kept in $scratch/saves/talven" "$scratch/retroarch.log" ||
    fail "the core did not log its save folder"

# The whole game again with run-ahead and rewind on: RetroArch saves a state every frame and
# restores one, running frames twice; the game must come out the same.
cp "$cfg" "$scratch/plain.cfg"
printf '%s\n' 'run_ahead_enabled = "true"' 'run_ahead_frames = "2"' 'run_ahead_secondary_instance = "false"' \
    'rewind_enable = "true"' >> "$cfg"
rm -rf "$scratch/saves/talven"
: > "$scratch/retroarch.log"
ra --max-frames=$game_frames --bsvplay="$scratch/game.bsv" --max-frames-ss --max-frames-ss-path="$scratch/ahead.png" ||
    { show_log; fail "RetroArch failed with run-ahead"; }
if grep -q "Run-Ahead unavailable" "$scratch/retroarch.log"; then
    show_log
    fail "RetroArch refused run-ahead for the core"
fi
"$png_same" "$scratch/ahead.png" "$scratch/ref-$((game_frames - 1)).png" || fail "the result screen differs with run-ahead"
[ "$(row "$ranking")" = "$(row "$scratch/headless/SCORE.DAT")" ] || fail "with run-ahead the first row is $(row "$ranking")"
# Frames run twice end the same battle twice: it keeps the one row.
second_score=$(od -An -tu4 -j36 -N4 "$ranking" | tr -d ' ')
[ "$second_score" = 0 ] || fail "with run-ahead and rewind the game was ranked twice (second row's score $second_score)"
cp "$scratch/plain.cfg" "$cfg"

# A whole game with the pad alone: the finger onto the buttons, the battle, the ranking written.
"$movie_tool" "$pad_script" "$scratch/start.bsv" $game_frames "$scratch/pad.bsv"
rm -rf "$scratch/saves/talven"
: > "$scratch/retroarch.log"
ra --max-frames=$game_frames --bsvplay="$scratch/pad.bsv" || { show_log; fail "RetroArch failed playing the pad"; }
for seen in "panel pressed at 101, 178" "panel pressed at 119, 169" "screen 8 from frame" "screen 10 from frame"; do
    grep -q "$seen" "$scratch/retroarch.log" || { show_log; fail "the pad game never showed \"$seen\""; }
done
[ "$(stat -c %s "$ranking" 2>/dev/null || echo none)" = 320 ] || fail "no SCORE.DAT after the pad game"

# Start pauses, and EXIT on the pause panel ends the game: RetroArch closes the core long before
# the frames it was given (and quits, rather than going back to its menu).
echo 'load_dummy_on_core_shutdown = "false"' >> "$cfg"
printf '%s\n' '20 up' '1 pad start' '1 up' 'tap 120 198' > "$scratch/exit.script"
"$movie_tool" "$scratch/exit.script" "$scratch/start.bsv" 600 "$scratch/exit.bsv"
: > "$scratch/retroarch.log"
ra --max-frames=600 --bsvplay="$scratch/exit.bsv" || { show_log; fail "RetroArch failed when the game ended"; }
grep -q "the game has ended" "$scratch/retroarch.log" || { show_log; fail "EXIT did not end the game"; }
last=$(sed -n 's/.*unloaded after frame \([0-9]*\).*/\1/p' "$scratch/retroarch.log" | tail -n 1)
[ -n "$last" ] && [ "$last" -lt 100 ] || { show_log; fail "RetroArch ran on to frame ${last:-?} after EXIT"; }

echo "retroarch smoke: pictures after 1, 300 and $game_frames frames match, with run-ahead too; SCORE.DAT first row: $(row "$ranking"); the pad game ranked; EXIT closed the core after frame $last"
