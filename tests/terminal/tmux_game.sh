# shellcheck shell=bash
# Helpers for the tests that play build/quarlow in a terminal: a tmux pane without any display,
# in a fresh folder. Sourced by the *.test.sh files next to it.
set -euo pipefail
: "${QUARLOW_SOURCE_DIR:?}" "${QUARLOW_BUILD_DIR:?}"

work="$(mktemp -d)"
socket="quarlow-test-$$-0"
sessions=0
export LANG=C.UTF-8
mkdir -p "$work/MAZES"

tmux_() {
    env -u DISPLAY -u WAYLAND_DISPLAY tmux -u -L "$socket" -f /dev/null "$@"
}

cleanup() {
    tmux_ kill-server 2>/dev/null || true
    # The servers' sockets (see new_session) stay behind them.
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/quarlow-test-$$-"*
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the pane's session, on a server of its own: a server just killed may take a while to
# exit, and a session started on it meanwhile ends at once ("server exited unexpectedly").
new_session() {
    sessions=$((sessions + 1))
    socket="quarlow-test-$$-$sessions"
    tmux_ new-session -d -s game "$@"
}

# The pane as plain text: the console's text stands in it as the terminal's own characters,
# and once the game has ended it is the main screen.
pane_text() {
    tmux_ capture-pane -p -t game
}

fail() {
    echo "FAIL: $*" >&2
    echo "--- the pane:" >&2
    pane_text >&2 || true
    exit 1
}

# Writes MAZES/NAME.qrl from standard input, with carriage return + line feed line ends.
write_maze() {
    sed 's/$/\r/' >"$work/MAZES/$1.qrl"
}

# The pane's title once the game has ended.
ended_title="quarlow-test: the game has ended"

# Starts the game afresh, with the ARGUMENTs given, in a pane of COLUMNS x ROWS (160 x 50
# unless given); a game started before is ended first. The pane notes the terminal's settings
# before and after, the game's process id and its exit status, and once the game has ended it
# sets the pane's title to $ended_title (see expect_end).
start_game() {
    local columns="${1:-160}" rows="${2:-50}"
    shift $(($# < 2 ? $# : 2))
    local arguments=""
    (($# == 0)) || arguments="$(printf ' %q' "$@")"
    tmux_ kill-server 2>/dev/null || true
    rm -f "$work/status" "$work/pid" "$work"/stty.*
    cat >"$work/run.sh" <<EOF
cd "$work"
stty -a >stty.before
bash -c 'echo \$\$ >pid; exec "\$0" "\$@"' "$QUARLOW_BUILD_DIR/quarlow"$arguments
echo \$? >status.tmp
printf '\033]2;$ended_title\033\\\\'
stty -a >stty.after
mv status.tmp status
exec sleep 600
EOF
    new_session -x "$columns" -y "$rows" "bash $work/run.sh"
}

# Waits (for at most 10 s) until the screen's text holds TEXT.
wait_for_text() {
    for _ in $(seq 100); do
        if grep -qF -- "$1" <<<"$(pane_text)"; then
            return 0
        fi
        sleep 0.1
    done
    echo "--- the screen's text:" >&2
    pane_text >&2 || true
    fail "the screen never showed: $1"
}

# Waits until the screen's text no longer holds TEXT.
wait_for_no_text() {
    for _ in $(seq 100); do
        if ! grep -qF -- "$1" <<<"$(pane_text)"; then
            return 0
        fi
        sleep 0.1
    done
    fail "the screen still shows: $1"
}

# Waits until the maze's view is on the screen: the prompt gone and the corridor drawn in
# braille. The screen changes only when the game waits for a key, so the next key counts.
wait_for_view() {
    local pane
    for _ in $(seq 100); do
        pane="$(pane_text)"
        # U+2800 to U+28FF in UTF-8: E2 A0 80 to E2 A3 BF.
        if ! grep -qF "What maze should I load?" <<<"$pane" &&
            LC_ALL=C grep -q $'\xe2[\xa0-\xa3]' <<<"$pane"; then
            return 0
        fi
        sleep 0.1
    done
    fail "the view never showed"
}

type_text() {
    tmux_ send-keys -t game -l "$1"
}

press() {
    tmux_ send-keys -t game "$@"
}

# Types one key of play and waits until the view has changed.
play_key() {
    local before
    before="$(pane_text)"
    type_text "$1"
    for _ in $(seq 100); do
        [[ "$(pane_text)" != "$before" ]] && return 0
        sleep 0.1
    done
    fail "the view did not change after $1"
}

game_pid() {
    cat "$work/pid"
}

# Waits for the game to end and checks its exit status and that the terminal's settings are
# back as they were found. The pane reads what the game wrote in its own time: once the title
# set after the game's end shows, the pane has taken in all the game wrote before it.
expect_end() {
    local expected="$1"
    for _ in $(seq 100); do
        [[ -f "$work/status" &&
            "$(tmux_ display-message -p -t game '#{pane_title}')" == "$ended_title" ]] && break
        sleep 0.1
    done
    [[ -f "$work/status" ]] || fail "the game did not end"
    [[ "$(tmux_ display-message -p -t game '#{pane_title}')" == "$ended_title" ]] ||
        fail "the pane never showed the title set after the game's end"
    local status
    status="$(cat "$work/status")"
    [[ "$status" == "$expected" ]] || fail "exit status $status, expected $expected"
    diff "$work/stty.before" "$work/stty.after" >&2 || fail "the terminal's settings changed"
}

# The pane shows the main screen again: no braille left, the cursor visible.
expect_main_screen() {
    if grep -qP '[\x{2800}-\x{28FF}]' <<<"$(pane_text)"; then
        fail "the game's picture is still on the screen"
    fi
    [[ "$(tmux_ display-message -p -t game '#{alternate_on}#{cursor_flag}')" == "01" ]] ||
        fail "the alternate screen is still up or the cursor is hidden"
}
