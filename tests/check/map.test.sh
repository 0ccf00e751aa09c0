#!/usr/bin/env bash
# quarlow-check --map: the SVG is well formed (it renders), shows a small fixture's cells,
# door, exit, start and way out, lists the links of a maze that does not lie flat, and every
# generated sample maze lays out on one grid with nothing left over.
set -euo pipefail
check="$QUARLOW_BUILD_DIR/quarlow-check"
fixtures="$QUARLOW_SOURCE_DIR/tests/check/fixtures"
command -v rsvg-convert >/dev/null || { echo "SKIP: rsvg-convert (librsvg2-bin) is missing"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Draws MAZE with the checker's OPTIONS into $work/map.svg and renders it to $work/map.png.
draw() {
    "$check" --map "$@" >"$work/map.svg" 2>"$work/reports" || [ $? -eq 1 ]
    rsvg-convert "$work/map.svg" -o "$work/map.png" || fail "the map of $* does not render"
    [ -s "$work/map.png" ] || fail "the map of $* renders empty"
}
count() { grep -o "$1" "$work/map.svg" | wc -l; }

draw --path "$fixtures/map_small.qrl"
grep -q '<desc>4 cells placed, 0 links off the grid, 1 separate groups, 0 unreachable</desc>' \
    "$work/map.svg" || fail "map_small: $(grep '<desc>' "$work/map.svg")"
[ "$(count 'data-cell="')" -eq 4 ] || fail "map_small: not 4 cells"
grep -q 'data-door="002"' "$work/map.svg" || fail "map_small: no door in cell 002"
grep -q '&#8594;004</text>' "$work/map.svg" || fail "map_small: the door is not labelled 004"
grep -q 'data-exit="003"' "$work/map.svg" || fail "map_small: no exit in cell 003"
grep -q 'data-start="north"' "$work/map.svg" || fail "map_small: no start"
grep -q 'data-path="WDWW"' "$work/map.svg" || fail "map_small: no way out drawn"
grep -q 'map_small.qrl: path: WDWW' "$work/reports" || fail "map_small: reports not on stderr"
# The exit's green and the door's blue are in the picture as rendered.
colours="$(convert "$work/map.png" -format %c histogram:info:)"
grep -qi '#20A020' <<<"$colours" || fail "map_small: the exit is not drawn"
grep -qi '#2060D0' <<<"$colours" || fail "map_small: the door is not drawn"

draw "$fixtures/not_flat.qrl"
grep -q '2 links off the grid' "$work/map.svg" || fail "not_flat: $(grep '<desc>' "$work/map.svg")"
grep -q 'data-off-grid="yes">cell 003: east to 004<' "$work/map.svg" || fail "not_flat: no list"

draw "$fixtures/unreachable.qrl"
[ "$(count 'data-unreachable="yes"')" -eq 1 ] || fail "unreachable: not one cell shaded"

# A file name with markup characters stays well formed in the title.
cp "$fixtures/clean.qrl" "$work/a&b<c>.qrl"
draw "$work/a&b<c>.qrl"

for maze in "$QUARLOW_SOURCE_DIR"/MAZES/*.qrl "$QUARLOW_SOURCE_DIR"/MAZES/.qrl; do
    draw "$maze"
    if sed -n 2p "$maze" | grep -q '^Made by quarlow-generate'; then
        records="$(grep -c '^[0-9][0-9][0-9]: ' "$maze")"
        grep -q "<desc>$records cells placed, 0 links off the grid, 0 separate groups, 0 unreachable</desc>" \
            "$work/map.svg" || fail "$maze: $(grep '<desc>' "$work/map.svg")"
    fi
done

for bad in "" "a.qrl b.qrl"; do
    # shellcheck disable=SC2086
    if "$check" --map $bad >/dev/null 2>"$work/err"; then fail "--map $bad accepted"; fi
    grep -qF "Try 'quarlow-check --help'" "$work/err" || fail "no pointer to the usage for --map $bad"
done
echo ok
