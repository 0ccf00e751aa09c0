#!/usr/bin/env bash
# The window game against its surroundings: what the libraries below it print stays off its
# standard error (and so off a terminal it is about to use) unless QUARLOW_DEBUG asks for it;
# a video driver asked for that shows nothing is refused with a message; a window destroyed
# by another program ends the game with a message and status 1, at the prompt and in play.
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
game="$QUARLOW_BUILD_DIR/quarlow"
play="$work/play"
mkdir -p "$play/MAZES"
cp "$QUARLOW_SOURCE_DIR/MAZES/tutorial.qrl" "$play/MAZES/"
start_x_server

# A server that wants a cookie the game does not have: the display library complains, SDL
# tries the next drivers (which complain too), and the game ends without a display.
xauth -f "$work/cookie" add :0 . "$(mcookie)" 2>/dev/null
mkfifo "$work/locked"
Xvfb -displayfd 3 -auth "$work/cookie" -nolisten tcp 3>"$work/locked" 2>/dev/null &
locked_pid=$!
trap 'kill "$locked_pid" 2>/dev/null || true; stop_all' EXIT
read -r -t 20 locked <"$work/locked" || fail "the locked Xvfb did not start"
for debug in 0 1; do
    status=0
    (cd "$play" && DISPLAY=":$locked" XAUTHORITY="$work/none" QUARLOW_DEBUG=$debug \
        timeout 20 "$game" </dev/null 2>"$work/stderr") || status=$?
    [ "$status" = 1 ] || fail "without a display the game ended with status $status"
    grep -q "^Illegal function call" "$work/stderr" || fail "the game's own report is missing"
    grep -qF "quarlow: cannot show the game: the window system (DISPLAY=:$locked) did not let" \
        "$work/stderr" || fail "the game's line on what was missing is not there"
    others="$(grep -vc -e "^Illegal function call" -e "^quarlow: cannot show the game: " \
        "$work/stderr" || true)"
    if [ "$debug" = 0 ] && [ "$others" != 0 ]; then
        fail "library messages reached standard error"
    fi
    if [ "$debug" = 1 ] && ! grep -q "Authorization required" "$work/stderr"; then
        fail "QUARLOW_DEBUG=1 does not let the display library's message through"
    fi
done

# A window game that ends on a name that is no maze says only that, and which file it looked
# for (once a key has taken the message off the window): nothing of the libraries below.
start_game "$play"
xdo windowfocus --sync "$window" || true
xdo type --delay 30 "nothing"
xdo key Return
press_until_end x
[ "$game_status" = 1 ] || fail "a missing maze ended the game with status $game_status"
[ "$(sed -n 1p "$work/stderr")" = "Maze not found. Quitting..." ] ||
    fail "standard error does not begin with the game's own message: $(cat "$work/stderr")"
! sed 1d "$work/stderr" | grep -qv "^quarlow: ./MAZES/nothing.qrl: " ||
    fail "standard error holds more than the game's own message: $(cat "$work/stderr")"

# Drivers that show nothing, asked for by name.
for driver in dummy offscreen OFFSCREEN x11,dummy; do
    status=0
    (cd "$play" && SDL_VIDEODRIVER="$driver" timeout 20 "$game" </dev/null 2>"$work/stderr") ||
        status=$?
    [ "$status" = 1 ] || fail "SDL_VIDEODRIVER=$driver ended the game with status $status"
    grep -q "SDL_VIDEODRIVER=.* shows the game nowhere" "$work/stderr" ||
        fail "SDL_VIDEODRIVER=$driver was not refused with a message"
done

# The window destroyed by another program, at the prompt and in the turn loop.
for when in prompt play; do
    start_game "$play"
    if [ "$when" = play ]; then
        xdo windowfocus --sync "$window" || true
        xdo type --delay 30 "tutorial"
        xdo key Return
        until_screen shows_a_view || fail "no view of the tutorial to destroy the window in"
    fi
    x_client "$QUARLOW_BUILD_DIR/close_window" --destroy "$window"
    wait_for_end
    [ "$game_status" = 1 ] || fail "a destroyed window ($when) ended the game with status $game_status"
    [ "$(cat "$work/stderr")" = "quarlow: the window was closed by another program" ] ||
        fail "a destroyed window ($when) did not end with its message"
done
echo "window outside: all checks passed"
