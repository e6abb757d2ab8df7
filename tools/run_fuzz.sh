#!/usr/bin/env bash
# Runs every libFuzzer harness of fuzz/ for a while, starting from its seeds in fuzz/corpus/ (the
# tree's seeds are only read; what the fuzzer finds goes to BUILD/corpus/), and prints each one's
# runs and time. Exits 1 when a harness found a fault; its input is left in BUILD/crashes/.
# usage: tools/run_fuzz.sh BUILD SECONDS [HARNESS...]
set -u
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(palette sheet asset_dir script headless_options player_options saved_files demo_play replay snapshot)
fi
mkdir -p "$build/crashes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
failed=0
printf '%-18s %12s %8s %s\n' harness runs seconds result
for h in "${harnesses[@]}"; do
    work="$build/corpus/$h"
    mkdir -p "$work"
    log="$build/fuzz_$h.log"
    start=$(date +%s)
    "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -max_len=65536 -timeout=60 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$h-" "$work" "$here/fuzz/corpus/$h" >"$log" 2>&1
    status=$?
    took=$(( $(date +%s) - start ))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    result="nothing found"
    if [ $status -ne 0 ]; then
        result="FAULT (see $log)"
        failed=1
    fi
    printf '%-18s %12s %8s %s\n' "$h" "${runs:-?}" "$took" "$result"
done
exit $failed
