#!/usr/bin/env bash
# The core in RetroArch's window under a virtual X display (gl video, x input): a whole game played
# with the mouse through RetroArch's own input, ending with SCORE.DAT in the save folder; then
# RetroArch started again and a second game ranked beside the first.
# Usage: retroarch_mouse.sh RETROARCH CORE
set -euo pipefail
retroarch=$1 core=$2

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "retroarch mouse: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done
fail() {
    echo "retroarch mouse: $*" >&2
    grep '\[talven\]' "$work/retroarch.log" 2>/dev/null | tail -n 20 >&2 || true
    exit 1
}
# The players' virtual display: a scratch HOME, Xvfb on a free display, both ended at the end
# (with the process kept in player_pid, RetroArch here).
source "$(dirname "${BASH_SOURCE[0]}")/../player/x_session.sh"
x_session retroarch-mouse 1024x768
export DBUS_FATAL_WARNINGS=0 # without a session bus RetroArch's game-mode client would abort
unset WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/run" "$work/saves"

# A window of exactly the picture at scale 2, no menu, the core's debug lines in the log.
SCALE=2
cat > "$work/retroarch.cfg" <<CFG
video_driver = "gl"
input_driver = "x"
audio_driver = "null"
config_save_on_exit = "false"
savefile_directory = "$work/saves"
libretro_log_level = "0"
video_scale = "$SCALE.000000"
video_fullscreen = "false"
pause_nonactive = "false"
menu_driver = "null"
video_font_enable = "false"
CFG
# start_retroarch: a fresh log, the window found; stop_retroarch: ended (by us, its starter).
start_retroarch() {
    (cd "$work/run" && exec "$retroarch" --verbose --config "$work/retroarch.cfg" -L "$core") >"$work/retroarch.log" 2>&1 &
    player_pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$player_pid" --name 'RetroArch' 2>/dev/null | head -n1) || true
    [ -n "$wid" ] || fail "no RetroArch window appeared"
}
stop_retroarch() {
    kill "$player_pid" 2>/dev/null || true
    wait "$player_pid" 2>/dev/null || true
    player_pid=
}

# wait_for TEXT [SECONDS]: until the log holds TEXT, RetroArch still running.
wait_for() {
    local limit=$((${2:-20} * 20))
    for _ in $(seq "$limit"); do
        grep -qF "$1" "$work/retroarch.log" && return 0
        kill -0 "$player_pid" 2>/dev/null || fail "RetroArch ended while waiting for \"$1\""
        sleep 0.05
    done
    fail "waited in vain for \"$1\""
}
count() { grep -cF "$1" "$work/retroarch.log" || true; }

# tap X Y: the button held until the game has seen it pressed (RetroArch reads the mouse once a
# frame), then let go until it has seen the release.
tap() {
    local pressed released
    pressed=$(count "panel pressed")
    released=$(count "panel released")
    xdotool mousemove --window "$wid" $(($1 * SCALE + 1)) $(($2 * SCALE + 1)) mousedown 1
    wait_for "panel pressed at $1, $2 on frame" >/dev/null
    for _ in $(seq 400); do [ "$(count "panel pressed")" -gt "$pressed" ] && break; sleep 0.05; done
    xdotool mouseup 1
    for _ in $(seq 400); do [ "$(count "panel released")" -gt "$released" ] && return 0; sleep 0.05; done
    fail "the release at $1, $2 never reached the game"
}

play_game() {
    wait_for "screen 0 from frame"
    tap 95 176                     # sound OFF
    wait_for "screen 1 from frame"
    tap 120 100                    # the attract skip
    wait_for "screen 6 from frame"
    tap 120 165                    # GAME START
    wait_for "screen 8 from frame" # the battle, left alone until the ship is lost
    wait_for "screen 10 from frame" 240
}
# ranked ROW: the ranking's row ROW has a date, so a game was entered there.
ranked() { [ "$(od -An -tu1 -j $(($1 * 20)) -N1 "$ranking" | tr -d ' ')" != 0 ]; }

ranking=$work/saves/talven/SCORE.DAT
start_retroarch
play_game
[ "$(stat -c %s "$ranking" 2>/dev/null || echo none)" = 320 ] || fail "no 320-byte SCORE.DAT in the save folder after the game"
ranked 0 && ! ranked 1 || fail "the first game is not the one row of the ranking"
stop_retroarch

# The scores survive a restart of the frontend: the second game reads the ranking and adds its row.
start_retroarch
play_game
ranked 0 && ranked 1 || fail "after a restart and a second game the ranking does not hold both"
echo "retroarch mouse: two games with the mouse, RetroArch started again between them; both ranked"
