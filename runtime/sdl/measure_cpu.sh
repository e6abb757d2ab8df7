#!/bin/bash
# Measures the desktop player under a virtual X display (no GPU: what the machine has): its start-up
# to the first picture, and its CPU use at scale 3 while it shows the attract sequence with the demo
# play, next to SDL's own sprite test (testsprite2, Debian's libsdl2-tests) in a window of the same
# size, measured the same way in the same run.
# Usage: measure_cpu.sh PLAYER [SECONDS [WAIT]]: CPU over SECONDS (20) after WAIT seconds (3) from
# the tap on sound ON; the demo play runs from about 8 s to 32 s after that tap. The start-up is
# timed by talven_first_frame, looked for beside the player's build (bench/), over ten starts.
set -eu
player=$1
seconds=${2:-20}
wait_first=${3:-3}
scale=3
first_frame=${FIRST_FRAME:-$(dirname "$player")/../../bench/talven_first_frame}
sprite_dir=/usr/libexec/installed-tests/SDL2
work=$(mktemp -d -t talven-cpu-XXXXXX)
export HOME="$work/home"
xvfb_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# utime + stime of process $pid (fields 14 and 15 of /proc/PID/stat), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
# cpu_share: per cent of one core process $pid takes over $seconds.
cpu_share() {
    local start end
    start=$(cpu_ticks)
    sleep "$seconds"
    end=$(cpu_ticks)
    awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; pid=; }

if [ -x "$first_frame" ]; then
    times=()
    for i in $(seq 10); do
        start=$(date +%s%N)
        "$player" --scale "$scale" --data-dir "$work/start$i" >/dev/null 2>&1 &
        pid=$!
        times+=("$("$first_frame" "$start")")
        stop
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
        printf "talven: start-up to the first picture %.1f ms (median of %d; fastest %.1f ms)\n",
               (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), NR, t[1] }'
else
    echo "talven: $first_frame not built; start-up not timed"
fi

"$player" --scale "$scale" --data-dir "$work/data" >/dev/null 2>&1 &
pid=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^Talven$' | head -n1)
xdotool mousemove --window "$wid" $((143 * scale + 1)) $((177 * scale + 1)) click 1 # sound ON
sleep "$wait_first"
ours=$(cpu_share)
stop
echo "talven: $ours% of one core at scale $scale over $seconds s"

if [ -x "$sprite_dir/testsprite2" ]; then
    (cd "$sprite_dir" && exec ./testsprite2 --geometry $((240 * scale))x$((320 * scale)) >/dev/null 2>&1) &
    pid=$!
    timeout 15 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
    sleep "$wait_first"
    theirs=$(cpu_share)
    stop
    echo "testsprite2: $theirs% of one core in a $((240 * scale)) x $((320 * scale)) window over $seconds s"
    awk -v a="$ours" -v b="$theirs" 'BEGIN { if (b > 0) printf "talven / testsprite2: %.2f\n", a / b }'
else
    echo "testsprite2 not found in $sprite_dir (apt-get install libsdl2-tests)"
fi
