#!/usr/bin/env bash
# `quarlow --list`: the mazes of ./MAZES under a heading, sorted by name, each with its cells
# and the checker's word on it; no MAZES folder, or a name besides, is an error.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
list() { (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$QUARLOW_BUILD_DIR/quarlow" "${@:2}"); }

mkdir -p "$work/play/MAZES"
cp "$QUARLOW_SOURCE_DIR"/MAZES/{.qrl,tutorial.qrl} "$work/play/MAZES/"
# A record whose north link leads to a cell without one, and no exit; a file that is no maze;
# a folder and a text that are no maze files at all.
printf '[MAZE]\r\n001: 002 000 000 000 0000 0\r\n' >"$work/play/MAZES/broken.qrl"
printf 'hello\r\n' >"$work/play/MAZES/junk.qrl"
mkdir "$work/play/MAZES/folder.qrl"
echo notes >"$work/play/MAZES/notes.txt"

expected="Mazes in ./MAZES; type a name at the prompt.
NAME           CELLS  QUARLOW-CHECK
(Enter alone)     11  passes
broken             1  fails: 1 error, 1 warning
junk               -  not a maze: the game refuses it
tutorial           8  passes"
out="$(list "$work/play" --list)" || fail "--list ended with $?"
[ "$out" = "$expected" ] || fail "--list printed:
$out"
# Each verdict is the checker's own.
checked="$("$QUARLOW_BUILD_DIR/quarlow-check" "$work/play/MAZES/broken.qrl" || true)"
grep -q ': 1 error, 1 warning, ' <<<"$checked" || fail "the checker says otherwise: $checked"

mkdir "$work/empty"
status=0
err="$(list "$work/empty" --list 2>&1)" || status=$?
{ [ "$status" = 1 ] && [[ "$err" == "quarlow: no folder ./MAZES here;"* ]]; } ||
    fail "--list without MAZES: status $status, $err"
status=0
list "$work/play" --list tutorial >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "--list with a name ended with $status"
echo ok
