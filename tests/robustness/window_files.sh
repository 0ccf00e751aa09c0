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

# The window's own files hostile: window.conf a FIFO that no one writes, then a link to
# /dev/zero, and user-dirs.dirs a FIFO when F12 asks for the pictures folder. None is waited on
# or read without end: the window opens, each is refused with a warning, and Q ends the game.
write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 003 001 000 000 0000 0
003: 000 002 000 000 0000 1
MAZE
mkdir -p "$XDG_CONFIG_HOME/quarlow"
rm -f "$XDG_CONFIG_HOME/quarlow/window.conf"
mkfifo "$XDG_CONFIG_HOME/quarlow/window.conf" "$XDG_CONFIG_HOME/user-dirs.dirs"
start_game
grep -q "cannot read the settings file .*window.conf (not a regular file)" "$notes/err" ||
    fail "no warning about the FIFO: $(cat "$notes/err")"
reply corridor
wait_idle
xdotool key F12
keys q
expect_end 0 ""
grep -q "cannot read $XDG_CONFIG_HOME/user-dirs.dirs (not a regular file)" "$notes/err" ||
    fail "no warning about the FIFO of user-dirs.dirs: $(cat "$notes/err")"
[[ -p "$XDG_CONFIG_HOME/quarlow/window.conf" ]] || fail "the FIFO was replaced"
# Without a pictures folder the screenshot lands in the home folder.
rm "$XDG_CONFIG_HOME/quarlow/window.conf" "$XDG_CONFIG_HOME/user-dirs.dirs" "$HOME"/quarlow-*.png
ln -s /dev/zero "$XDG_CONFIG_HOME/quarlow/window.conf"
start_game
reply corridor
keys q
expect_end 0 ""
grep -q "cannot read the settings file .*window.conf (not a regular file)" "$notes/err" ||
    fail "no warning about /dev/zero: $(cat "$notes/err")"
rm "$XDG_CONFIG_HOME/quarlow/window.conf"
echo "settings and user-dirs files that are FIFOs or devices: refused with a warning, never waited on"

# The quit signals take effect at any moment, even while the window is still opening: each is
# sent as soon as the game runs (and again every half second until it ends, since one sent
# before the game has set up its signals is lost), then once its window shows.
until_ended_by() {
    local signal="$1"
    for _ in $(seq 40); do
        kill -s "$signal" "$game_pid" 2>/dev/null || true
        game_running || break
        sleep 0.5
    done
    game_running && fail "SIG$signal did not end the game"
    wait "$game_pid" || true
    game_pid=""
}
for signal in INT TERM HUP; do
    (cd "$work" && SDL_AUDIODRIVER=dummy exec "$QUARLOW_BUILD_DIR/quarlow" 2>"$notes/err") &
    game_pid=$!
    for _ in $(seq 100); do
        [[ "$(readlink "/proc/$game_pid/exe" 2>/dev/null)" == */quarlow ]] && break
        sleep 0.01
    done
    until_ended_by "$signal"
    start_game
    until_ended_by "$signal"
done
echo "SIGINT, SIGTERM and SIGHUP end the game while its window opens and at its prompt"
