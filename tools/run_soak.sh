#!/usr/bin/env bash
# Runs the soak in PROCESSES processes at once (seeds 1, 2, ...), FRAMES frames in all, and prints
# each one's line and the total. Exits 1 when any process found a fault.
# usage: tools/run_soak.sh BUILD FRAMES PROCESSES
set -u
build=$1
frames=$2
processes=$3
each=$(( (frames + processes - 1) / processes ))
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
start=$(date +%s)
pids=()
for seed in $(seq 1 "$processes"); do
    "$build/fuzz/talven-soak" "$each" "$seed" >"$build/soak_$seed.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    sed "s/^/seed $((i + 1)): /" "$build/soak_$((i + 1)).log"
done
echo "soak: $(( each * processes )) frames in all, $(( $(date +%s) - start )) s of wall time, $processes processes"
[ $failed -eq 0 ] || echo "soak: FAULT (see $build/soak_*.log)"
exit $failed
