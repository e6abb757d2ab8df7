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
for option in --scale --fullscreen --data-dir --assets --demo; do
    expect 0 "^  $option" --help
done
expect 2 "unknown option '--bogus'" --bogus
expect 2 "unknown option 'extra'" extra
expect 2 "--scale needs a whole number from 1 to 16, not 'two'" --scale two
expect 2 "--scale needs a value" --scale
expect 2 "--fullscreen takes no value" --fullscreen=1
expect 2 "cannot read demo /nonexistent/demo.bin" --demo /nonexistent/demo.bin
expect 2 "." --assets /nonexistent/assets
# No display: say so, and name the headless runner.
expect 1 "no display" --data-dir "$work/data"
expect 1 "talven-headless" --data-dir "$work/data"

[ "$failures" -eq 0 ] || exit 1
echo "command line: all checks passed"
