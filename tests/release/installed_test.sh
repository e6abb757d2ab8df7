#!/bin/bash
# The packages' files run where they are unpacked (dpkg-deb -x): the player tells its version and,
# with no display, names the headless runner beside it; the runner plays as the built one does; the
# core loads and plays in the test frontend as the built core does; the ranking server answers on
# 127.0.0.1 from a database in a scratch folder and stops on SIGTERM; its systemd unit is sound.
# Usage: installed_test.sh DIST_DIR VERSION BUILT_HEADLESS BUILT_CORE LOAD_CORE
set -uo pipefail
dist=$1 version=$2 built_headless=$3 built_core=$4 load_core=$5
scratch=$(mktemp -d -t talven-installed-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config TZ=UTC LC_ALL=C
mkdir -p "$HOME"
arch=$(dpkg --print-architecture)
root=$scratch/root
for package in talven libretro-talven talven-ranking; do
    dpkg-deb -x "$dist/${package}_${version}_$arch.deb" "$root" || { echo "FAIL: cannot unpack $package" >&2; exit 1; }
done
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ "$("$root/usr/games/talven" --version)" = "talven $version" ] || fail "talven --version"
# A machine without a display: one line, then the headless runner beside the player, status 1.
no_display=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$root/usr/games/talven" 2>&1)
status=$?
[ $status -eq 1 ] || fail "talven without a display exits $status, not 1"
grep -qF "$root/usr/games/talven-headless" <<<"$no_display" || fail "talven without a display does not name the runner beside it: $no_display"

printf '20 up\ntap 143 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n200 up\n120 drag 20 40 220 40\n' >"$scratch/script.txt"
run() { (cd "$scratch" && "$1" --script script.txt --data-dir "$2"); }
installed=$(run "$root/usr/games/talven-headless" installed-data)
built=$(run "$built_headless" built-data)
[ -n "$installed" ] && [ "$installed" = "$built" ] || fail "the installed runner gives '$installed', the built one '$built'"

core=$(ls "$root"/usr/lib/*/libretro/talven_libretro.so 2>/dev/null | head -1)
info=$root/usr/share/libretro/info/talven_libretro.info
[ -n "$core" ] || fail "no core in the libretro package"
grep -qx "display_version = \"$version\"" "$info" || fail "the installed .info does not name version $version"
mkdir -p "$scratch/saves-installed" "$scratch/saves-built"
installed_core=$("$load_core" "$core" "$scratch/saves-installed" 600)
built_core_run=$("$load_core" "$built_core" "$scratch/saves-built" 600)
[[ $installed_core == "Talven $version: 600 pictures of 240x320"* ]] || fail "the installed core: '$installed_core'"
[ "$installed_core" = "$built_core_run" ] || fail "the installed core shows '$installed_core', the built one '$built_core_run'"

server=$root/usr/sbin/talven-ranking
[ "$("$server" --version)" = "talven-ranking $version" ] || fail "talven-ranking --version"
"$server" serve --db "sqlite:$scratch/ranking.db" --port 0 >"$scratch/server.out" 2>"$scratch/server.err" &
pid=$!
port=""
for _ in $(seq 100); do # up to ten seconds for its first line
    port=$(sed -n 's|^talven-ranking: listening on http://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$scratch/server.out")
    [ -n "$port" ] || ! kill -0 $pid 2>/dev/null || { sleep 0.1; continue; }
    break
done
if [ -z "$port" ]; then
    fail "talven-ranking did not start: $(cat "$scratch/server.err")"
else
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf 'GET /healthz HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    answer=$(timeout 10 cat <&3)
    exec 3<&-
    grep -q '^HTTP/1\.[01] 200' <<<"$answer" || fail "GET /healthz: $answer"
fi
kill -TERM $pid 2>/dev/null
timeout 10 tail --pid=$pid -f /dev/null || { kill -KILL $pid; fail "talven-ranking did not stop on SIGTERM"; }
wait $pid
status=$?
[ $status -eq 0 ] || fail "talven-ranking exits $status after SIGTERM: $(cat "$scratch/server.err")"
unit=$(find "$root" -name talven-ranking.service | head -1)
if [ -z "$unit" ]; then
    fail "no systemd unit in the ranking package"
else
    # Verified as it is but for the server's path, which leads into the unpacked tree.
    mkdir -p "$scratch/unit"
    sed "s|/usr/sbin/talven-ranking|$server|" "$unit" >"$scratch/unit/talven-ranking.service"
    if ! report=$(systemd-analyze verify --man=no "$scratch/unit/talven-ranking.service" 2>&1) || [ -n "$report" ]; then
        fail "systemd-analyze verify: $report"
    fi
fi

[ $failures -eq 0 ] || exit 1
echo "the unpacked player, runner, core and server run as built: $installed"
