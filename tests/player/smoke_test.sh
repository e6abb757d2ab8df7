#!/bin/bash
# Runs the real player under a virtual X display: taps through the sound choice and the attract
# sequence into the menu with synthetic mouse events, takes an F12 screenshot and checks that it
# shows the menu; losing focus pauses, and EXIT on the pause panel ends the player. A second run
# pauses with Escape and is closed the way a window manager closes a window. A third run, with
# a data directory that cannot be made, says so and plays on, and its sound reaches SDL's
# audio output (written to a file by SDL's disk driver).
# Usage: smoke_test.sh PLAYER SHOT_CHECK CLOSE_WINDOW
set -u
player=$1
check_shot=$2
close_window=$3

fail() { echo "player smoke test: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing; install it with: sudo apt-get install xvfb xauth xdotool"
done

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
x_session smoke 1024x768

SCALE=2
# start_player NAME [DATA_DIR]: starts the player; sets player_pid and wid.
start_player() {
    "$player" --scale "$SCALE" --data-dir "${2:-$work/data}" >"$work/$1.out" 2>"$work/$1.err" &
    player_pid=$!
    wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^Talven$' 2>/dev/null | head -n1)
    [ -n "$wid" ] || fail "no player window appeared; it said: $(cat "$work/$1.err")"
}

# tap X Y: press and release at screen pixel (X, Y) of the game.
tap() {
    xdotool mousemove --window "$wid" $(($1 * SCALE + 1)) $(($2 * SCALE + 1)) click 1
}

# wait_exit: waits up to 10 s for the player to end; sets status to its exit status.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$player_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$player_pid" 2>/dev/null && fail "the player did not end"
    wait "$player_pid"
    status=$?
    player_pid=
}

# shoot NAME: F12, then waits for the player to name the saved picture; sets shot to its path.
shoot() {
    local before
    before=$(grep -c 'screenshot saved to ' "$work/$1.out")
    xdotool key --window "$wid" F12
    for _ in $(seq 100); do
        [ "$(grep -c 'screenshot saved to ' "$work/$1.out")" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$(grep -c 'screenshot saved to ' "$work/$1.out")" -gt "$before" ] ||
        fail "F12 saved no screenshot; the player said: $(cat "$work/$1.out" "$work/$1.err")"
    shot=$(sed -n 's/^talven: screenshot saved to //p' "$work/$1.out" | tail -n1)
    case "$shot" in "$work/data/"*) ;; *) fail "screenshot $shot is not in the data directory" ;; esac
}

# await_screen NAME SCREEN [TAP_X TAP_Y]: takes screenshots (tapping first, when asked) until one
# shows SCREEN (menu or pause); fails after about 20 s.
await_screen() {
    for _ in $(seq 100); do
        [ $# -ge 4 ] && tap "$3" "$4"
        shoot "$1"
        "$check_shot" "$2" "$shot" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    "$check_shot" "$2" "$shot"
    fail "no screenshot showed the $2"
}

# await_sound FILE: waits up to 20 s for SDL's disk audio output to hold a sample well above
# silence (the loudest 16-bit sample above 1000); sets peak.
await_sound() {
    for _ in $(seq 200); do
        peak=$(od -An -v -t d2 "$1" 2>/dev/null | tr -s ' ' '\n' |
            awk '$1 < 0 { $1 = -$1 } $1 > m { m = $1 } END { print m + 0 }')
        [ "$peak" -gt 1000 ] && return 0
        sleep 0.1
    done
    fail "no sound reached the audio output (peak $peak)"
}

start_player first
tap 143 177   # ON in the sound choice
# A release during the attract sequence leads to the menu; taps before it starts meet no button.
await_screen first menu 120 60
xdotool windowfocus "$wid"
xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"  # focus to the root window
await_screen first pause
tap 119 198   # EXIT on the pause panel
wait_exit
[ "$status" = 0 ] || fail "leaving through EXIT gave exit status $status; it said: $(cat "$work/first.err")"

start_player second
xdotool key --window "$wid" Escape
await_screen second pause
"$close_window" "$wid" || fail "could not ask the window to close"
wait_exit
[ "$status" = 0 ] || fail "closing the window gave exit status $status; it said: $(cat "$work/second.err")"

touch "$work/file"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" start_player third "$work/file/data"
grep -q 'will not be kept' "$work/third.err" ||
    fail "an unusable data directory went unmentioned; it said: $(cat "$work/third.err")"
tap 143 177   # ON: the attract sequence starts with its jingle
await_sound "$work/sound.raw"
"$close_window" "$wid" || fail "could not ask the window to close"
wait_exit
[ "$status" = 0 ] || fail "the run without a data directory gave exit status $status"

echo "player smoke test: menu and pause panel shown, EXIT and closing the window end the player, sound plays"
