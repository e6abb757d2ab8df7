#!/usr/bin/env bash
# Runs every libFuzzer harness of fuzz/ from its seeds in fuzz/corpus/ (the tree's seeds are only
# read) and prints each one's runs, time, coverage and features. Exits 1 when a harness found a
# fault; its input is left in BUILD/crashes/.
# usage: tools/run_fuzz.sh BUILD SECONDS|short|runs=N [HARNESS...]
#   SECONDS  random fuzzing for that long per harness; what it finds is kept in BUILD/corpus/ and
#            read again by the next such run
#   short    the repeatable short run: a fixed seed and a fixed count of runs per harness (a few
#            seconds' worth each, below) over the tree's seeds alone (new inputs go to a folder
#            emptied first), so one tree gives the same runs on every machine and every run
#   runs=N   as short, with N runs for every harness
# The fixed runs go without address randomisation (libFuzzer keys its table of recent comparisons
# by code address, so a program loaded elsewhere mutates otherwise) and without rereading their
# corpus folder every second (what a reread finds depends on the machine's speed).
set -u
build=$1
budget=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(palette sheet asset_dir script headless_options player_options saved_files demo_play replay snapshot)
    [ -x "$build/fuzz/fuzz_api" ] && harnesses+=(api) # built only where the ranking server is
fi
# Runs of each harness in the short run: the harnesses that start a game for every input are slow.
declare -A short_runs=([palette]=20000 [sheet]=20000 [asset_dir]=4000 [script]=20000 [headless_options]=10000
    [player_options]=20000 [saved_files]=150 [demo_play]=200 [replay]=20000 [snapshot]=300 [api]=5000)
fixed=1
case $budget in
short) ;;
runs=*) ;;
*[!0-9]* | '')
    echo "run_fuzz.sh: '$budget' is neither seconds, 'short' nor runs=N" >&2
    exit 2
    ;;
*) fixed=0 ;;
esac
mkdir -p "$build/crashes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
failed=0
printf '%-18s %12s %8s %8s %8s %s\n' harness runs seconds coverage features result
for h in "${harnesses[@]}"; do
    if [ $fixed -eq 1 ]; then
        work="$build/corpus-fixed/$h"
        rm -rf "$work"
        runs_wanted=${short_runs[$h]:-1000}
        [ "$budget" = short ] || runs_wanted=${budget#runs=}
        limit=(-runs="$runs_wanted" -seed=1 -reload=0)
        launch=(setarch "$(uname -m)" -R)
    else
        work="$build/corpus/$h"
        limit=(-max_total_time="$budget")
        launch=()
    fi
    mkdir -p "$work"
    log="$build/fuzz_$h.log"
    start=$(date +%s)
    "${launch[@]}" "$build/fuzz/fuzz_$h" "${limit[@]}" -max_len=65536 -timeout=60 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$h-" "$work" "$here/fuzz/corpus/$h" >"$log" 2>&1
    status=$?
    took=$(($(date +%s) - start))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(sed -n 's/^#[0-9]*[[:space:]]*DONE[[:space:]]*cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
    features=$(sed -n 's/^#[0-9]*[[:space:]]*DONE.* ft: \([0-9]*\).*/\1/p' "$log" | tail -1)
    result="nothing found"
    if [ $status -ne 0 ]; then
        result="FAULT (see $log)"
        failed=1
    fi
    printf '%-18s %12s %8s %8s %8s %s\n' "$h" "${runs:-?}" "$took" "${coverage:-?}" "${features:-?}" "$result"
done
exit $failed
