#!/usr/bin/env bash
# The maze generator: a seed always gives the same maze, the generated sample mazes are what
# their recorded options make, and bad options are refused.
set -euo pipefail
generate="$QUARLOW_BUILD_DIR/quarlow-generate"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$generate" --size 9x7 --seed 42 --output "$work/a.qrl"
"$generate" --size 9x7 --seed 42 >"$work/b.qrl"
cmp -s "$work/a.qrl" "$work/b.qrl" || fail "the same seed gave two different mazes"
"$generate" --size 9x7 --seed 43 --output "$work/c.qrl"
cmp -s "$work/a.qrl" "$work/c.qrl" && fail "two seeds gave the same maze"

# Every line ends in CR LF; one record per cell, three-digit fields.
[ "$(head -n 1 "$work/a.qrl")" = $'[MAZE]\r' ] || fail "no header line"
[ "$(grep -c $'\r$' "$work/a.qrl")" -eq "$(wc -l <"$work/a.qrl")" ] || fail "a line without CR"
[ "$(grep -cE $'^[0-9]{3}: [0-9]{3} [0-9]{3} [0-9]{3} [0-9]{3} [0-4][0-9]{3} [0-4]\r$' \
    "$work/a.qrl")" -eq 63 ] || fail "not 63 records"
[ "$(grep -cE $'^[0-9]{3}: .* [1-4]\r$' "$work/a.qrl")" -eq 1 ] || fail "not exactly one exit"
"$generate" --size 9x7 --seed 42 --doors 5 --one-way 0 --output "$work/d.qrl"
[ "$(grep -cE $' [1-4][0-9]{3} [0-4]\r$' "$work/d.qrl")" -ge 5 ] || fail "fewer doors than asked"
"$generate" --size 27x37 --output "$work/e.qrl" || fail "999 cells refused"

# A generated sample maze names its options on its second line; they make it again.
for maze in "$QUARLOW_SOURCE_DIR"/MAZES/*.qrl; do
    options="$(sed -n '2s/^Made by quarlow-generate //p' "$maze" | tr -d '\r')"
    [ -n "$options" ] || continue
    # shellcheck disable=SC2086
    "$generate" $options | cmp -s - "$maze" || fail "$maze is not what $options makes"
done

for bad in "--size 40x25" "--size 0x5" "--size 5" "--seed -1" "--doors x" "--colour red" \
    "--output"; do
    # shellcheck disable=SC2086
    if "$generate" $bad >/dev/null 2>"$work/err"; then fail "accepted $bad"; fi
    grep -q usage "$work/err" || fail "no usage for $bad"
done
echo ok
