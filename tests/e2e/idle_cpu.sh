#!/usr/bin/env bash
# Measures the CPU time that the game uses while it waits at the maze prompt, under Xvfb.
# Prints the figure; it asserts nothing (a measurement, not a test).
# Usage: tests/e2e/idle_cpu.sh [SECONDS]   (from the source folder, after scripts/build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export QUARLOW_SOURCE_DIR="${QUARLOW_SOURCE_DIR:-$root}"
export QUARLOW_BUILD_DIR="${QUARLOW_BUILD_DIR:-$root/build}"
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
seconds="${1:-10}"

# utime + stime of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat; the name in
# field 2 holds no blanks here).
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# The time all threads of a process have run, in nanoseconds (finer than the ticks).
cpu_nanoseconds() {
    cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

mkdir -p "$work/play"
start_x_server
start_game "$work/play"
sleep 2 # let the window settle at the prompt
before="$(cpu_ticks "$game_pid")"
before_ns="$(cpu_nanoseconds "$game_pid")"
sleep "$seconds"
after="$(cpu_ticks "$game_pid")"
after_ns="$(cpu_nanoseconds "$game_pid")"
hertz="$(getconf CLK_TCK)"
awk -v ticks=$((after - before)) -v ns=$((after_ns - before_ns)) -v hz="$hertz" -v s="$seconds" '
    BEGIN {
        printf "waiting at the prompt for %d s: utime+stime %d ticks of 1/%d s (%.3f %% of a core);", s, ticks, hz, 100 * ticks / hz / s
        printf " run time of all threads %.3f ms (%.4f %% of a core)\n", ns / 1e6, 100 * ns / 1e9 / s
    }'
kill -TERM "$game_pid"
wait_for_end
