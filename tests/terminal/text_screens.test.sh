#!/usr/bin/env bash
# At 80 x 24 every text screen of the game reads as plain text in the pane, line for line as
# the console printed it: the title with the prompt and the reply, "Redo from start", the break
# with the end notice, and the win lines.
source "$(dirname "$0")/tmux_game.sh"

write_maze hall <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 000 001 000 000 0000 1
MAZE

# The pane's rows from the first to the last that hold text, the block's indent taken off.
text_lines() {
    pane_text | sed 's/^ \{20\}//; s/ *$//' | sed '/./,$!d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

expect_lines() {
    local expected
    expected="$(printf '%s\n' "$@")"
    for _ in $(seq 100); do
        [[ "$(text_lines)" == "$expected" ]] && return 0
        sleep 0.1
    done
    diff <(echo "$expected") <(text_lines) >&2 || true
    fail "the screen's text is not what the console printed"
}

start_game 80 24
expect_lines "$QUARLOW_TITLE" "By the Quarlow crew. Keys: W A S D Q" "What maze should I load?"
type_text "a, b"
expect_lines "$QUARLOW_TITLE" "By the Quarlow crew. Keys: W A S D Q" \
    "What maze should I load? a, b"
press Enter
expect_lines "$QUARLOW_TITLE" "By the Quarlow crew. Keys: W A S D Q" \
    "What maze should I load? a, b" "" "Redo from start" "What maze should I load?"
type_text "hal"
press C-c
expect_lines "$QUARLOW_TITLE" "By the Quarlow crew. Keys: W A S D Q" \
    "What maze should I load? a, b" "" "Redo from start" "What maze should I load? hal*Break*" \
    "Hit any key to return to system"

start_game 80 24
wait_for_text "What maze should I load?"
type_text "hall"
press Enter
wait_for_no_text "What maze should I load?"
play_key w
type_text w
expect_lines "You have found the exit." "Congratulations!" "Press any key to exit..."
type_text x
expect_end 0
echo "every text screen read as text at 80 x 24"
