#!/usr/bin/env bash
# The real game in a terminal (a tmux pane without any display) on hostile input: a flood of
# typed keys, random bytes, a gigabyte on one line, a maze deleted while it is played, and a
# name that climbs out of MAZES. The final message stands on the main screen afterwards.
source "$(dirname "$0")/../terminal/tmux_game.sh"

# Waits (at most 60 s) until the game has used no CPU time for 0.3 s and sleeps: it waits for
# a key. (A game kept from running, stopped or waiting for a CPU on a loaded machine, uses no
# CPU time either.)
wait_idle() {
    local before after
    before="$(awk '{ print $14 + $15 }' "/proc/$(game_pid)/stat" 2>/dev/null || echo ended)"
    for _ in $(seq 200); do
        sleep 0.3
        after="$(awk '{ print $14 + $15 }' "/proc/$(game_pid)/stat" 2>/dev/null || echo ended)"
        [[ "$after" == "$before" ]] &&
            { [[ "$after" == ended ]] ||
                [[ "$(awk '{ print $3 }' "/proc/$(game_pid)/stat" 2>/dev/null)" == S ]]; } &&
            return 0
        before="$after"
    done
    fail "the game never came to wait for a key"
}

# Starts the game afresh and waits for its prompt.
start_fresh() {
    start_game
    wait_for_text "What maze should I load?"
}

expect_message() {
    grep -qF -- "$1" <<<"$(pane_text)" || fail "the main screen does not show: $1"
}

# 2000 keys arrive at once: the keyboard queue keeps what it can hold, the reply stays within
# its 255 characters, and an Enter pressed afterwards still ends it.
start_fresh
type_text "$(head -c 2000 /dev/zero | tr '\0' 'k')"
wait_idle
press Enter
expect_end 1
expect_message "Maze not found. Quitting..."
echo "a flood of 2000 keys: Maze not found"

{
    printf R
    head -c 1048576 /dev/urandom
} >"$work/MAZES/random.qrl"
start_fresh
type_text random
press Enter
expect_end 1
expect_message "File is not a maze. Quitting..."
echo "a megabyte of random bytes: File is not a maze"

printf '[MAZE]' >"$work/MAZES/huge.qrl"
truncate -s 1G "$work/MAZES/huge.qrl"
start_fresh
type_text huge
press Enter
for key in w a d; do
    wait_idle
    type_text "$key"
done
wait_idle
peak="$(grep VmHWM "/proc/$(game_pid)/status" | tr -dc 0-9)"
type_text q
expect_end 0
(( peak < 262144 )) || fail "the game took $peak KiB on the gigabyte line"
echo "a gigabyte on one line: played, peak memory $peak KiB"
rm "$work/MAZES/huge.qrl"

write_maze corridor <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 003 001 000 000 0000 0
003: 000 002 000 000 0000 1
MAZE
start_fresh
type_text corridor
press Enter
wait_idle
rm "$work/MAZES/corridor.qrl"
for key in w w w; do
    wait_idle
    type_text "$key"
done
wait_for_text "You have found the exit."
type_text x
expect_end 0
echo "a maze deleted during play: still read through the open file, and won"

printf '[MAZE]\r\n001: 000 000 000 000 0000 1\r\n' >"$work/outside.qrl"
start_fresh
type_text "../outside"
press Enter
wait_idle
type_text w
wait_for_text "You have found the exit."
type_text x
expect_end 0
echo "typed ../outside: the maze beside MAZES, won"
