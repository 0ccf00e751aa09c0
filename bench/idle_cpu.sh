#!/usr/bin/env bash
# CPU time that the real game uses over 10 s while it waits for a key: at the maze prompt and
# in the turn loop, in a window under Xvfb. Prints one line per wait, in % of one core and in
# milliseconds of CPU; the floor of a waiting program is 0.
# Usage: bench/idle_cpu.sh BUILD_DIR SOURCE_DIR [SECONDS]
set -euo pipefail
build="$(cd "$1" && pwd)"
# The game's window by its whole title (the first line of --version), dots taken literally.
title_pattern="^$("$build/quarlow" --version | sed -n '1s/\./\\./g; 1p')\$"
source="$(cd "$2" && pwd)"
seconds="${3:-10}"
work="$(mktemp -d)"
game=""
cleanup() {
    [ -z "$game" ] || kill "$game" 2>/dev/null || true
    [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$source/MAZES" "$work/MAZES"
# The game's settings in a folder of the run's own, not the player's.
export XDG_CONFIG_HOME="$work/config"
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

(cd "$work" && exec "$build/quarlow") &
game=$!
window=""
for _ in $(seq 100); do
    window="$(xdotool search --name "$title_pattern" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "idle_cpu: the game's window did not appear" >&2; exit 1; }

# The game's time on a CPU in nanoseconds, all its threads, from the scheduler's own counters
# (the first field of each thread's schedstat), not the 10 ms clock ticks of /proc/PID/stat.
# A thread that both starts and ends between two readings is not counted.
cpu_ns() { cat /proc/"$game"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d\n", ns }'; }
measure() {
    sleep 1
    local before after
    before="$(cpu_ns)"
    sleep "$seconds"
    after="$(cpu_ns)"
    awk -v ns="$((after - before))" -v s="$seconds" -v what="$1" \
        'BEGIN { printf "idle CPU %-18s %7.4f %% of a core (%.3f ms of CPU in %d s)\n", what, 100 * ns / 1e9 / s, ns / 1e6, s }'
}

measure "at the prompt"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool type --delay 20 tutorial
xdotool key Return
measure "in the turn loop"
# Q ends the game only in the turn loop, so its end shows that the second figure was taken there.
xdotool key q
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
    echo "idle_cpu: the game did not end on Q: it never reached the turn loop" >&2
    exit 1
fi
game=""
