# shellcheck shell=bash
# Helpers for the tests that play the real build/quarlow in a window on a virtual X display
# (Xvfb, with access control off so that another user's game may use it too), driven by
# xdotool, in a fresh working folder. Sourced by the window_*.sh parts next to it,
# which window.test.sh runs one after the other.
set -euo pipefail
: "${QUARLOW_SOURCE_DIR:?}" "${QUARLOW_BUILD_DIR:?}"
# shellcheck source=tests/support/waiting.sh
. "$QUARLOW_SOURCE_DIR/tests/support/waiting.sh"

# The game's working folder, and a folder of our own for the display's number and what the
# game writes to standard error.
work="$(mktemp -d)"
notes="$(mktemp -d)"
chmod 755 "$work"
# The window's settings stay in the test's own folder.
export XDG_CONFIG_HOME="$notes/config"
mkdir -p "$work/MAZES"
game_pid=""

cleanup() {
    if [[ -n "$game_pid" ]]; then
        kill "$game_pid" 2>/dev/null || true
    fi
    xdotool keyup w 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work" "$notes"
}
trap cleanup EXIT

# The display server picks a free display number itself and tells it, so that tests started at
# the same moment never share one. It must not reset when its last client leaves: each xdotool
# call is a client, and a game that connects during a reset gets no window.
Xvfb -displayfd 3 -ac -noreset -nolisten tcp -screen 0 1024x768x24 3>"$notes/display" \
    2>/dev/null &
xvfb_pid=$!
until_true 60 test -s "$notes/display" ||
    { echo "FAIL: the virtual display did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$notes/display")"
export DISPLAY

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Writes MAZES/NAME.qrl from standard input, with carriage return + line feed line ends.
write_maze() {
    sed 's/$/\r/' >"$work/MAZES/$1.qrl"
}

# Whether the game's window is mapped (setting window to it), or the game has ended.
mapped_or_ended() {
    window="$(xdotool search --onlyvisible --name '^Quarlow' 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] || ! game_running
}

# Starts the game in the working folder (as the user given, else as ourselves) and waits until
# its window is mapped (its title is set before), has the keyboard, and the game waits for a
# key.
start_game() {
    local as=()
    if [[ -n "${1:-}" ]]; then
        as=(setpriv --reuid="$1" --regid="$(id -g "$1")" --clear-groups)
    fi
    # No sound card here: the bell sounds into the silent audio driver.
    # game_locale, where set, is the game's LC_ALL (xdotool keeps the test's own locale).
    (cd "$work" && SDL_AUDIODRIVER=dummy LC_ALL="${game_locale:-${LC_ALL:-}}" \
        exec "${as[@]}" "$QUARLOW_BUILD_DIR/quarlow" 2>"$notes/err") &
    game_pid=$!
    window=""
    until_true 60 mapped_or_ended
    if [[ -z "$window" ]]; then
        game_running || echo "the game ended; it said: $(cat "$notes/err")" >&2
        fail "the game's window never opened"
    fi
    xdotool windowfocus --sync "$window"
    wait_idle
}

# Types TEXT at the prompt and Enter. The keyboard queue holds 15 keys and drops those that
# come while it is full, and a slow machine may take keys slower than they are typed: a
# longer reply goes in pieces of 14, each once the game has taken the one before.
reply() {
    local text="$1"
    while ((${#text} > 14)); do
        xdotool type --delay 20 -- "${text:0:14}"
        text="${text:14}"
        wait_idle
    done
    xdotool type --delay 20 -- "$text"
    xdotool key Return
}

# The CPU time the game has used so far, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$game_pid/stat" 2>/dev/null || echo ended
}

# Whether the game sleeps (a game kept from running, stopped or waiting for a CPU on a loaded
# machine, uses no CPU time either).
game_sleeps() {
    [[ "$(awk '{ print $3 }' "/proc/$game_pid/stat" 2>/dev/null)" == S ]]
}

# Waits (at most 60 s) until the game has used no CPU time for 0.3 s and sleeps: it waits for
# a key. A key typed while it is still drawing would only be typed ahead (the turn's wait asks
# for a new key press).
wait_idle() {
    local before after
    before="$(cpu_ticks)"
    for _ in $(seq 200); do
        sleep 0.3
        after="$(cpu_ticks)"
        [[ "$after" == "$before" ]] && { [[ "$after" == ended ]] || game_sleeps; } && return 0
        before="$after"
    done
    fail "the game never came to wait for a key"
}

# One key press per turn, each once the game waits for it.
keys() {
    for key in "$@"; do
        wait_idle
        xdotool key "$key"
    done
}

game_running() {
    kill -0 "$game_pid" 2>/dev/null
}

game_ended() {
    ! game_running
}

# Whether the game waits for a key, blocked on the window system's connection and not
# sleeping in a pause, or has ended.
waits_or_ended() {
    game_ended || blocked_in "$game_pid" "$poll_calls"
}

# Waits (at most 120 s) for the game to end, then checks its exit status and the message it
# wrote to standard error ("" for none); the display's libraries may write there too. A
# failing ending holds its screen in the window until a key: once the game waits, and its
# half-second pause (in which keys typed ahead are let pass) is over, a key, pressed again
# each second until the game ends, since on a slow machine that pause may begin late.
expect_end() {
    local status=0 deadline=$((SECONDS + 120))
    if [[ "$1" != 0 ]] && game_running; then
        wait_idle
        until_true 60 waits_or_ended || fail "the game never came to wait for a key"
        game_running || fail "the window closed before a key took the failure's screen away"
    fi
    while game_running && ((SECONDS < deadline)); do
        if [[ "$1" != 0 ]]; then
            xdotool key x
        fi
        until_true 1 game_ended || true
    done
    game_running && fail "the game did not end"
    wait "$game_pid" || status=$?
    game_pid=""
    local said
    said="$(grep -x -e "Maze not found. Quitting..." -e "File is not a maze. Quitting..." \
        -e "\*Break\*" -e ".* in module QUARLOW at address .*" "$notes/err" || true)"
    if [[ "$status" != "$1" || "$said" != "$2" ]]; then
        echo "--- the game's standard error:" >&2
        cat "$notes/err" >&2
        fail "exit status $status and \"$said\", expected $1 and \"$2\""
    fi
}
