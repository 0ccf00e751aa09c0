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

# --help and --version on standard output, status 0.
"$generate" --help >"$work/out" 2>"$work/err" || fail "--help: status $?"
head -n 1 "$work/out" | grep -q '^usage: quarlow-generate ' || fail "--help: $(head -n 1 "$work/out")"
[ ! -s "$work/err" ] || fail "--help wrote to standard error"
[ "$("$generate" --version)" = "quarlow-generate $QUARLOW_VERSION ($QUARLOW_TITLE)" ] ||
    fail "--version: $("$generate" --version)"

# A wrong command line: one line naming the argument and the problem, then where the usage
# is, status 2.
wrong() {
    local expected="$1"; shift
    status=0; "$generate" "$@" >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "$*: status $status"
    [ "$(cat "$work/err")" = "quarlow-generate: $expected
Try 'quarlow-generate --help'." ] || fail "$*: $(cat "$work/err")"
}
wrong "option '--size' needs a value" --size
wrong "option '--seed' needs a whole number from 0 up, not '-1'" --seed -1
wrong "option '--doors' needs a count from 0 up, not 'x'" --doors x
wrong "unknown option '--colour'" --colour red
wrong "unknown option '-x' in '-xyz'" -xyz
wrong "option '--force' takes no argument" --force=yes
wrong "option '--output' needs a value" --output
wrong "unexpected argument 'stray'" stray
wrong "option '--force' needs --output FILE" --force

# A request it cannot honour is refused with the largest value that fits, status 2, and
# nothing is written.
refused() {
    local expected="$1"; shift
    status=0; "$generate" "$@" --output "$work/refused.qrl" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "$*: status $status"
    [ "$(cat "$work/err")" = "quarlow-generate: $expected" ] || fail "$*: $(cat "$work/err")"
    [ ! -e "$work/refused.qrl" ] || fail "$*: wrote a file"
}
refused "--size 40x25 asks for more than the 999 cells a maze can hold: the largest that fits 40 wide is 40x24" --size 40x25
refused "--size 1000x1 asks for more than the 999 cells a maze can hold: the largest that fits is 999x1" --size 1000x1
refused "--size 0x5: each side needs at least 1 cell" --size 0x5
refused "--size 5: give the size as WIDTHxHEIGHT, such as 12x8" --size 5
refused "--one-way 200 does not fit: at most 49 one-way passages fit in the 8x8 maze with seed 5" \
    --size 8x8 --seed 5 --one-way 200
refused "--doors 64 does not fit: at most 46 doors fit in the 8x8 maze with seed 5 and --one-way 49" \
    --size 8x8 --seed 5 --one-way 49 --doors 64
# Exactly what fits is made, and says so on its second line.
"$generate" --size 8x8 --seed 5 --one-way 49 --doors 46 --output "$work/full.qrl"
sed -n 2p "$work/full.qrl" | grep -q -- '--doors 46 --one-way 49' || fail "full: second line"

# Without --seed the seed is chosen at random; the second line remakes the maze byte for byte.
"$generate" --size 6x5 --output "$work/r1.qrl"
"$generate" --size 6x5 --output "$work/r2.qrl"
cmp -s "$work/r1.qrl" "$work/r2.qrl" && fail "two runs without --seed gave the same maze"
for maze in "$work/r1.qrl" "$work/r2.qrl"; do
    options="$(sed -n '2s/^Made by quarlow-generate //p' "$maze" | tr -d '\r')"
    # shellcheck disable=SC2086
    "$generate" $options | cmp -s - "$maze" || fail "$maze is not what $options makes"
done

# An existing file is kept unless --force is given.
cp "$work/a.qrl" "$work/keep.qrl"
status=0; "$generate" --seed 43 --output "$work/keep.qrl" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "overwrote without --force (status $status)"
grep -q -- "--force" "$work/err" || fail "the refusal does not name --force"
cmp -s "$work/a.qrl" "$work/keep.qrl" || fail "the kept file changed"
"$generate" --size 9x7 --seed 43 --output "$work/keep.qrl" --force
cmp -s "$work/c.qrl" "$work/keep.qrl" || fail "--force did not replace the file"
[ -z "$(find "$work" -name '.*.qrl.*')" ] || fail "a temporary file was left behind"

# --force: a replaced file keeps its permissions; a symbolic link stays a link and the file it
# leads to gets the maze, even one that leads nowhere yet; a FIFO or a device is refused with a
# message and left alone, and the generator never waits on it.
chmod 600 "$work/keep.qrl"
ln -s keep.qrl "$work/link.qrl"
"$generate" --size 9x7 --seed 42 --output "$work/link.qrl" --force
{ [ -L "$work/link.qrl" ] && cmp -s "$work/a.qrl" "$work/keep.qrl"; } ||
    fail "the link was replaced"
[ "$(stat -c %a "$work/keep.qrl")" = 600 ] || fail "mode $(stat -c %a "$work/keep.qrl"), not 600"
mkdir "$work/dots"
ln -s dots/later.qrl "$work/dangling.qrl"
"$generate" --size 9x7 --seed 42 --output "$work/dangling.qrl" --force
{ [ -L "$work/dangling.qrl" ] && cmp -s "$work/a.qrl" "$work/dots/later.qrl"; } ||
    fail "the dangling link was replaced, not followed"
mkfifo "$work/pipe"
for special in "$work/pipe" /dev/null; do
    status=0
    timeout 20 "$generate" --size 3x3 --output "$special" --force 2>"$work/err" || status=$?
    { [ "$status" -eq 1 ] && grep -q "cannot write $special: not a regular file" "$work/err"; } ||
        fail "--force onto $special: status $status, $(cat "$work/err")"
done
[ -p "$work/pipe" ] || fail "the pipe was replaced"

# Output that is lost is a failure with a message.
status=0; "$generate" --size 3x3 >/dev/full 2>"$work/err" || status=$?
{ [ "$status" -eq 1 ] && grep -q "cannot write" "$work/err"; } || fail "/dev/full: status $status"
echo ok
