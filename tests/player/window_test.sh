#!/bin/bash
# The real player under a virtual X display with no window manager: F11 shows the whole picture
# over the whole display and F11 again puts the window back exactly; a --scale that does not fit
# the desktop is lowered with one line; F9 writes a GIF that plays the frames it recorded; SDL's
# disk audio driver writes into the player's working directory, not the data directory; the
# sound level and the window are kept in player.ini; a game left by closing the window comes back
# paused, and one that does not load is set aside; a replay recorded by the headless runner plays
# to its recorded end in the window, fast-forwarded, without touching the ranking; a battle played in
# the window is kept as a replay that the headless runner plays the same.
# Usage: window_test.sh PLAYER SCREEN_CHECK GIF_CHECK CLOSE_WINDOW SHOT_CHECK HEADLESS
set -u
player=$1
screen_check=$2
gif_check=$3
close_window=$4
shot_check=$5
headless=$6

fail() { echo "player window test: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing; install it with: sudo apt-get install xvfb x11-utils xdotool"
done

# A 1280 x 1024 screen: a window twice the screen sits at (400, 192); full screen is three times
# the screen at (280, 32).
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
x_session window 1280x1024

# poll SECONDS COMMAND...: runs COMMAND until it succeeds, for up to SECONDS.
poll() {
    local limit=$(($1 * 20))
    shift
    for _ in $(seq "$limit"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# start NAME ARGS...: starts the player in $work/cwd; sets player_pid and wid.
data="$work/data"
start() {
    local name=$1
    shift
    mkdir -p "$work/cwd"
    (cd "$work/cwd" && exec "$player" --data-dir "$data" "$@") >"$work/$name.out" 2>"$work/$name.err" &
    player_pid=$!
    wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^Talven$' 2>/dev/null | head -n1)
    [ -n "$wid" ] || fail "no player window appeared; it said: $(cat "$work/$name.err")"
}

stop() {
    "$close_window" "$wid" || fail "could not ask the window to close"
    poll 10 sh -c "! kill -0 $player_pid" || fail "the player did not end"
    wait "$player_pid"
    local status=$?
    player_pid=
    [ "$status" = 0 ] || fail "the player ended with status $status: $(cat "$work"/*.err)"
}

geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }

# A --scale too large for the desktop: lowered, and said so in one line.
start big --scale 9
poll 10 geometry_is "280,32 720x960" || fail "a --scale 9 window is $(geometry), not lowered to three times"
stop
[ "$(cat "$work/big.err")" = "talven: a window 9 times the screen does not fit the desktop; it is 3 times instead" ] ||
    fail "the lowered scale was not said in one line: $(cat "$work/big.err")"

start window --scale 2
poll 10 geometry_is "400,192 480x640" || fail "the window is $(geometry), not 480 x 640 in the middle"
# The pause panel stands still, so the screenshot is what the display must show.
xdotool key --window "$wid" Escape
xdotool key --window "$wid" F12
poll 10 grep -q 'screenshot saved to ' "$work/window.out" || fail "F12 saved no screenshot"
shot=$(sed -n 's/^talven: screenshot saved to //p' "$work/window.out")
poll 10 "$screen_check" "$shot" 400 192 2 || fail "the window does not show the picture: $("$screen_check" "$shot" 400 192 2 2>&1)"
for round in 1 2; do
    xdotool key --window "$wid" F11
    poll 10 geometry_is "0,0 1280x1024" || fail "full screen ($round) left the window at $(geometry)"
    poll 10 "$screen_check" "$shot" 280 32 3 alone ||
        fail "full screen ($round) does not show the whole picture: $("$screen_check" "$shot" 280 32 3 alone 2>&1)"
    xdotool key --window "$wid" F11
    poll 10 geometry_is "400,192 480x640" || fail "leaving full screen ($round) left the window at $(geometry)"
    poll 10 "$screen_check" "$shot" 400 192 2 ||
        fail "after full screen ($round) the window does not show the picture: $("$screen_check" "$shot" 400 192 2 2>&1)"
done

# F9 twice: a capture of the frames in between, written into captures/ of the data directory.
xdotool key --window "$wid" F9
poll 10 grep -q 'recording the screen to ' "$work/window.out" || fail "F9 started no capture: $(cat "$work/window.err")"
xdotool key --window "$wid" F9
poll 20 grep -q 'capture saved to ' "$work/window.out" || fail "F9 again saved no capture: $(cat "$work/window.err")"
line=$(grep 'capture saved to ' "$work/window.out")
gif=$(sed -n 's/^talven: capture saved to \(.*\) (\([0-9]*\) frames.*/\1/p' <<<"$line")
frames=$(sed -n 's/^talven: capture saved to \(.*\) (\([0-9]*\) frames.*/\2/p' <<<"$line")
case "$gif" in "$work/data/captures/talven-"*.gif) ;; *) fail "the capture $gif is not in captures/ of the data directory" ;; esac
"$gif_check" "$gif" "$frames" || fail "the capture does not play the $frames frames recorded"
xdotool key --window "$wid" minus
stop
[ -s "$work/window.err" ] && fail "the player said more than it should: $(cat "$work/window.err")"
ini="$HOME/.config/talven/player.ini"
for line in "volume = 90" "muted = 0" "scale = 2" "fullscreen = 0"; do
    grep -qx "$line" "$ini" || fail "player.ini lacks '$line': $(cat "$ini")"
done
# A line that cannot be used: one message naming it, and the good lines still count.
echo "colour = red" >>"$ini"
colour_line=$(wc -l <"$ini")
start ini
stop
[ "$(cat "$work/ini.err")" = "talven: $ini: 1 line ignored (line $colour_line: unknown setting 'colour')" ] ||
    fail "a damaged player.ini was not said in one line: $(cat "$work/ini.err")"
grep -qx "volume = 90" "$ini" || fail "the volume was not kept: $(cat "$ini")"

# The disk audio driver writes its file into the working directory, which the player keeps.
SDL_AUDIODRIVER=disk start disk --scale 2
poll 10 test -s "$work/cwd/sdlaudio.raw" || fail "SDL's disk audio file is not in the player's working directory"
stop
[ -e "$work/data/sdlaudio.raw" ] && fail "SDL's disk audio file went into the data directory"

# A sound driver with no device behind it (ALSA without a card, a sound server that is not
# running): at most one line, the player's own; the sound libraries' chatter is kept quiet.
for driver in alsa pulseaudio; do
    SDL_AUDIODRIVER=$driver start "sound-$driver" --scale 2
    stop
    lines=$(grep -c . "$work/sound-$driver.err")
    [ "$lines" -le 1 ] || fail "with the $driver driver the player said $lines lines: $(cat "$work/sound-$driver.err")"
    [ "$lines" -eq 0 ] || grep -q '^talven: no sound: .*; the game plays silently$' "$work/sound-$driver.err" ||
        fail "with the $driver driver the player said: $(cat "$work/sound-$driver.err")"
done

# A game left by closing the window comes back paused on the next start.
data="$work/data2"
# tap X Y: press and release at screen pixel (X, Y) of the game, twice the size in the window.
tap() { xdotool mousemove --window "$wid" $(($1 * 2 + 1)) $(($2 * 2 + 1)) click 1; }
# shows NAME SCREEN: an F12 screenshot now, checked for SCREEN (menu or pause).
shows() {
    local before
    before=$(grep -c 'screenshot saved to ' "$work/$1.out")
    xdotool key --window "$wid" F12
    poll 10 sh -c "[ \$(grep -c 'screenshot saved to ' '$work/$1.out') -gt $before ]" || fail "F12 saved no screenshot"
    "$shot_check" "$2" "$(sed -n 's/^talven: screenshot saved to //p' "$work/$1.out" | tail -n1)" >/dev/null 2>&1
}
start left --scale 2
tap 143 177 # sound ON
for _ in $(seq 100); do
    tap 120 60 # the attract skip, once the attract sequence runs
    shows left menu && break
done
shows left menu || fail "the menu never showed"
for _ in $(seq 100); do
    tap 120 165 # GAME START, until the menu gives way to the get-ready screen
    shows left menu || break
done
shows left menu && fail "GAME START did not start a game"
stop
grep -q '^talven: the game in progress is kept for the next start$' "$work/left.out" ||
    fail "closing the window in a game kept nothing: $(cat "$work/left.out" "$work/left.err")"
[ -s "$data/resume.snapshot" ] || fail "no resume.snapshot in the data directory"
start back --scale 2
grep -q 'the game left last time is back, paused' "$work/back.err" || fail "the kept game was not offered: $(cat "$work/back.err")"
shows back pause || fail "the kept game did not come back in the pause panel"
[ -e "$data/resume.snapshot" ] && fail "the kept game was not used up"
stop
# A kept game that does not load is set aside with a message, and the game starts as usual.
printf 'not a snapshot' >"$data/resume.snapshot"
start aside --scale 2
stop
grep -q "could not be restored .*set aside as $data/resume.snapshot.refused" "$work/aside.err" ||
    fail "a damaged kept game was not set aside with a message: $(cat "$work/aside.err")"
[ "$(cat "$data/resume.snapshot.refused")" = "not a snapshot" ] || fail "the damaged kept game was not kept aside"

# A replay of a battle recorded by the headless runner plays to its recorded end in the window.
printf '20 up\ntap 143 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n100 up\n20000 drag 20 200 220 200\n' >"$work/battle.txt"
(cd "$work" && "$headless" --script battle.txt --data-dir "$work/headless-data" --record-replay "$work/battle.replay" >/dev/null) ||
    fail "the headless runner recorded no replay"
data="$work/data3"
start replay --scale 2 --replay "$work/battle.replay"
xdotool keydown --window "$wid" Tab
poll 60 grep -q 'replay ended as recorded' "$work/replay.out" || fail "the replay did not end as recorded: $(cat "$work/replay.out" "$work/replay.err")"
xdotool keyup --window "$wid" Tab
stop
[ -e "$data/SCORE.DAT" ] && fail "watching a replay wrote the ranking"
[ -d "$data/replays" ] && fail "watching a replay recorded a replay"

# A battle played in the window is kept as a replay that the headless runner plays the same: the
# ship left alone meets its end within a few hundred frames.
data="$work/data4"
start battle --scale 2
tap 143 177 # sound ON
for _ in $(seq 100); do
    tap 120 60
    shows battle menu && break
done
for _ in $(seq 100); do
    tap 120 165 # GAME START
    shows battle menu || break
done
poll 90 grep -q '^talven: replay saved to ' "$work/battle.out" ||
    fail "no replay was kept of the battle: $(cat "$work/battle.out" "$work/battle.err")"
stop
kept=$(sed -n 's/^talven: replay saved to //p' "$work/battle.out")
case "$kept" in "$data/replays/talven-"*-score-*.replay) ;; *) fail "the replay $kept is not in replays/ of the data directory" ;; esac
score=${kept##*-score-}
score=${score%.replay}
summary=$("$headless" --replay "$kept") || fail "the headless runner refused the player's replay"
grep -q ", score $score, .*replay as recorded\$" <<<"$summary" ||
    fail "the player's replay did not play the same in the headless runner: $summary"
verdict=$("$headless" --verify "$kept") || fail "the verifier refused the player's replay: $verdict"
grep -q "^verified: score ${score}0, " <<<"$verdict" || fail "the player's replay verified with another score: $verdict"

echo "player window test: full screen shows the whole picture and comes back exactly, a large scale is lowered, F9 captures, the working directory is kept"
