#!/usr/bin/env bash
# The real game in a window: a key held down with the display's auto-repeat, and a flood of
# typed keys at the prompt.
source "$(dirname "$0")/window_game.sh"

# A corridor of 120 cells north with the exit at its end: W held down walks it and wins, and
# the next repeat ends the game, all while the key is still down. Each repeat is one move. (The
# walk takes about 6 s at the display's repeat rate; a slow machine takes fewer repeats as
# moves, so it is given up to 60 s.)
{
    echo "[MAZE]"
    for cell in $(seq 1 119); do
        printf '%03d: %03d %03d 000 000 0000 0\n' "$cell" $((cell + 1)) $((cell - 1))
    done
    echo "120: 000 119 000 000 0000 1"
} | write_maze corridor
start_game
reply corridor
wait_idle
xdotool keydown w
until_true 120 game_ended || fail "W held down did not walk to the exit"
xdotool keyup w
expect_end 0 ""
echo "W held down walked 120 cells to the exit"

# Four cells in a ring: W held down never stops moving, for as long as about 10 s of the
# display's repeats take where the game keeps up with them (600 writes to the display: each
# turn's picture takes at least one); once it is let go, Q ends the game within 16 presses.
# Repeats that came while a turn was drawn wait in the keyboard queue (15 at most) and each
# turn takes one, so Q ends it at once only where the game kept up with the repeats, which a
# loaded machine may not.
write_maze ring <<'MAZE'
[MAZE]
001: 002 004 000 000 0000 0
002: 003 001 000 000 0000 0
003: 004 002 000 000 0000 0
004: 001 003 000 000 0000 0
MAZE
start_game
reply ring
wait_idle
before="$(grep VmHWM "/proc/$game_pid/status" | tr -dc 0-9)"
writes() { awk '$1 == "syscw:" { print $2 }' "/proc/$game_pid/io" 2>/dev/null || echo 0; }
moved_on() { game_ended || (($(writes) - $1 >= 600)); }
xdotool keydown w
until_true 120 moved_on "$(writes)" || fail "the game stopped moving while W was held"
xdotool keyup w
after="$(grep VmHWM "/proc/$game_pid/status" | tr -dc 0-9)"
game_running || fail "the game ended while W was held"
for _ in $(seq 16); do
    game_running || break
    keys q
done
expect_end 0 ""
(( after - before < 8192 )) || fail "peak memory grew by $((after - before)) KiB while W was held"
echo "W held for 600 turns' writes, then Q ended the game; peak memory ${before} -> ${after} KiB"

# A flood of 2000 typed characters at the prompt: the reply keeps 255 of them, and Enter still
# ends it; there is no maze of that name.
start_game
xdotool type --delay 1 -- "$(head -c 2000 /dev/zero | tr '\0' 'k')"
# An Enter that comes while the keyboard queue is full of the flood would be dropped.
wait_idle
xdotool key Return
expect_end 1 "Maze not found. Quitting..."
echo "a flood of 2000 keys at the prompt ended in Maze not found"
