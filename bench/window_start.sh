#!/usr/bin/env bash
# The window's start-up as the player gets it: exec -> prompt, until the window first holds a
# pixel that is not black (window_turns start-up), under Xvfb at 960 x 720, beside both of its
# floors in the same run: floor_sdl (a minimal SDL window presenting one frame on the
# framebuffer path) and floor_xlib (the window system alone). Rounds take turns between the
# programs, and ratios are taken round by round, game over floor of the same round. Another
# build's game (OTHER_QUARLOW) is measured in the same rounds when given, so that a before and
# an after come from one run. The game starts in a scratch folder with the sample mazes and
# settings of its own, so that it opens at its first size and leaves the player's alone.
# Usage: bench/window_start.sh BUILD_DIR SOURCE_DIR [ROUNDS [OTHER_QUARLOW]]
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
rounds="${3:-5}"
other="${4:-}"
work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$source/MAZES" "$work/MAZES"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
# Each game's window by its title, the first line of its --version.
title="$("$build/quarlow" --version | sed -n 1p)"
[ -z "$other" ] || other_title="$("$other" --version | sed -n 1p)"
measure="$build/bench/window_turns"
QUARLOW_DEBUG=1 "$measure" start-up "$title" "$build/quarlow" 2>&1 >/dev/null |
    grep "present path" || true
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# One line per round: the milliseconds of each program, in the order of the header.
names=(game)
[ -z "$other" ] || names+=(other)
names+=(floor_sdl floor_xlib)
printf '%-6s' round
printf ' %10s' "${names[@]}"
printf '\n'
for round in $(seq "$rounds"); do
    line="$(cd "$work" && "$measure" start-up "$title" "$build/quarlow")"
    if [ -n "$other" ]; then
        line+=" $(cd "$work" && "$measure" start-up "$other_title" "$other")"
    fi
    line+=" $("$measure" start-up floor "$build/bench/floor_sdl" floor)"
    line+=" $("$measure" start-up floor "$build/bench/floor_xlib" floor)"
    read -ra values <<<"$line"
    printf '%-6s' "$round"
    printf ' %10.2f' "${values[@]}"
    printf '\n'
    echo "$line" >>"$work/rounds"
done

# Each program's milliseconds and its ratios to each floor, round by round: min / median / max.
columns="${#names[@]}"
printf '\n%-12s %-24s %-22s %-22s\n' row 'ms min / median / max' '/ floor_sdl' '/ floor_xlib'
for column in $(seq "$columns"); do
    awk -v c="$column" -v sdl=$((columns - 1)) -v xlib="$columns" -v name="${names[column - 1]}" '
        function spread(values, n,    i, j, t) {
            for (i = 1; i <= n; i++)
                for (j = i + 1; j <= n; j++)
                    if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
            return sprintf("%.2f / %.2f / %.2f", values[1], values[int((n + 1) / 2)], values[n])
        }
        { ms[NR] = $c; bySdl[NR] = $c / $sdl; byXlib[NR] = $c / $xlib }
        END {
            printf "%-12s %-24s %-22s %-22s\n", name, spread(ms, NR),
                c == sdl || c == xlib ? "-" : spread(bySdl, NR),
                c == xlib ? "-" : spread(byXlib, NR)
        }' "$work/rounds"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
