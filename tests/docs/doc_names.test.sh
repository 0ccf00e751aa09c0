#!/usr/bin/env bash
# The names in backticks on the Markdown pages name files and code that are there
# (tests/docs/doc_names.py); a page that names three that are gone is caught, each of them.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
check="$QUARLOW_SOURCE_DIR/tests/docs/doc_names.py"

python3 "$check" "$QUARLOW_SOURCE_DIR" || fail "the pages above name what is not there"

status=0
caught="$(python3 "$check" "$QUARLOW_SOURCE_DIR" tests/docs/fixtures/stale_names.md 2>&1)" ||
    status=$?
[ "$status" = 1 ] || fail "a page of stale names passed with status $status: $caught"
# Each line names its span between the first two backquotes.
[ "$(cut -d $'\x60' -f 2 <<<"$caught")" = "kMazeBufferSize
passNuls
src/console/sdl_platform.cpp" ] || fail "the stale names caught are not the three: $caught"
echo ok
