#!/usr/bin/env bash
# The window's whole turn as the player gets it, under Xvfb at 960 x 720, each figure beside
# its floor in the same run: rounds that take turns between the game and the floor programs
# of bench/ (floor_xshm: the scaling and one XShmPutImage and nothing else; floor_sdl: a
# minimal SDL window presenting one frame on the framebuffer path; floor_xlib: the window
# system alone, a window mapped and the prompt's picture put). Prints every round, and the
# minimum, median and maximum of the per-round ratios.
# With PACE_MS set, presses come that many ms apart (a player's pace: 18 or 100), otherwise
# as soon as the picture changed.
# Usage: [PACE_MS=MS] bench/window_bench.sh BUILD_DIR SOURCE_DIR [ROUNDS [TURNS]]
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
rounds="${3:-5}"
turns="${4:-200}"
work="$(mktemp -d)"
xvfb=""
program=""
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$source/MAZES" "$work/MAZES"
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
# The game's window by its title, the first line of --version.
title="$("$build/quarlow" --version | sed -n 1p)"
measure="$build/bench/window_turns"
QUARLOW_DEBUG=1 "$measure" start-up "$title" "$build/quarlow" 2>&1 >/dev/null |
    grep "present path" || true

# One line per round: the game's figures, the floors', the ratios.
printf '%-5s %9s %9s %9s %6s %6s | %9s %9s %6s | %8s %9s %6s | %6s %6s\n' round \
    game_ms sdl_ms xlib_ms x_sdl x_xlib game_cpu floor_cpu ratio game_key floor_key ratio \
    game_MB floor_MB
for round in $(seq "$rounds"); do
    game_up="$(cd "$work" && "$measure" start-up "$title" "$build/quarlow")"
    sdl_up="$("$measure" start-up floor "$build/bench/floor_sdl" floor)"
    xlib_up="$("$measure" start-up floor "$build/bench/floor_xlib" floor)"
    (cd "$work" && exec "$build/quarlow" 2>/dev/null) &
    program=$!
    read -r game_cpu game_key game_mb < <("$measure" turns "$title" "$program" "$turns" tutorial)
    kill "$program"
    wait "$program" 2>/dev/null || true
    "$build/bench/floor_xshm" floor &
    program=$!
    read -r floor_cpu floor_key floor_mb < <("$measure" turns floor "$program" "$turns")
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    awk -v r="$round" -v gu="$game_up" -v su="$sdl_up" -v xu="$xlib_up" -v gc="$game_cpu" \
        -v fc="$floor_cpu" -v gk="$game_key" -v fk="$floor_key" -v gm="$game_mb" \
        -v fm="$floor_mb" 'BEGIN {
            printf "%-5s %9.1f %9.1f %9.1f %6.2f %6.2f | %9.3f %9.3f %6.2f | %8.3f %9.3f %6.2f | %6.1f %6.1f\n",
                r, gu, su, xu, gu / su, gu / xu, gc, fc, gc / fc, gk, fk, gk / fk, gm, fm
        }' | tee -a "$work/rounds"
done
# Minimum, median and maximum of the ratio in column $1 over the rounds.
spread() {
    sort -n -k"$1" "$work/rounds" |
        awk -v c="$1" -v what="$2" '{ a[NR] = $c } END { printf "%-22s min %.2f median %.2f max %.2f\n", what, a[1], a[int((NR + 1) / 2)], a[NR] }'
}
spread 5 "exec->prompt / SDL"
spread 6 "exec->prompt / Xlib"
spread 10 "CPU per turn / XShm"
spread 14 "key->picture / XShm"
