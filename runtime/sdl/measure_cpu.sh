#!/bin/bash
# Measures the desktop player's CPU use while it shows the attract sequence with the demo play,
# under a virtual X display: per cent of one core over a fixed span.
# Usage: measure_cpu.sh PLAYER [SECONDS [WAIT]]: measures for SECONDS (20) after WAIT seconds (3)
# from the tap on sound ON; the demo play runs from about 8 s to 32 s after that tap.
set -eu
player=$1
seconds=${2:-20}
wait_first=${3:-3}
work=$(mktemp -d -t talven-cpu-XXXXXX)
xvfb_pid=
player_pid=
cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

"$player" --scale 2 --data-dir "$work/data" >/dev/null 2>&1 &
player_pid=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^Talven$' | head -n1)
sleep 0.5
xdotool mousemove --window "$wid" 287 355 click 1 # sound ON: the attract sequence starts
sleep "$wait_first"

# utime + stime of the process (fields 14 and 15 of /proc/PID/stat), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$player_pid/stat"; }
hz=$(getconf CLK_TCK)
start=$(cpu_ticks)
sleep "$seconds"
end=$(cpu_ticks)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "talven: %.1f%% of one core over %g s\n", 100 * t / hz / s, s }'
