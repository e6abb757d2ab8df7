#!/usr/bin/env bash
# A throwaway PostgreSQL for tests and benchmarks: `start DIR` makes a cluster in DIR (which must
# be empty or missing), listening only on a unix socket in DIR, and prints its URL; `stop DIR`
# stops it and removes DIR. initdb refuses to run as root, so as root the cluster is run as the
# postgres user. Exits 77 when PostgreSQL is not installed.
set -euo pipefail
bin=${TALVEN_PG_BIN:-/usr/lib/postgresql/15/bin}
[ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] || { echo "PostgreSQL is not installed ($bin)" >&2; exit 77; }
cmd=${1:?start or stop}
dir=${2:?a folder}
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$cmd" in
start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    as_owner env LC_ALL=C TZ=UTC "$bin/initdb" -D "$dir/data" -U talven --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner env LC_ALL=C TZ=UTC "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses='' -k $dir -c fsync=off -c max_connections=200" start >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h "$dir" -U talven ranking
    echo "postgresql:///ranking?host=$dir&user=talven"
    ;;
stop)
    if [ -d "$dir/data" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
