#!/usr/bin/env bash
# Every scenario played in the window under Xvfb, at integer scaling (a window of 960 x 600
# shows each screen pixel as 3 x 3): each key sent once the window shows the screen the
# headless game showed at that wait and the game waits for it, and the keys the recording took
# while the game was busy sent while the game is stopped, to arrive together with the key
# before them. The window's pixels are held to each screen, and the game ends with the
# recorded status. A screen changed by one pixel makes the runner fail. Letters go as their
# small letters (a capital would add a Shift key-down, a key of its own in the window); the
# game reads either.
# shellcheck source=tests/e2e/x_session.sh
source "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
# shellcheck source=tests/scenarios/scenarios.sh
. "$QUARLOW_SOURCE_DIR/tests/scenarios/scenarios.sh"
set -euo pipefail

# The X key for a key as the replay names it.
x_key() {
    case "$1" in
        Enter) echo Return ;;
        Space | " ") echo space ;;
        Backspace) echo BackSpace ;;
        Esc) echo Escape ;;
        Tab | Left | Right | Up | Down | Home | End | Insert | Delete | F1) echo "$1" ;;
        Ctrl+Left | Ctrl+Right) echo "ctrl+${1#Ctrl+}" ;;
        Ctrl+?) echo "ctrl+${1#Ctrl+}" | tr '[:upper:]' '[:lower:]' ;;
        Break) echo ctrl+Pause ;;
        modifier) echo Shift_L ;;
        ,) echo comma ;;
        _) echo underscore ;;
        [A-Za-z0-9]) echo "$1" | tr '[:upper:]' '[:lower:]' ;;
        *) return 1 ;;
    esac
}

# How long a screen may take to show: a bound for a loaded machine, waited out in full only
# where the screen differs.
screen_wait=60

# Waits until the window shows screen N of DIR/NAME and the game waits for a key (see
# x_session.sh).
window_shows() {
    "$QUARLOW_BUILD_DIR/quarlow-window-frame" "$window" "$1/$2.pixels" "$3" "$screen_wait" ||
        return 1
    until_true 60 waits_for_key
}

# send KEY [KEY...]: the key that ends a wait, then those that arrive with it.
send() {
    local keys=() key
    if [ "$1" = Close ]; then
        "$QUARLOW_BUILD_DIR/close_window" "$window"
        return 0
    fi
    for key in "$@"; do
        keys+=("$(x_key "$key")") || { echo "no X key for $key" >&2; return 1; }
    done
    if [ $# -gt 1 ]; then
        kill -STOP "$game_pid"
        xdo key --delay 0 "${keys[@]}"
        kill -CONT "$game_pid"
    else
        xdo key "${keys[0]}"
    fi
}

# The screens of a "wait N DIGEST" list, one a line, a screen shown at several waits in a row
# once: a modifier sent with a key (Ctrl, Shift) is a wait of its own in the window.
screens_in() {
    awk '$1 == "wait" { print $3 }' "$1" | uniq
}

# play_scenario DIR NAME: plays it; non-zero, saying why, where the window or the end differ.
play_scenario() {
    local dir="$1" name="$2" wait=0 keys=() when next status
    start_game "$dir" --record "$dir/$name.window.qrr"
    while read -r _ when next _; do
        if [[ "$when" == *.* ]]; then
            keys+=("$next")
            continue
        fi
        [ "$wait" = 0 ] || send "${keys[@]}" || return 1
        wait="$when" keys=("$next")
        window_shows "$dir" "$name" "$wait" ||
            { echo "$name: wait $wait: the window is not the screen the game showed" >&2; return 1; }
    done < <(grep -E '^[0-9]+ [0-9.]+ ' "$dir/$name.qrr")
    send "${keys[@]}" || return 1
    status="$(awk '$1 == "end" { print $4 }' "$dir/$name.qrr")"
    # The window holds a failing ending's screen until a key, which the headless game does not.
    if [ "$status" != 0 ]; then
        until_true 60 held_or_ended || true
        xdo key space
    fi
    until_true 60 game_ended || true
    [ "$game_status" = "$status" ] ||
        { echo "$name: the game ended with status '$game_status', not $status" >&2; return 1; }
    # The run as the window recorded it has the headless game's screens and outcome.
    if ! (cd "$dir" && "$QUARLOW_BUILD_DIR/quarlow" --replay "$name.window.qrr" --verify \
        --frame-digests >"$name.window.out") ||
        ! cmp -s <(screens_in "$dir/$name.screens") \
            <(screens_in "$dir/$name.window.out" | head -n "$(screens_in "$dir/$name.screens" | wc -l)") ||
        [ "$(recorded_outcome "$dir/$name.window.qrr")" != "$(cat "$dir/$name.outcome")" ]; then
        echo "$name: the window's recording does not verify as the headless run" >&2
        return 1
    fi
    keep_recording "$dir/$name.window.qrr" window
}

mkdir -p "$XDG_CONFIG_HOME/quarlow"
printf 'size=960x600\nscaling=integer\n' >"$XDG_CONFIG_HOME/quarlow/window.conf"
start_x_server
scenarios="$work/scenarios"
rm -rf "$QUARLOW_BUILD_DIR/scenario-recordings/window"
make_scenarios "$scenarios"
for name in $(scenario_names "$scenarios"); do
    play_scenario "$scenarios" "$name" || fail "$name"
done
make_scenarios "$work/off" --one-pixel-off door
# A screen that differs is waited for in full: a shorter wait can only fail sooner.
screen_wait=5
if play_scenario "$work/off" door 2>/dev/null; then
    fail "with one pixel of door's first screen off, the window's runner passed"
fi
echo "every scenario plays in the window as the headless game showed it"
