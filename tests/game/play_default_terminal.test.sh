#!/usr/bin/env bash
# The real game in a terminal, beside the sample mazes: Enter alone loads the default maze,
# which is played to the win; the key after the win ends the game with exit status 0.
source "$QUARLOW_SOURCE_DIR/tests/terminal/tmux_game.sh"

cp "$QUARLOW_SOURCE_DIR"/MAZES/*.qrl "$QUARLOW_SOURCE_DIR"/MAZES/.qrl "$work/MAZES/"
start_game
wait_for_text "What maze should I load?"
press Enter
wait_for_no_text "What maze should I load?"
# North twice, a look west and a step back east, south through the middle cell's door, on to
# the exit in the south wall.
for move in W W A S A W W W; do
    play_key "$move"
done
type_text W
wait_for_text "You have found the exit."
type_text x
expect_end 0
echo "played the default maze to the win"
