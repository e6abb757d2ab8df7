#!/usr/bin/env bash
# The ranking server under load on 127.0.0.1 with wrk: board reads and submissions a second with
# their p50 and p99, on SQLite and on a throwaway PostgreSQL, with 1 and 4 server processes; then
# verification throughput on PostgreSQL with 1 and 4 processes. Every load is bounded in time.
# usage: bench/ranking_load.sh BUILD [SECONDS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
server=$build/server/talven-ranking
made=$build/bench/talven-made-battles
# Where the server is not built (its libraries missing) or wrk is missing, there is nothing to load.
for tool in "$server" "$made"; do [ -x "$tool" ] || { echo "ranking_load: $tool is not built: skipped"; exit 0; }; done
command -v wrk >/dev/null || { echo "ranking_load: wrk is not installed (apt-get install wrk): skipped"; exit 0; }
work=$(mktemp -d "${TMPDIR:-/tmp}/talven-load-XXXXXX")
pgdir=$(mktemp -d "${TMPDIR:-/tmp}/talven-load-pg-XXXXXX") # its own: the postgres user must reach it
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    bash "$here/tools/throwaway_postgres.sh" stop "$pgdir" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
export TZ=UTC LC_ALL=C

battles=${BATTLES_MADE:-6000}
echo "making $battles battles..."
mkdir -p "$work/battles"
"$made" "$work/battles" $battles 1
ls "$work"/battles/*.replay >"$work/battles.txt"
pg=$(bash "$here/tools/throwaway_postgres.sh" start "$pgdir") || pg=""
psql=/usr/lib/postgresql/15/bin/psql

# start DB COUNT [OPTIONS...]: COUNT servers on one database; the first verifies, and on
# SQLite only the first (one process per file) while the rest only serve.
ports=()
start() {
    local db=$1 count=$2
    shift 2
    ports=()
    for i in $(seq "$count"); do
        local extra=()
        [ "$i" -gt 1 ] && [[ $db == sqlite:* ]] && extra=(--no-worker)
        "$server" --db "$db" --listen 127.0.0.1:0 --rate-address 0 --rate-token 0 --queue-max 1000000 \
            --threads 16 "${extra[@]}" "$@" >"$work/out.$i" 2>/dev/null &
        pids+=($!)
        for _ in $(seq 100); do grep -q 'listening' "$work/out.$i" 2>/dev/null && break; sleep 0.05; done
        ports+=("$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/out.$i")")
    done
}
stop() {
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
}
fresh_db() {
    if [ "$1" = sqlite ]; then
        rm -f "$work"/ranking.db*
        echo "sqlite:$work/ranking.db"
    else
        "$psql" "${pg/postgresql:/postgres:}" -q -c 'SET client_min_messages = warning' \
            -c 'DROP SCHEMA public CASCADE' -c 'CREATE SCHEMA public' >/dev/null
        echo "$pg"
    fi
}
metric() { curl -s "http://127.0.0.1:$1/metrics" | awk -v m="$2" '$1 == m { print $2 }'; }

# wrk on every server at once for the time given; prints requests/s summed, and the first's p50, p99.
load() {
    local what=$1
    shift
    local i=0
    for port in "${ports[@]}"; do
        i=$((i + 1))
        THREADS=2 wrk -t2 -c16 -d"${seconds}s" --latency "$@" "http://127.0.0.1:$port$what" >"$work/wrk.$i" 2>&1 &
    done
    wait "${!}" 2>/dev/null || true
    sleep 0.5
    local rps=0
    for f in "$work"/wrk.*; do rps=$(awk -v r="$rps" '/^Requests\/sec/ { r += $2 } END { print r }' "$f"); done
    local p50 p99
    p50=$(awk '$1 == "50%" { print $2 }' "$work/wrk.1")
    p99=$(awk '$1 == "99%" { print $2 }' "$work/wrk.1")
    rm -f "$work"/wrk.*
    echo "$rps $p50 $p99"
}

printf '\n%-10s %5s %-12s %12s %10s %10s\n' store procs load per_second p50 p99
for store in sqlite postgresql; do
    [ "$store" = postgresql ] && [ -z "$pg" ] && { echo "PostgreSQL is not installed: skipped"; continue; }
    for procs in 1 4; do
        db=$(fresh_db $store)
        start "$db" "$procs"
        # 200 players, 400 verified runs on the boards.
        : >"$work/tokens.txt"
        for n in $(seq 200); do
            curl -s -w '\n' -X POST "http://127.0.0.1:${ports[0]}/api/v1/players" -d "{\"name\":\"PLAYER $n\"}" |
                sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' >>"$work/tokens.txt"
        done
        n=0
        head -400 "$work/battles.txt" | while read -r f; do
            n=$((n + 1))
            curl -s -o /dev/null -X POST -H "Authorization: Bearer $(sed -n "$((n % 200 + 1))p" "$work/tokens.txt")" \
                --data-binary @"$f" "http://127.0.0.1:${ports[0]}/api/v1/runs"
        done
        for _ in $(seq 200); do [ "$(metric "${ports[0]}" talven_queue_depth)" = 0 ] && break; sleep 0.1; done
        read -r rps p50 p99 < <(load "/api/v1/boards/day?limit=20")
        printf '%-10s %5s %-12s %12.0f %10s %10s\n' $store "$procs" "board reads" "$rps" "$p50" "$p99"
        # Submissions: each battle once, shared among the servers' wrk threads.
        start_submitted=0
        for port in "${ports[@]}"; do start_submitted=$((start_submitted + $(metric "$port" talven_runs_submitted_total))); done
        tail -n +401 "$work/battles.txt" >"$work/send.txt"
        split -n "r/${#ports[@]}" -d "$work/send.txt" "$work/send."
        i=0
        for port in "${ports[@]}"; do
            BATTLES=$work/send.0$i TOKENS=$work/tokens.txt THREADS=2 wrk -t2 -c8 -d"${seconds}s" --latency \
                -s "$here/bench/ranking_post.lua" "http://127.0.0.1:$port/api/v1/runs" >"$work/wrk.$i" 2>&1 &
            i=$((i + 1))
        done
        wait "${!}" 2>/dev/null || true
        sleep 0.5
        submitted=0
        for port in "${ports[@]}"; do submitted=$((submitted + $(metric "$port" talven_runs_submitted_total))); done
        p50=$(awk '$1 == "50%" { print $2 }' "$work/wrk.0")
        p99=$(awk '$1 == "99%" { print $2 }' "$work/wrk.0")
        rm -f "$work"/wrk.* "$work"/send.*
        note=""
        [ $((submitted - start_submitted)) -ge $((battles - 400)) ] && note=" (every battle made was sent: at least this)"
        printf '%-10s %5s %-12s %12.0f %10s %10s%s\n' $store "$procs" "submissions" \
            "$(awk "BEGIN { print ($submitted - $start_submitted) / $seconds }")" "$p50" "$p99" "$note"
        stop
    done
done

# Verification throughput: a queue filled by a server that does not verify, then drained by 1
# and by 4 verifying processes.
if [ -n "$pg" ]; then
    echo
    for procs in 1 4; do
        db=$(fresh_db postgresql)
        start "$db" 1 --no-worker
        curl -s -w '\n' -X POST "http://127.0.0.1:${ports[0]}/api/v1/players" -d '{"name":"QUEUE"}' |
            sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' >"$work/tokens.txt"
        head -2000 "$work/battles.txt" >"$work/send.00"
        BATTLES=$work/send.00 TOKENS=$work/tokens.txt THREADS=2 wrk -t2 -c8 -d3s -s "$here/bench/ranking_post.lua" \
            "http://127.0.0.1:${ports[0]}/api/v1/runs" >/dev/null 2>&1
        queued=$(metric "${ports[0]}" talven_queue_depth)
        stop
        t0=$(date +%s.%N)
        start "$db" "$procs" --poll-ms 20
        for _ in $(seq 3000); do [ "$(metric "${ports[0]}" talven_queue_depth)" = 0 ] && break; sleep 0.02; done
        t1=$(date +%s.%N)
        stop
        printf 'postgresql %5s verification %8.0f runs/s (%s runs)\n' "$procs" "$(awk "BEGIN { print $queued / ($t1 - $t0) }")" "$queued"
    done
fi
