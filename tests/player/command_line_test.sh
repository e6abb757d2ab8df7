#!/bin/bash
# The player's command line as a user meets it: help, refusals with exit status 2, and the
# message when there is no display. Usage: command_line_test.sh PLAYER
set -u
player=$1
failures=0
work=$(mktemp -d -t talven-cli-XXXXXX)
# The player's own files go under the scratch folder, never the user's home.
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS PATTERN ARGS...: exit status and a line of output matching PATTERN.
expect() {
    local status=$1 pattern=$2
    shift 2
    local out rc
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$player" "$@" 2>&1)
    rc=$?
    [ "$rc" -eq "$status" ] || fail "talven $*: exit status $rc, want $status; said: $out"
    grep -qE -- "$pattern" <<<"$out" || fail "talven $*: output lacks /$pattern/; said: $out"
}

expect 0 '^  --help ' --help
for option in --version --scale --fullscreen --data-dir --assets --demo --replay; do
    expect 0 "^  $option" --help
done
expect 2 "unknown option '--bogus'" --bogus
expect 2 "unknown option 'extra'" extra
expect 2 "--scale needs a whole number from 1 to 16, not 'two'" --scale two
expect 2 "--scale needs a value" --scale
expect 2 "--fullscreen takes no value" --fullscreen=1
expect 2 "cannot read demo /nonexistent/demo.bin" --demo /nonexistent/demo.bin
expect 2 "^talven: /nonexistent/assets: not a folder$" --assets /nonexistent/assets
expect 0 '^talven [0-9]+\.[0-9]+\.[0-9]+$' --version
expect 2 "cannot read replay $work/none.replay" --replay "$work/none.replay"
printf 'not a replay' >"$work/text.replay"
expect 2 "replay $work/text.replay: not a replay file" --replay "$work/text.replay"

# Without a display: two lines of the player's own and nothing else, the second naming the
# headless runner where it was built beside the player.
headless=$(cd "$(dirname "$player")/../headless" 2>/dev/null && pwd)/talven-headless
no_display() {
    local out rc
    out=$(env "$@" timeout 10 "$player" --data-dir "$work/data" 2>&1)
    rc=$?
    [ "$rc" -eq 1 ] || fail "$*: exit status $rc, want 1; said: $out"
    [ "$(wc -l <<<"$out")" -eq 2 ] || fail "$*: not two lines: $out"
    grep -qvE '^talven: ' <<<"$out" && fail "$*: lines not the player's own: $out"
    grep -qF -- "use the headless runner: $headless --help" <<<"$out" || fail "$*: the headless runner $headless is not named: $out"
    grep -qE -- "$want" <<<"$out" || fail "$*: output lacks /$want/; said: $out"
}
want='no display to show the game on \(neither DISPLAY nor WAYLAND_DISPLAY is set\)'
no_display -u DISPLAY -u WAYLAND_DISPLAY
want='cannot open the display :97 named by DISPLAY'
no_display -u WAYLAND_DISPLAY DISPLAY=:97 XDG_RUNTIME_DIR=
[ -x "$headless" ] || fail "the headless runner is not built at $headless"

[ "$failures" -eq 0 ] || exit 1
echo "command line: all checks passed"
