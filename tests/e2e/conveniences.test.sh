#!/usr/bin/env bash
# The window's conveniences in the real game under a virtual X server: a maze name given on
# the command line, the window's icon, F12's screenshot (a PNG that shows the screen the
# window shows), F9's square pixels, the window's size and scaling remembered between runs, a
# damaged settings file warned about, --fullscreen, and a failing ending held on screen until
# a key.
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"

play="$work/play"
mkdir -p "$play"
cp -r "$QUARLOW_SOURCE_DIR/MAZES" "$play/MAZES"
settings="$XDG_CONFIG_HOME/quarlow/window.conf"
start_x_server

# Reads the screen from the rectangle X Y W H ($1..$4) of a fresh capture into $5.
read_screen_at() {
    capture "$work/shot.png"
    read_cells "$work/shot.png" "$1" "$2" "$3" "$4" >"$5"
}

start_game "$play" tutorial
until_screen shows_a_view || fail "tutorial given as an argument does not show its first view"
# The window carries the game's icon, 64 x 64 pixels.
icon="$(x_client xprop -id "$window" _NET_WM_ICON)"
grep -qF "Icon (64 x 64):" <<<"$icon" ||
    fail "the window has no icon of 64 x 64"
cp "$work/cells" "$work/view"

# F12: a PNG in the home folder (no pictures folder is there), never the working folder, at
# 4:3, that shows the screen; F12 reaches no game: the view stays.
xdo key F12
# The file is there, empty, before it is written; its place is told once it is whole.
told_shot() {
    told="$(sed -n 's/^quarlow: screenshot //p' "$work/stderr" | head -n 1)"
    [ -n "$told" ]
}
until_true 60 told_shot || fail "F12's screenshot was not told"
shot="$(find "$HOME" -maxdepth 1 -name 'quarlow-*.png' | head -n 1)"
[ -n "$shot" ] || fail "F12 wrote no screenshot into the home folder"
[ -z "$(find "$play" -name 'quarlow-*.png')" ] || fail "F12 wrote into the working folder"
[[ "$(basename "$shot")" =~ ^quarlow-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.png$ ]] ||
    fail "the screenshot's name $(basename "$shot") is not quarlow-DATE-TIME.png"
[ "$told" = "$shot" ] || fail "the screenshot's place was not told"
read -r shot_w shot_h < <(identify -format '%w %h\n' "$shot")
[ "$shot_w $shot_h" = "960 720" ] || fail "the screenshot is $shot_w x $shot_h, not 960 x 720"
read_cells "$shot" 0 0 "$shot_w" "$shot_h" >"$work/shot_cells"
cmp -s "$work/shot_cells" "$work/view" || fail "the screenshot does not show the screen shown"
xdo key F12
two_shots() { [ "$(find "$HOME" -maxdepth 1 -name 'quarlow-*.png' | wc -l)" = 2 ]; }
until_true 60 two_shots || fail "a second F12 did not write a second file"

# F9: square pixels, 3 times in a window of 960 x 720, with black bars above and below.
xdo key F9
shows_view_at() {
    read_screen_at "$@" "$work/cells" && cmp -s "$work/cells" "$work/view"
}
until_screen_at() {
    until_true 60 shows_view_at "$@"
}
until_screen_at 0 60 960 600 || fail "after F9 the screen is not at 0,60 960 x 600"
if ! { all_black "$work/shot.png" 0 0 960 60 && all_black "$work/shot.png" 0 660 960 60; }; then
    fail "the bars around the square-pixel picture are not black"
fi

# Size and scaling are remembered: a window of 800 x 700 opens again at that size, the
# picture twice its size, centred.
xdo windowsize "$window" 800 700
until_screen_at 80 150 640 400 || fail "in 800 x 700 the square-pixel screen is not at 80,150"
xdo key q
wait_for_end
[ "$game_status" = 0 ] || fail "Q ended the game with status $game_status"
{ grep -qx "size=800x700" "$settings" && grep -qx "scaling=integer" "$settings"; } ||
    fail "the settings file does not hold the window as left: $(cat "$settings")"
start_game "$play" tutorial
read -r width height < <(window_size)
[ "$width $height" = "800 700" ] || fail "the window reopened at $width x $height, not 800 x 700"
until_screen_at 80 150 640 400 || fail "the square pixels were not remembered"
xdo key q
wait_for_end

# A damaged settings file: a warning, and the window as the first time.
printf 'size=800x700\nscaling=crooked\n' >"$settings"
start_game "$play"
read -r width height < <(window_size)
[ "$width $height" = "960 720" ] || fail "a damaged file gave a window of $width x $height"
grep -q "quarlow: the settings file $settings is damaged (line 2" "$work/stderr" ||
    fail "no warning about the damaged settings file"
x_client "$QUARLOW_BUILD_DIR/close_window" "$window"
wait_for_end
[ "$game_status" = 0 ] || fail "a damaged settings file ended the game with status $game_status"
grep -qx "scaling=4:3" "$settings" || fail "the damaged settings file was not replaced"

# --fullscreen: the window starts full screen, and is remembered so until F11 leaves it. (The
# server has no window manager to make the window cover the screen, so the window system's
# state is read from what the game remembers.)
start_game "$play" --fullscreen
x_client "$QUARLOW_BUILD_DIR/close_window" "$window"
wait_for_end
grep -qx "fullscreen=yes" "$settings" || fail "--fullscreen did not start full screen"
start_game "$play"
xdo key F11
x_client "$QUARLOW_BUILD_DIR/close_window" "$window"
wait_for_end
grep -qx "fullscreen=no" "$settings" || fail "F11 did not leave full screen"
# Without a window manager nothing gives the window its size back after full screen.
rm "$settings"

# A maze that is not there: its message stays in the window until a key, then the game ends
# with status 1 and the message on standard error.
not_found_shows() { shows_lines "$1" 3 "What maze should I load? nowhere" 4 "Maze not found. Quitting..."; }
start_game "$play" nowhere
until_screen not_found_shows || fail "the failure's message does not show in the window"
until_true 60 held_or_ended || fail "the game did not come to wait for a key under its message"
kill -0 "$game_pid" 2>/dev/null || fail "the window closed before a key"
until_screen not_found_shows || fail "the failure's message did not stay"
press_until_end space
[ "$game_status" = 1 ] || fail "the held failure ended with status $game_status"
grep -qx "Maze not found. Quitting..." "$work/stderr" || fail "no message on standard error"

echo "conveniences: all checks passed"
