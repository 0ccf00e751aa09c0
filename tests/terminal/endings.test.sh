#!/usr/bin/env bash
# Every way out of the game in a terminal gives the terminal back as it was found: its
# settings (stty -a before and after agree), the main screen and the cursor. The final message
# then stands on the main screen.
source "$(dirname "$0")/tmux_game.sh"

write_maze hall <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 000 001 000 000 0000 1
MAZE
printf 'not a maze\r\n' >"$work/MAZES/junk.qrl"

# Starts a game; unless REPLY is empty, types it at the prompt with Enter and waits until the
# prompt is gone.
begin() {
    start_game
    wait_for_text "What maze should I load?"
    [[ "$(tmux_ display-message -p -t game '#{alternate_on}#{cursor_flag}')" == "10" ]] ||
        fail "the game does not play on the alternate screen with the cursor hidden"
    if [[ -n "$1" ]]; then
        type_text "$1"
        wait_for_text "What maze should I load? $1"
        press Enter
        wait_for_no_text "What maze should I load?"
    fi
}

expect_message() {
    grep -qxF -- "$1" <<<"$(pane_text | sed 's/ *$//')" || fail "the main screen lacks: $1"
}

# Q quits at once.
begin hall
type_text q
expect_end 0
expect_main_screen

# The win.
begin hall
play_key w
type_text w
wait_for_text "Press any key to exit..."
press Space
expect_end 0
expect_main_screen

# A maze that is not there, and a file that is not a maze: the message outlives the screen.
begin nowhere
expect_end 1
expect_main_screen
expect_message "Maze not found. Quitting..."

begin junk
expect_end 1
expect_main_screen
expect_message "File is not a maze. Quitting..."

# Ctrl+C at the prompt is the break: the end notice, a key, and the end.
begin ""
type_text "hal"
press C-c
wait_for_text "*Break*"
wait_for_text "Hit any key to return to system"
# Keys typed during the notice's short pause are discarded: press until one is taken.
for _ in $(seq 30); do
    [[ -f "$work/status" ]] && break
    press Enter
    sleep 0.3
done
expect_end 0
expect_main_screen

# The quit signals end the game as Q does, at the prompt and while playing.
for signal in TERM HUP INT; do
    begin hall
    kill -s "$signal" "$(game_pid)"
    expect_end 0
    expect_main_screen
done
begin ""
kill -s TERM "$(game_pid)"
expect_end 0
expect_main_screen

# A stop gives the terminal back for the while; going on takes it again and redraws.
begin ""
kill -s TSTP "$(game_pid)"
# The game gives the terminal back (its screen, then its settings) and then stops itself.
for _ in $(seq 100); do
    [[ "$(awk '{ print $3 }' "/proc/$(game_pid)/stat")" == T ]] && break
    sleep 0.1
done
[[ "$(awk '{ print $3 }' "/proc/$(game_pid)/stat")" == T ]] || fail "the game did not stop"
for _ in $(seq 100); do
    [[ "$(tmux_ display-message -p -t game '#{alternate_on}')" == "0" ]] && break
    sleep 0.1
done
expect_main_screen
stty -a -F "$(tmux_ display-message -p -t game '#{pane_tty}')" | diff "$work/stty.before" - >&2 ||
    fail "the terminal's settings were not given back while stopped"
kill -s CONT "$(game_pid)"
wait_for_text "What maze should I load?"
type_text "hall"
wait_for_text "What maze should I load? hall"
press Enter
wait_for_no_text "What maze should I load?"
type_text q
expect_end 0
expect_main_screen

# A crash gives the terminal back too, then ends as the signal does.
for signal in SEGV ABRT; do
    begin hall
    kill -s "$signal" "$(game_pid)"
    expected=$((128 + $(kill -l "$signal")))
    expect_end "$expected"
    expect_main_screen
done
echo "every ending gave the terminal back"
