#!/usr/bin/env bash
# Every scenario played in the terminal (tmux, braille at 160 x 60): each key typed once the
# pane shows the screen the headless game showed at that wait, and a key that the recording
# took while the game was busy typed together with the key before it; the pane's picture and
# text are held to that screen as a braille terminal shows it, and the game ends with the
# recorded status. The run is recorded as it is played, and that recording verifies with the
# headless game's screens and outcome. A screen changed by one pixel makes the runner fail. A terminal has no key
# for a modifier alone and none for Ctrl+Break: the scenarios with those are the window's and
# the page's.
# shellcheck source=tests/terminal/tmux_game.sh
source "$QUARLOW_SOURCE_DIR/tests/terminal/tmux_game.sh"
# shellcheck source=tests/scenarios/scenarios.sh
. "$QUARLOW_SOURCE_DIR/tests/scenarios/scenarios.sh"

# The bytes a terminal sends for a key as the replay names it.
key_bytes() {
    case "$1" in
        Enter) printf '\r' ;;
        Space) printf ' ' ;;
        Backspace) printf '\177' ;;
        Tab) printf '\t' ;;
        Esc) printf '\033' ;;
        Left) printf '\033[D' ;;
        Right) printf '\033[C' ;;
        Up) printf '\033[A' ;;
        Down) printf '\033[B' ;;
        Home) printf '\033[H' ;;
        End) printf '\033[F' ;;
        Insert) printf '\033[2~' ;;
        Delete) printf '\033[3~' ;;
        Ctrl+Left) printf '\033[1;5D' ;;
        Ctrl+Right) printf '\033[1;5C' ;;
        F1) printf '\033OP' ;;
        Ctrl+?) printf '%b' "\\$(printf '%03o' $(($(printf '%d' "'${1#Ctrl+}") - 64)))" ;;
        ?) printf '%s' "$1" ;;
        *) return 1 ;;
    esac
}

# Whether the game waits for a key now: blocked in its wait, which polls the terminal and its
# wake-up pipe (two descriptors), not in a pause, which polls one.
waits_for_key() {
    blocked_in "$(game_pid)" "$poll_calls" 0x2
}

# Whether the pane shows the text $1 and the game waits for a key.
shows_and_waits() {
    [[ "$(pane_text)" == "$1" ]] && waits_for_key
}

# How long a screen may take to show: a bound for a loaded machine, waited out in full only
# where the screen differs.
screen_wait=60

# Waits until the pane shows FILE and the game waits for a key (at most screen_wait seconds).
pane_shows() {
    local expected
    expected="$(cat "$1")"
    until_true "$screen_wait" shows_and_waits "$expected" && return 0
    diff <(echo "$expected") <(pane_text) | head -20 >&2 || true
    return 1
}

# send KEY [BYTES]: the key that ends a wait, and the bytes of those typed with it, in one write.
send() {
    if [ "$1" = Close ]; then
        kill -TERM "$(game_pid)"
        return 0
    fi
    local bytes
    bytes="$(key_bytes "$1")" || { echo "no terminal key for $1" >&2; return 1; }
    tmux_ send-keys -t game -l "$bytes${2:-}"
}

# play_scenario DIR NAME: plays it; non-zero, saying why, where the pane or the end differ.
play_scenario() {
    local dir="$1" name="$2" wait=0 key="" busy="" when next status part
    csplit -s -z -f "$dir/$name.pane." "$dir/$name.pane" '/^@@ wait /' '{*}'
    for part in "$dir/$name.pane."*; do sed -i 1d "$part"; done
    cp "$dir"/MAZES/*.qrl "$work/MAZES/"
    start_game 160 60 --record "$dir/$name.terminal.qrr"
    # Each event of the replay: one that ended a wait, or one taken while the game was busy.
    while read -r _ when next _; do
        if [[ "$when" == *.* ]]; then
            busy+="$(key_bytes "$next")"
            continue
        fi
        [ "$wait" = 0 ] || send "$key" "$busy" || return 1
        wait="$when" key="$next" busy=""
        pane_shows "$(printf '%s.pane.%02d' "$dir/$name" $((wait - 1)))" ||
            { echo "$name: wait $wait: the pane is not the screen the game showed" >&2; return 1; }
    done < <(grep -E '^[0-9]+ [0-9.]+ ' "$dir/$name.qrr")
    send "$key" "$busy" || return 1
    status="$(awk '$1 == "end" { print $4 }' "$dir/$name.qrr")"
    (expect_end "$status") || { echo "$name: the game did not end with status $status" >&2; return 1; }
    # The run as the terminal recorded it has the headless game's screens and outcome.
    if ! (cd "$dir" && "$QUARLOW_BUILD_DIR/quarlow" --replay "$name.terminal.qrr" --verify \
        --frame-digests >"$name.terminal.out") ||
        ! grep '^wait ' "$dir/$name.terminal.out" | cmp -s - "$dir/$name.screens" ||
        [ "$(recorded_outcome "$dir/$name.terminal.qrr")" != "$(cat "$dir/$name.outcome")" ]; then
        echo "$name: the terminal's recording does not verify as the headless run" >&2
        return 1
    fi
    keep_recording "$dir/$name.terminal.qrr" terminal
}

scenarios="$work/scenarios"
rm -rf "$QUARLOW_BUILD_DIR/scenario-recordings/terminal"
make_scenarios "$scenarios" --terminal 160 60
for name in $(scenario_names "$scenarios"); do
    grep -qE '^[0-9]+ [0-9.]+ (modifier|Break) ' "$scenarios/$name.qrr" && continue
    play_scenario "$scenarios" "$name" || fail "$name"
done
make_scenarios "$work/off" --terminal 160 60 --one-pixel-off door
# A screen that differs is waited for in full: a shorter wait can only fail sooner.
screen_wait=5
if play_scenario "$work/off" door 2>/dev/null; then
    fail "with one pixel of door's first screen off, the terminal's runner passed"
fi
echo "every scenario the terminal can type plays in it as the headless game showed it"
