#!/usr/bin/env bash
# The real game in a window writes nothing: after games that end every way, the working folder
# and MAZES hold the same names, sizes, modes, contents and modification times as before.
source "$(dirname "$0")/window_game.sh"

cp -p "$QUARLOW_SOURCE_DIR"/MAZES/*.qrl "$QUARLOW_SOURCE_DIR"/MAZES/.qrl "$work/MAZES/"
printf '[MAZE]\r\n001: 000 000 000 000 0000 1\r\n' >"$work/MAZES/won.qrl"
echo "the player's own file" >"$work/notes.qrl"

snapshot() {
    (cd "$work" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
before="$(snapshot)"

start_game
reply tutorial
keys w w a d s w q
expect_end 0 ""
start_game
reply won
keys w x
expect_end 0 ""
start_game
reply nothere
expect_end 1 "Maze not found. Quitting..."
start_game
reply ../notes
expect_end 1 "File is not a maze. Quitting..."

diff <(echo "$before") <(snapshot) >&2 || fail "a game changed the working folder"
echo "four games left the working folder and MAZES as they were"
