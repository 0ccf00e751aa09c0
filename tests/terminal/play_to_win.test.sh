#!/usr/bin/env bash
# Plays a small maze in a terminal without any display, from the title to the win: the title
# and the prompt as text beside the braille picture, a reply typed with the line editor's keys, every turn's
# view, the win sequence, and the terminal given back as it was found.
source "$(dirname "$0")/tmux_game.sh"

# A corridor north, a turn east, a door in the east wall of cell 3 to cell 4, which has an
# opening to the south and the exit in its east wall.
write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 000 001 000 003 0000 0
003: 000 000 002 000 4004 0
004: 000 005 000 000 0000 4
005: 004 000 000 000 0000 0
MAZE

start_game
wait_for_text "$QUARLOW_TITLE"
[[ "$(pane_text | grep -m1 . | sed 's/^ *//')" == "$QUARLOW_TITLE" ]] ||
    fail "the title is not the first line"
wait_for_text "What maze should I load?"

# A slip mended with the arrow key: "corridr", back one, "or" over the "r".
type_text "corridr"
wait_for_text "What maze should I load? corridr"
press Left
type_text "or"
wait_for_text "What maze should I load? corridor"
press BSpace
wait_for_text "What maze should I load? corrido"
type_text "r"
press Enter
wait_for_no_text "What maze should I load?"

play_key w  # into cell 2, facing the wall
play_key D  # east: the corridor to cell 3 with the door at its end
play_key w  # into cell 3
play_key W  # through the door into cell 4, the exit ahead
type_text w
wait_for_text "You have found the exit."
wait_for_text "Congratulations!"
wait_for_text "Press any key to exit..."
type_text x
expect_end 0
expect_main_screen
echo "played to the win"
