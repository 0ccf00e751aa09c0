#!/usr/bin/env bash
# The Debian package tried as a new player tries it: installed with dpkg -i, the game started
# by a fresh user account the way the menu entry starts it, in a window under a window
# manager (openbox in Xvfb). The player's own maze folder made on the first start, with the
# samples linked and a maze of the player's own played from it; --list; a screenshot saved in
# the player's home; a mistyped name answered with the file tried and the nearest name; the
# window reopened where it was left, three times; the package removed without a trace.
# Usage: tests/package/new_user.sh PACKAGE.deb   (as root; it installs into the system)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: tests/package/new_user.sh PACKAGE.deb" >&2
    exit 2
fi
deb="$(realpath "$1")"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing a package and adding a user need root"
    exit 77
fi

# One run at a time on this machine: several work trees may install packages at once.
exec 9</var/lib/dpkg
flock 9
if dpkg-query -W -f='${Status}' quarlow 2>/dev/null | grep -q "ok installed"; then
    echo "SKIP: a quarlow package is installed already; this test leaves it alone"
    exit 77
fi
while read -r path; do
    if [ ! -d "$path" ] && [ -e "$path" ]; then
        echo "FAIL: $path exists already; dpkg would take it over" >&2
        exit 1
    fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's/^\.//')

player=quarlow-newcomer
home="$(mktemp -d /tmp/quarlow-newcomer.XXXXXX)"
installed=0
finish() {
    if [ "$(type -t stop_all)" = function ]; then
        stop_all
    fi
    [ "$installed" = 0 ] || dpkg -r quarlow >/dev/null 2>&1 || true
    userdel "$player" 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
userdel "$player" 2>/dev/null || true
useradd --no-create-home --home-dir "$home" --shell /bin/sh "$player"
chown "$player:" "$home"

if ! dpkg-deb -f "$deb" Depends | grep -q libsdl2; then
    echo "FAIL: the package does not depend on SDL" >&2
    exit 1
fi
dpkg -i "$deb" >/dev/null
installed=1
files="$(dpkg -L quarlow)"

# The window helpers, with the title the installed game gives its window.
QUARLOW_BUILD_DIR="$(dirname "$deb")"
QUARLOW_TITLE="$(/usr/games/quarlow --version | head -n 1)"
export QUARLOW_SOURCE_DIR="$root" QUARLOW_BUILD_DIR QUARLOW_TITLE
. "$root/tests/e2e/x_session.sh"
trap finish EXIT

# As the player: a login's environment, nothing of this script's.
player_env() {
    player_command=(runuser -u "$player" -- env -i HOME="$home" USER="$player"
        LOGNAME="$player" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
        LANG=C.UTF-8 DISPLAY="${DISPLAY:-}")
}
as_player() {
    player_env
    "${player_command[@]}" "$@"
}
# The menu entry's command, its quotes taken off.
entry=/usr/share/applications/org.quarlow.Quarlow.desktop
launcher="$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")"
[ "$launcher" = /usr/games/quarlow-play ] || fail "the menu entry starts '$launcher'"

start_x_server
start_window_manager
# The helper that closes a window as its close button does (the tests' build makes it; the
# package's build has no tests).
cc -o "$work/close_window" "$root/tests/e2e/close_window.c" -lX11 ||
    fail "cannot build the window-closing helper"
player_env
game_command=("${player_command[@]}" "$launcher")

prompt_shown() { shows_lines "$1" 3 "What maze should I load?"; }
# Types the reply $1 at the prompt and waits for the first view.
play() {
    until_screen prompt_shown || fail "no prompt"
    xdo type --delay 30 "$1"
    xdo key Return
    until_screen shows_a_view || fail "$1 does not show its first view"
}

# The first start makes the player's maze folder, the samples linked in it.
start_game "$home"
own="$home/.local/share/quarlow/MAZES"
for maze in /usr/share/quarlow/MAZES/*.qrl /usr/share/quarlow/MAZES/.qrl; do
    [ "$(readlink "$own/$(basename "$maze")")" = "$maze" ] ||
        fail "no link to $maze in $own: $(ls -lA "$own" 2>&1)"
done
play tutorial

# F12: the screenshot in the player's home (no pictures folder), told in the title bar.
xdo key F12
saved_shot() {
    shot="$(find "$home" -maxdepth 1 -name 'quarlow-*.png' -user "$player" | head -n 1)"
    [ -n "$shot" ]
}
until_true 60 saved_shot || true
[ -n "$shot" ] || fail "F12 saved no screenshot in $home"
told_in_title() {
    x_client xprop -id "$window" WM_NAME | grep -qF "screenshot saved as $(basename "$shot")"
}
until_true 60 told_in_title || fail "the title bar did not tell of the screenshot"
xdo key q
wait_for_end
[ "$game_status" = 0 ] || fail "Q ended the game with status $game_status"

# A maze of the player's own, beside the samples, and --list through the launcher.
as_player cp /usr/share/quarlow/MAZES/tutorial.qrl "$own/mine.qrl"
listed="$(cd "$home" && as_player "$launcher" --list)"
for name in '(Enter alone)' mine tutorial cellar; do
    awk -v name="$name" 'substr($0, 1, length(name) + 1) == name " " && / passes$/ { found = 1 }
        END { exit !found }' <<<"$listed" || fail "--list does not show $name as passing: $listed"
done
start_game "$home"
play mine

# Moved, the window reopens where it was left, three times.
place() {
    x_client xwininfo -id "$window" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}
opened="$(place)"
xdo windowmove "$window" 150 120
moved() { [ "$(place)" != "$opened" ]; }
until_true 60 moved || true
left="$(place)"
[ "$left" != "$opened" ] || fail "the window did not move from $opened"
for run in 1 2 3; do
    x_client "$work/close_window" "$window"
    wait_for_end
    [ "$game_status" = 0 ] || fail "closing the window ended run $run with status $game_status"
    start_game "$home"
    [ "$(place)" = "$left" ] || fail "run $run reopened the window at $(place), not at $left"
done
x_client "$work/close_window" "$window"
wait_for_end

# A mistyped name: the game's ending as before, and standard error names the file it tried
# and the maze meant.
start_game "$home" tutorail
press_until_end shift
[ "$game_status" = 1 ] || fail "a mistyped name ended the game with status $game_status"
grep -qx "quarlow: ./MAZES/tutorail.qrl: no such file; the nearest maze names: tutorial" \
    "$work/stderr" || fail "standard error did not name the file and the nearest maze"

# Removed, the package leaves nothing behind; the player's own files stay the player's.
dpkg -r quarlow >/dev/null
installed=0
while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || fail "$path left behind"
done <<<"$files"
[ ! -e /usr/share/quarlow ] || fail "/usr/share/quarlow left behind"
[ -f "$own/mine.qrl" ] || fail "removing the package took the player's maze"
echo "new user: the package installed, played, listed, photographed, reopened and removed"
