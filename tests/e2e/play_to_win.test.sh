#!/usr/bin/env bash
# Plays the tutorial maze in the real game's window under a virtual X server, from the prompt
# to the win: the keys come from the maze checker's shortest path, the win sequence shows its
# three lines, and a key after them ends the game with status 0.
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"

tutorial_folder

win_shows() {
    shows_lines "$1" 1 "You have found the exit." 2 "Congratulations!" \
        3 "Press any key to exit..." || return 1
    blank_from "$1" 1 25 && blank_from "$1" 2 17 && blank_from "$1" 3 25 || return 1
    local row
    for row in $(seq 4 25); do
        blank_from "$1" "$row" 1 || return 1
    done
}

start_x_server
start_game "$play"
prompt_shows() { shows_lines "$1" 1 "$QUARLOW_TITLE" 3 "What maze should I load? "; }
until_screen prompt_shows || fail "no prompt"
xdo type --delay 30 "tutorial"
xdo key Return
until_screen shows_a_view || fail "no view of the maze after the name"

# A key that arrives before the turn shows its view waits in the queue for the next key-down
# (the turn loop waits for a new key press, and shows the view once it has taken in the keys
# that came), so each key goes once the view of the one before shows: every step of the
# path changes the view.
lower="${path,,}"
differs() { ! cmp -s "$work/before" "$1"; }
for ((i = 0; i < ${#lower}; i++)); do
    cp "$work/cells" "$work/before"
    xdo key "${lower:i:1}"
    until_screen differs || fail "the screen did not change after the key ${lower:i:1}"
done
until_screen win_shows || fail "the win sequence does not show after the path $path"

xdo key space
wait_for_end
[ "$game_status" = 0 ] || fail "the win ended the game with status $game_status"
echo "play to win: all checks passed"
