# Sourced by the player's script tests: a scratch folder that is the player's HOME, a virtual X
# display of its own (no window manager runs on it), and the player and the display ended when the
# script ends. The script defines fail MESSAGE first; then `x_session NAME WIDTHxHEIGHT` sets
# work, exports DISPLAY and points SDL at its dummy sound driver. A running player's process id is
# kept in player_pid, so it is ended with the rest.

x_cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

x_session() {
    work=$(mktemp -d -t "talven-$1-XXXXXX")
    # The player's own files go under the scratch folder, never the user's home.
    export HOME="$work/home" TZ=UTC LC_ALL=C
    unset XDG_DATA_HOME XDG_CONFIG_HOME
    xvfb_pid=
    player_pid=
    trap x_cleanup EXIT
    # Xvfb picks a free display number itself and writes it to fd 3, so parallel runs do not clash.
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    export SDL_AUDIODRIVER=dummy
}
