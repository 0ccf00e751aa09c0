#!/usr/bin/env bash
# A resize redraws the picture at once, without a key: shrunk into a smaller terminal (the
# picture and its text centred inside it) and back at its larger size when it grows again.
source "$(dirname "$0")/tmux_game.sh"

start_game 160 50
wait_for_text "What maze should I load?"
type_text "maze"
wait_for_text "What maze should I load? maze"

# The picture takes 64 x 24 cells at 4:3, centred; the text stands as a block of 40 columns
# centred on it, from column 21. Its lines: the title first, the prompt third.
shown_at() {
    local picture lines
    picture="$(pane_text)"
    lines="$(grep . <<<"$picture")"
    [[ "$(wc -L <<<"$picture")" -le "$2" ]] &&
        [[ "$(sed -n 1p <<<"$lines")" == "$(printf '%*s' "$1" '')$QUARLOW_TITLE" ]] &&
        [[ "$(sed -n 3p <<<"$lines")" == "$(printf '%*s' "$1" '')What maze should I load? maze"* ]]
}
shrunk() {
    shown_at 20 80
}
tmux_ resize-window -t game -x 80 -y 24
for _ in $(seq 100); do
    shrunk && break
    sleep 0.1
done
shrunk || fail "the picture was not redrawn to fit 80 x 24"

# Back at 160 x 50: the picture is 133 x 50 cells from column 14, the text from column 60.
tmux_ resize-window -t game -x 160 -y 50
for _ in $(seq 100); do
    shown_at 59 160 && break
    sleep 0.1
done
shown_at 59 160 || fail "the picture was not redrawn at 160 x 50"
press C-c
echo "resizes redrew the picture"
