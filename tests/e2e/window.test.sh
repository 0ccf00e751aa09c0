#!/usr/bin/env bash
# The real game in its window under a virtual X server: the title, the credit line and the
# prompt; a typed reply behind the prompt (the line editor's keys are tests/scenarios'); the
# picture at 4:3 in resized windows with black bars, also after full screen and back; the
# full-screen keys kept from the game; and the ways out through the window (closing it,
# SIGTERM, SIGINT: exit status 0; a file that is no maze: exit status 1, once a key has taken
# its message away).
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"

title="$QUARLOW_TITLE"
prompt="What maze should I load? "

# Whether the cells $1 show the start screen with the reply $2 typed behind the prompt and
# the input position marked behind it: the title on row 1, a credit line on row 2, the
# prompt with the reply on row 3, nothing below.
shows_prompt_with_reply() {
    local cells="$1" reply="$2" row
    shows_lines "$cells" 1 "$title" 3 "$prompt$reply" || return 1
    blank_from "$cells" 1 $((${#title} + 1)) || return 1
    ! blank_from "$cells" 2 1 || return 1
    local mark=$((${#prompt} + ${#reply} + 1))
    [ "$(cell "$cells" 3 "$mark")" = "$full_cell" ] && blank_from "$cells" 3 $((mark + 1)) ||
        return 1
    for row in $(seq 4 25); do
        blank_from "$cells" "$row" 1 || return 1
    done
}

prompt_shows() { shows_prompt_with_reply "$2" "$1"; }

play="$work/play"
mkdir -p "$play/MAZES"
start_x_server

# The start screen and a typed reply.
start_game "$play"
read -r width height < <(window_size)
[ "$width $height" = "960 720" ] || fail "the window opened at $width x $height, not 960 x 720"
until_screen prompt_shows "" || fail "the title, the credit line and the prompt do not show"
colours="$(convert "$work/shot.png" -format '%c' histogram:info: | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')"
[ "$colours" = "#000000 #FFFFFF " ] || fail "the screen shows colours $colours, not black 000000 and white FFFFFF"
xdo type --delay 30 "Quarlow"
until_screen prompt_shows "Quarlow" || fail "the typed reply does not show behind the prompt"
xdo key BackSpace BackSpace
until_screen prompt_shows "Quarl" || fail "Backspace does not take the reply back"
xdo type --delay 30 "ow"
until_screen prompt_shows "Quarlow" || fail "the reply does not show again"

# The picture keeps its 4:3 shape in windows of other shapes, centred between black bars.
for size in "1200 600" "600 900" "1001 751" "960 720"; do
    read -r want_w want_h <<<"$size"
    xdo windowsize "$window" "$want_w" "$want_h"
    until_screen prompt_shows "Quarlow" ||
        fail "in a window of $want_w x $want_h the screen is not shown at $(expected_picture "$want_w" "$want_h")"
    read -r width height < <(identify -format '%w %h\n' "$work/shot.png")
    [ "$width $height" = "$want_w $want_h" ] || fail "the window is $width x $height, not $size"
    if ! { all_black "$work/shot.png" 0 0 "$pic_x" "$height" &&
        all_black "$work/shot.png" $((pic_x + pic_w)) 0 $((width - pic_x - pic_w)) "$height" &&
        all_black "$work/shot.png" 0 0 "$width" "$pic_y" &&
        all_black "$work/shot.png" 0 $((pic_y + pic_h)) "$width" $((height - pic_y - pic_h)); }; then
        fail "the bars around the picture in a window of $size are not black"
    fi
done

# Full screen and back without a window manager: the window gets its size back, the picture
# fits it again, and the size kept for the next start is the window's.
xdo windowsize "$window" 1200 400
until_size 1200 400 || fail "the window did not take 1200 x 400"
# (Without a window manager the window keeps its size on the screen throughout.)
xdo key F11 F11
until_screen prompt_shows "Quarlow" ||
    fail "after full screen the screen is not shown at $(expected_picture 1200 400)"

# Closing the window ends the game as Q does.
x_client "$QUARLOW_BUILD_DIR/close_window" "$window"
wait_for_end
[ "$game_status" = 0 ] || fail "closing the window ended the game with status $game_status"
grep -qx "size=1200x400" "$XDG_CONFIG_HOME/quarlow/window.conf" ||
    fail "the size kept is not the window's: $(cat "$XDG_CONFIG_HOME/quarlow/window.conf")"

# SIGTERM and SIGINT to a game waiting at the prompt end it with status 0 too.
for signal in TERM INT; do
    start_game "$play"
    until_screen prompt_shows "" || fail "no prompt before SIG$signal"
    kill -"$signal" "$game_pid"
    wait_for_end
    [ "$game_status" = 0 ] || fail "SIG$signal ended the game with status $game_status"
done

# Alt+Enter and F11 switch full screen and never reach the line editor: the reply typed around
# them is the whole name, and an Enter among them would have ended the reply early. The
# server has no window manager, so full screen itself is not looked at. The name leads to a
# file that is no maze; its message stays in the window until a key, then goes to standard
# error too, and the status is 1.
printf 'NOTAMAZE\r\n' >"$play/MAZES/Quarlowr.qrl"
start_game "$play"
until_screen prompt_shows "" || fail "no prompt before the full-screen keys"
xdo type --delay 30 "Quarlow"
xdo key alt+Return F11 F11 alt+Return
xdo type r
xdo key Return
# (The full-screen switches leave the window's picture unreadable without a window manager;
# tests/e2e/conveniences.test.sh reads a held message.)
until_true 60 held_or_ended || fail "the game did not come to wait for a key under its message"
kill -0 "$game_pid" 2>/dev/null || fail "the window closed before a key took the message away"
press_until_end shift
grep -q "File is not a maze. Quitting..." "$work/stderr" ||
    fail "the reply was not Quarlowr: the full-screen keys reached the game"
[ "$game_status" = 1 ] || fail "a file that is no maze ended the game with status $game_status"

echo "window: all checks passed"
