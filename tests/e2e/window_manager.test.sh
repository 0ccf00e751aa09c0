#!/usr/bin/env bash
# The game's window under a window manager (openbox), as most players have it: the window
# reopens where it was left, run after run; its class is the desktop entry's name, which the
# entry names as its StartupWMClass; and F12 tells in the title bar, for a short while, that
# the screenshot was saved, or why not.
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"

play="$work/play"
mkdir -p "$play"
cp -r "$QUARLOW_SOURCE_DIR/MAZES" "$play/MAZES"
start_x_server
start_window_manager

# The window's place on the screen, "X Y", as the X server tells it.
window_place() {
    x_client xwininfo -id "$window" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}
title() { x_client xprop -id "$window" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
# Whether the title is $1, or with a second argument "..." begins with it.
titled() {
    if [ "${2:-}" = ... ]; then
        [[ "$(title)" == "$1"* ]]
    else
        [ "$(title)" = "$1" ]
    fi
}
# Waits up to 60 s for the title to be $1 (or to begin with it, as titled tells).
until_title() {
    until_true 60 titled "$@"
}

start_game "$play" tutorial
until_screen shows_a_view || fail "no first view"

# The class, both of its parts, is the entry's name; the entry says so.
entry="$(basename "$(ls "$QUARLOW_SOURCE_DIR"/data/applications/*.desktop.in)" .desktop.in)"
class="$(x_client xprop -id "$window" WM_CLASS)"
[ "$class" = "WM_CLASS(STRING) = \"$entry\", \"$entry\"" ] ||
    fail "the window's class is $class, not $entry"
grep -qx 'StartupWMClass=@QUARLOW_APP_ID@' \
    "$QUARLOW_SOURCE_DIR/data/applications/$entry.desktop.in" ||
    fail "the desktop entry names no StartupWMClass"

# F12: the title tells the file's name, then is the title again.
xdo key F12
told_shot() {
    shot="$(sed -n 's/^quarlow: screenshot //p' "$work/stderr")"
    [ -n "$shot" ]
}
until_true 60 told_shot || fail "F12's screenshot was not told"
[ "$(dirname "$shot")" = "$HOME" ] || fail "the screenshot went to '$shot', not to the home folder"
until_title "$QUARLOW_TITLE - screenshot saved as $(basename "$shot")" ||
    fail "the title did not tell of the screenshot: $(title)"
until_title "$QUARLOW_TITLE" || fail "the title stayed $(title)"

# Where the home folder is gone there is no folder to save in: the title says so.
mv "$HOME" "$work/away"
xdo key F12
until_title "$QUARLOW_TITLE - no screenshot: no folder to save the screenshot in" ... ||
    fail "the title did not tell why no screenshot was saved: $(title)"
mv "$work/away" "$HOME"

# Moved to a place of its own, the window comes back there on each of three starts.
opened="$(window_place)"
xdo windowmove "$window" 200 150
moved() { [ "$(window_place)" != "$opened" ]; }
until_true 60 moved || true
[ "$(window_place)" != "$opened" ] || fail "the window did not move from $opened"
left="$(window_place)"
for run in 1 2 3; do
    xdo key q
    wait_for_end
    [ "$game_status" = 0 ] || fail "Q ended run $run with status $game_status"
    start_game "$play" tutorial
    until_screen shows_a_view || fail "no first view in run $run"
    [ "$(window_place)" = "$left" ] ||
        fail "run $run opened the window at $(window_place), not at $left where it was left ($(grep position "$XDG_CONFIG_HOME/quarlow/window.conf"))"
done
xdo key q
wait_for_end
echo "window manager: all checks passed"
