#!/usr/bin/env bash
# The window's whole turn as the player gets it, under Xvfb: CPU per turn and key -> picture at
# each window size of SIZES, the game in a window of that size (its settings file says so)
# against floor_xshm in a window of the same size, which shows the game's own screens for the
# same presses (made by the headless game, quarlow-key-screens) and puts exactly the rows that
# changed. Rounds take turns between the game and the floor, size by size; ratios are taken
# round by round, game over floor of the same round. Prints every round, then for each size the
# minimum, median and maximum of the figures and of the ratios. With PACE_MS set, presses come
# that many ms apart (a player's pace: 18 or 100), otherwise 3 ms after the picture changed.
# QUARLOW_BENCH_GAME names another build's game to set beside the same floors. (The window's
# start-up has a script of its own, bench/window_start.sh.)
# Usage: [PACE_MS=MS] [SIZES="960x720 1920x1080 2560x1440"] [QUARLOW_BENCH_GAME=GAME] \
#     bench/window_bench.sh BUILD_DIR SOURCE_DIR [ROUNDS [TURNS]]
set -euo pipefail
build="$(cd "$1" && pwd)"
game="$(realpath "${QUARLOW_BENCH_GAME:-$build/quarlow}")"
if [ ! -x "$build/quarlow-key-screens" ]; then
    echo "window_bench.sh: $build/quarlow-key-screens is missing: build with -DQUARLOW_TESTS=ON" >&2
    exit 1
fi
source="$(cd "$2" && pwd)"
rounds="${3:-5}"
turns="${4:-200}"
read -r -a sizes <<<"${SIZES:-960x720 1920x1080 2560x1440}"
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
# The game's settings in a folder of the run's own: the window opens at the size asked for,
# whatever the player's own settings say.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/quarlow"
# The screens the game shows after "tutorial" Enter for the presses window_turns makes (D and
# A in turn), the one before the first press first; a few more than the presses, for a first
# press that window_turns makes again.
keys=()
for i in $(seq $((turns + 4))); do
    keys+=("$([ $((i % 2)) -eq 1 ] && echo d || echo a)")
done
"$build/quarlow-key-screens" "$work/MAZES" t u t o r i a l Enter "${keys[@]}" |
    grep '^screen ' | tail -n $((turns + 5)) >"$work/screens"

mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 2600x1500x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
# The game's window by its title, the first line of --version.
title="$("$game" --version | sed -n 1p)"
QUARLOW_DEBUG=1 "$build/bench/window_turns" start-up "$title" "$game" 2>&1 >/dev/null |
    grep "present path" || true

# Measures the turns of the program just started in the background, whose window is named
# $1, into $work/measured: CPU per turn, key -> picture, MB. With `text` set, it is typed first.
measureTurns() {
    program=$!
    "$build/bench/window_turns" turns "$1" "$program" "$turns" ${text:+"$text"} >"$work/measured"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
}

printf '%-5s %-9s | %9s %9s %6s | %8s %9s %6s | %6s %6s\n' round size game_cpu floor_cpu \
    ratio game_key floor_key ratio game_MB floor_MB >"$work/turns"
for round in $(seq "$rounds"); do
    for size in "${sizes[@]}"; do
        printf 'size=%s\n' "$size" >"$XDG_CONFIG_HOME/quarlow/window.conf"
        text=tutorial
        (cd "$work" && exec "$game" 2>/dev/null) &
        measureTurns "$title"
        read -r game_cpu game_key game_mb <"$work/measured"
        text=""
        "$build/bench/floor_xshm" floor "${size%x*}" "${size#*x}" "$work/screens" &
        measureTurns floor
        read -r floor_cpu floor_key floor_mb <"$work/measured"
        awk -v r="$round" -v s="$size" -v gc="$game_cpu" -v fc="$floor_cpu" -v gk="$game_key" \
            -v fk="$floor_key" -v gm="$game_mb" -v fm="$floor_mb" 'BEGIN {
            printf "%-5s %-9s | %9.3f %9.3f %6.2f | %8.3f %9.3f %6.2f | %6.1f %6.1f\n",
                r, s, gc, fc, gc / fc, gk, fk, gk / fk, gm, fm
        }' | tee -a "$work/turns"
    done
done
# Minimum, median and maximum of column $2 of the rows of file $1 whose column $3 is $4.
spread() {
    awk -v c="$2" -v k="$3" -v want="$4" 'NR > 1 && $k == want { print $c }' "$1" |
        sort -n | awk -v what="$5" '{ a[NR] = $1 } END {
            printf "%-34s min %.3f median %.3f max %.3f\n", what, a[1], a[int((NR + 1) / 2)], a[NR]
        }'
}
echo "pace: ${PACE_MS:-as soon as the picture changed} ms; $rounds rounds of $turns turns; $(uptime)"
for size in "${sizes[@]}"; do
    spread "$work/turns" 4 2 "$size" "$size game CPU per turn (ms)"
    spread "$work/turns" 5 2 "$size" "$size floor CPU per turn (ms)"
    spread "$work/turns" 6 2 "$size" "$size CPU per turn / floor"
    spread "$work/turns" 10 2 "$size" "$size key->picture / floor"
done
