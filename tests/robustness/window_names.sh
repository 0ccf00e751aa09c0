#!/usr/bin/env bash
# The real game in a window with names typed at the prompt: "..", blanks, double quotes, 255
# characters and codes above 127. The game opens "./MAZES/" + the reply + ".qrl" exactly; each
# name below has a maze that is won in one step at the place it names, or none.
source "$(dirname "$0")/window_game.sh"

win_at_once() {
    mkdir -p "$(dirname "$1")"
    printf '[MAZE]\r\n001: 000 000 000 000 0000 1\r\n' >"$1"
}

# Types NAME; the game must win (status 0) when WON is "won", or end with the failure message.
try_name() {
    local name="$1" won="$2"
    start_game
    reply "$name"
    if [[ "$won" == won ]]; then
        keys w x
        expect_end 0 ""
    else
        expect_end 1 "Maze not found. Quitting..."
    fi
    echo "typed \"${name:0:40}\" (${#name} characters): $won"
}

win_at_once "$work/outside.qrl"
try_name "../outside" won
try_name "../../outside" "not found"
try_name ".." "not found"
win_at_once "$work/MAZES/...qrl"
try_name ".." won

win_at_once "$work/MAZES/my maze.qrl"
try_name "my maze" won
win_at_once "$work/MAZES/spaced.qrl"
try_name "   spaced   " won

win_at_once "$work/MAZES/ a, b .qrl"
try_name '" a, b "' won
win_at_once "$work/MAZES/say\"hi\".qrl"
try_name 'say"hi"' won

# The window turns typed characters into their 8-bit codes: é is 233 in the name, and the
# file opened is named as the locale writes names: in UTF-8 the maze a desktop shows as
# café.qrl, byte for byte in the C locale. A keyboard layout with an é key, so that xdotool
# need not remap a key for it while the game reads keys.
setxkbmap fr
game_locale=C.UTF-8
win_at_once "$work/MAZES/café.qrl"
try_name "café" won
try_name "été" "not found"
game_locale=C
win_at_once "$work/MAZES/$(printf 'caf\351').qrl"
try_name "café" won
unset game_locale
setxkbmap us

longest="$(printf 'n%.0s' $(seq 251))"
win_at_once "$work/MAZES/$longest.qrl"
try_name "$longest" won
try_name "${longest}nnnn" "not found"
# A 256th character is refused with the bell: the reply is still the 255 before it, here a
# folder and the longest file name.
win_at_once "$work/MAZES/sub/$longest.qrl"
try_name "sub/${longest}x" won
