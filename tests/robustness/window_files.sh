#!/usr/bin/env bash
# The real game in a window on hostile maze files: a folder named like a maze, a maze the
# player may not read, random bytes, a gigabyte on one line, a million commas, and a maze
# rewritten or deleted while it is played. Each ends with the game's own message or plays on.
source "$(dirname "$0")/window_game.sh"

# Cell 1 looks north at cell 2; the exit is in the north wall of cell 3.
write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 003 001 000 000 0000 0
003: 000 002 000 000 0000 1
MAZE

mkdir "$work/MAZES/x.qrl"
start_game
reply x
expect_end 1 "Maze not found. Quitting..."
echo "a folder named x.qrl: Maze not found"

# As root the game runs as nobody; the same player wins a maze beside it that it may read, so
# only the permission differs.
player=""
printf '[MAZE]\r\n001: 000 000 000 000 0000 1\r\n' >"$work/MAZES/secret.qrl"
cp "$work/MAZES/secret.qrl" "$work/MAZES/public.qrl"
chmod 600 "$work/MAZES/secret.qrl"
if [[ "$(id -u)" == 0 ]]; then
    getent passwd nobody >/dev/null || fail "running as root, and there is no user nobody"
    player=nobody
else
    chmod 000 "$work/MAZES/secret.qrl"
fi
start_game $player
reply public
keys w x
expect_end 0 ""
start_game $player
reply secret
expect_end 1 "Maze not found. Quitting..."
echo "a maze the player may not read: Maze not found"

# A megabyte of random bytes behind an "R", so that the first item is never the header.
{
    printf R
    head -c 1048576 /dev/urandom
} >"$work/MAZES/random.qrl"
start_game
reply random
expect_end 1 "File is not a maze. Quitting..."
echo "a megabyte of random bytes: File is not a maze"

# The header and a hole of 1 GiB, which reads as NUL bytes, which are dropped: one line.
printf '[MAZE]' >"$work/MAZES/huge.qrl"
truncate -s 1G "$work/MAZES/huge.qrl"
start_game
reply huge
keys w a
peak="$(grep VmHWM "/proc/$game_pid/status" | tr -dc 0-9)"
keys q
expect_end 0 ""
(( peak < 262144 )) || fail "the game took $peak KiB on the gigabyte line"
echo "a gigabyte on one line: played, peak memory $peak KiB"

{
    printf '[MAZE]\r\n'
    head -c 1000000 /dev/zero | tr '\0' ','
} >"$work/MAZES/commas.qrl"
start_game
reply commas
keys w d q
expect_end 0 ""
echo "a million commas behind the header: played in a closed cell, Q"

# Rewritten while played: cell 2's record now holds the exit in its north wall, so the second
# W wins (the old maze had an open wall there). The first W still follows the first turn's
# lookups, made before the rewrite.
start_game
reply corridor
wait_idle
write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 000 001 000 000 0000 1
MAZE
keys w w x
expect_end 0 ""
echo "a maze rewritten during play: the next lookup saw the exit"

# Truncated to its header while played: no cell has a record any more, every cell is closed,
# and W W W no longer reach the exit of cell 3; the game plays on until Q.
write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 003 001 000 000 0000 0
003: 000 002 000 000 0000 1
MAZE
start_game
reply corridor
wait_idle
printf '[MAZE]\r\n' >"$work/MAZES/corridor.qrl"
keys w w w x
wait_idle
game_running || fail "the game ended although the truncated maze has no exit"
keys q
expect_end 0 ""
echo "a maze truncated during play: every cell closed, played on to Q"

# Deleted while played: the open handle still reads it; W W W reaches the exit of cell 3.
write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 003 001 000 000 0000 0
003: 000 002 000 000 0000 1
MAZE
start_game
reply corridor
wait_idle
rm "$work/MAZES/corridor.qrl"
keys w w w x
expect_end 0 ""
echo "a maze deleted during play: still read through the open file, and won"
