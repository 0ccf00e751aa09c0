#!/usr/bin/env bash
# The game's command line, run for real without any display: each row of the table gives the
# arguments, the exit status, and the first line of standard output and of standard error.
# Then a maze name given as an argument in a terminal (tmux): its endings are those of typing
# it at the prompt.
source "$(dirname "$0")/../terminal/tmux_game.sh"

usage="Usage: quarlow [OPTION]... [MAZE]"
no_window="no window system to connect to (neither DISPLAY nor WAYLAND_DISPLAY is set)"
failures=0
check() {
    local status="$1" out="$2" err="$3"
    shift 3
    local got=0
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 \
        "$QUARLOW_BUILD_DIR/quarlow" "$@" </dev/null >"$work/out" 2>"$work/err") || got=$?
    local got_out got_err
    got_out="$(head -n 1 "$work/out")"
    got_err="$(head -n 1 "$work/err")"
    if [[ "$got" != "$status" || "$got_out" != "$out" || "$got_err" != "$err" ]]; then
        echo "FAIL: quarlow $*: status $got, out \"$got_out\", err \"$got_err\"" >&2
        echo "      expected $status, \"$out\", \"$err\"" >&2
        failures=$((failures + 1))
    fi
}

#     status out            err                                                       arguments
check 0 "$usage" "" --help
check 0 "$usage" "" -h
check 0 "$usage" "" tutorial --help
check 0 "$QUARLOW_TITLE" "" --version
check 2 "" "quarlow: unknown option '--bogus'" --bogus
check 2 "" "quarlow: unknown option '-x'" -x
check 2 "" "quarlow: unknown option '-x' in '-hxq'" -hxq
check 2 "" "quarlow: option '--version' takes no argument" --version=2
check 2 "" "quarlow: one maze name only; 'cellar' is a second" tutorial cellar
check 2 "" "quarlow: --window and --terminal cannot be used together" --window --terminal
check 2 "" "quarlow: the maze name is 131000 characters long; the prompt takes at most 255" \
    --terminal "$(printf "%131000s" "" | tr " " a)"
check 1 "" "quarlow: cannot show the game: $no_window, and standard input and output are not a terminal. Play it on a desktop, or in a terminal without redirecting its input or output" tutorial
check 1 "" "quarlow: --window: $no_window; play in a terminal with --terminal instead" --window
check 1 "" "quarlow: --terminal: standard input and output are not a terminal; start the game from a terminal, without redirecting it" --terminal
# Where the usage is follows an error on standard error, and only there.
(cd "$work" && "$QUARLOW_BUILD_DIR/quarlow" --bogus >"$work/out" 2>"$work/err") || true
[[ ! -s "$work/out" ]] || { echo "FAIL: an error wrote to standard output" >&2; failures=$((failures + 1)); }
[[ "$(sed -n '2,$p' "$work/err")" == "Try 'quarlow --help'." ]] ||
    { echo "FAIL: not one line then where the usage is" >&2; failures=$((failures + 1)); }
# --help into a full device: the lost text is an error.
got=0
"$QUARLOW_BUILD_DIR/quarlow" --help >/dev/full 2>/dev/null || got=$?
[[ "$got" == 1 ]] || { echo "FAIL: --help into /dev/full gave status $got" >&2; failures=$((failures + 1)); }
[[ "$failures" == 0 ]] || exit 1
echo "command line: the table of arguments holds"

# In a terminal the name given is typed at the prompt: the reply shows behind it, and the
# endings follow as from the keyboard.
write_maze hall <<'MAZE'
[MAZE]
001: 002 000 000 000 0000 0
002: 000 001 000 000 0000 1
MAZE
start_game 160 50 hall
wait_for_view
play_key w
type_text w
wait_for_text "Press any key to exit..."
press Space
expect_end 0
expect_main_screen

start_game 160 50 --terminal nowhere
expect_end 1
expect_main_screen
grep -qxF "Maze not found. Quitting..." <<<"$(pane_text | sed 's/ *$//')" ||
    fail "the main screen lacks the failure's message"
echo "command line: a maze name given in a terminal plays as if typed"
