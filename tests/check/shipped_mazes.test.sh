#!/usr/bin/env bash
# Every maze shipped in MAZES/ checks clean: no error and no warning (notes are allowed).
set -euo pipefail
check="$QUARLOW_BUILD_DIR/quarlow-check"
shopt -s nullglob dotglob  # the maze of the empty name is MAZES/.qrl
mazes=("$QUARLOW_SOURCE_DIR"/MAZES/*.qrl)
if [ ${#mazes[@]} -eq 0 ]; then
    echo "no mazes in $QUARLOW_SOURCE_DIR/MAZES" >&2
    exit 1
fi
status=0
output="$("$check" "${mazes[@]}")" || status=$?
echo "$output"
if [ "$status" -ne 0 ] || grep -q ': \(error\|warning\): ' <<<"$output"; then
    echo "shipped mazes do not check clean (status $status)" >&2
    exit 1
fi
