#!/usr/bin/env bash
# Holds the window back end against a race it once lost: with four sets of windowed games at once
# on two cores (each on its own virtual display), a game now and then died at its end with
#   X Error of failed request:  BadWindow (invalid Window parameter)
#   Major opcode of failed request:  25 (X_SendEvent)
# naming its own window, with exit status 1 and without its final message, after a win, a Q or
# "Maze not found". Reports every such error and every game set that failed. Not run by ctest. Run from the source folder after scripts/build:
#   tests/robustness/reproduce_window_x_error.sh [ROUNDS]
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export QUARLOW_SOURCE_DIR="$root" QUARLOW_BUILD_DIR="$root/build"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cores=(taskset -c "0,1")
command -v taskset >/dev/null && [[ "$(nproc)" -ge 2 ]] || cores=()
hits=0
failed=0
for round in $(seq "${1:-3}"); do
    pids=()
    for game in 1 2 3 4; do
        "${cores[@]}" bash "$root/tests/robustness/window_names.sh" >"$out/$game" 2>&1 &
        pids+=($!)
    done
    for game in 1 2 3 4; do
        if ! wait "${pids[$((game - 1))]}"; then
            failed=$((failed + 1))
            echo "round $round, game set $game failed:" >&2
            tail -n 5 "$out/$game" >&2
        fi
        if grep -q "X Error of failed request" "$out/$game"; then
            hits=$((hits + 1))
            echo "round $round, game set $game:" >&2
            grep -A4 "X Error of failed request" "$out/$game" >&2
        fi
    done
done
echo "$hits X errors and $failed failed game sets in ${1:-3} rounds of four" >&2
[[ "$hits" -gt 0 || "$failed" -gt 0 ]]
