#!/usr/bin/env bash
# Runs recorded in one front end played back in the others, at full speed: what the window's
# runner recorded plays in the terminal, what the terminal's runner recorded in the window, and
# the headless game's recordings in both. A playback holds every wait's screen to the
# recorded digest and ends with status 1, naming the key, where the run went otherwise; each
# here ends with its recorded status and says nothing of the kind. A key or closing the window
# stops a replay.
# shellcheck source=tests/e2e/x_session.sh
source "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
# shellcheck source=tests/scenarios/scenarios.sh
. "$QUARLOW_SOURCE_DIR/tests/scenarios/scenarios.sh"
set -euo pipefail
kept="$QUARLOW_BUILD_DIR/scenario-recordings"
socket="quarlow-across-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; stop_all' EXIT

# in_window DIR REPLAY: plays it back in the window; prints its exit status.
in_window() {
    local status=0
    (cd "$1" && "$QUARLOW_BUILD_DIR/quarlow" --window --replay "$2" --speed max 2>"$work/err") ||
        status=$?
    echo "$status"
}

# in_terminal DIR REPLAY: plays it back in a tmux pane; prints its exit status.
in_terminal() {
    rm -f "$work/status"
    tmux -L "$socket" kill-server 2>/dev/null || true
    env -u DISPLAY tmux -u -L "$socket" -f /dev/null new-session -d -x 160 -y 60 \
        "cd '$1' && '$QUARLOW_BUILD_DIR/quarlow' --terminal --replay '$2' --speed max 2>'$work/err'; echo \$? >'$work/status'"
    until_true 120 test -s "$work/status" || true
    cat "$work/status" 2>/dev/null || echo "none"
}

# play_back FRONT_END DIR: plays every recording in DIR in that front end.
play_back() {
    local front_end="$1" dir="$2" replay status played=0
    for replay in "$dir"/*.qrr; do
        [ -e "$replay" ] || continue
        status="$("in_$front_end" "$dir" "$(basename "$replay")")"
        if [ "$status" != "$(awk '$1 == "end" { print $4 }' "$replay")" ] ||
            grep -q otherwise "$work/err"; then
            fail "$replay in the $front_end: status $status: $(cat "$work/err")"
        fi
        played=$((played + 1))
    done
    echo "$played recordings from $dir played in the $front_end" >&2
}

if [ ! -d "$kept/window" ] || [ ! -d "$kept/terminal" ]; then
    fail "the window's and the terminal's runners left no recordings in $kept"
fi
start_x_server
make_scenarios "$work/headless"
play_back window "$kept/terminal"
play_back terminal "$kept/window"
play_back window "$work/headless"
play_back terminal "$work/headless"

# A key, or closing the window, stops a replay played at its pace: the door scenario with its
# play keys 60 s after the start ends at once, with status 0 and nothing said.
awk '$1 ~ /^[0-9]+$/ && $2 >= 9 { $1 = 60000 } { print }' "$work/headless/door.qrr" \
    >"$work/headless/slow.qrr"
for stop in key close; do
    start_game "$work/headless" --replay slow.qrr
    if [ "$stop" = key ]; then
        xdo key x
    else
        x_client "$QUARLOW_BUILD_DIR/close_window" "$window"
    fi
    wait_for_end
    if [ "$game_status" != 0 ] || [ -s "$work/stderr" ]; then
        fail "a replay stopped by a $stop: status $game_status, $(cat "$work/stderr")"
    fi
done
echo "runs recorded in the window, the terminal and the headless game play back in the others"
