#!/usr/bin/env bash
# A resize redraws the picture at once, without a key: shrunk into a smaller terminal (every
# lit pixel kept, the picture centred inside it) and back at full size when it grows again.
source "$(dirname "$0")/tmux_game.sh"

start_game 160 50
wait_for_text "What maze should I load?"
type_text "maze"
wait_for_text "What maze should I load? maze"

# 76 x 24 cells, two blank columns on each side; the three text rows (24 pixel rows) shrink
# onto the first three rows of cells.
shrunk() {
    local picture lit_rows
    picture="$(pane_text)"
    lit_rows="$(grep -nP '[\x{2801}-\x{28FF}]' <<<"$picture" | cut -d: -f1 | tr '\n' ' ')"
    [[ "$(wc -L <<<"$picture")" -le 78 ]] &&
        grep -qP '^  [\x{2801}-\x{28FF}]' <<<"$picture" &&
        [[ "$lit_rows" == "1 2 3 " ]]
}
tmux_ resize-window -t game -x 80 -y 24
for _ in $(seq 100); do
    shrunk && break
    sleep 0.1
done
shrunk || fail "the picture was not redrawn to fit 80 x 24"

tmux_ resize-window -t game -x 160 -y 50
wait_for_text "Quarlow v0.20b"
wait_for_text "What maze should I load? maze"
press C-c
echo "resizes redrew the picture"
