# shellcheck shell=bash disable=SC2034 # (variables set here are read by the tests that source it)
# Helpers for the tests that drive the real game in a window under a virtual X server.
# Source it from a test; it needs QUARLOW_SOURCE_DIR, QUARLOW_BUILD_DIR and QUARLOW_TITLE (set
# by ctest).
#
# A test calls start_x_server, then start_game, then reads the window with read_cells and
# sends keys with xdotool. Everything started here is stopped when the test ends. Each wait
# below is for something the server or the game shows, within a bound generous enough for a
# machine under heavy load.

: "${QUARLOW_SOURCE_DIR:?}" "${QUARLOW_BUILD_DIR:?}" "${QUARLOW_TITLE:?}"
# shellcheck source=tests/support/waiting.sh
. "$QUARLOW_SOURCE_DIR/tests/support/waiting.sh"
# The game's window by its whole title, for xdotool search --name: each character that a
# pattern reads as more than itself behind a backslash.
# shellcheck disable=SC2001 # (a class of characters, each kept with a backslash)
title_pattern="^$(sed 's/[]*.^$\\[]/\\&/g' <<<"$QUARLOW_TITLE")\$"

work="$(mktemp -d)"
# The window's settings and screenshots stay in the test's own folders: a home without a
# pictures folder, where screenshots go.
export XDG_CONFIG_HOME="$work/config"
export HOME="$work/home"
mkdir "$HOME"
unset XDG_PICTURES_DIR
x_pid=""
wm_pid=""
game_pid=""
game_status=""
window=""

stop_all() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [ -n "$x_pid" ]; then
        kill "$x_pid" 2>/dev/null || true
        wait "$x_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_all EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/stderr" ]; then
        echo "--- the game's standard error:" >&2
        cat "$work/stderr" >&2
    fi
    exit 1
}

# Runs an X client, again a few times when it fails: under load the server now and then
# refuses a connection, and a client that cannot connect has done nothing yet.
x_client() {
    for _ in 1 2 3 4; do
        "$@" && return 0
        sleep 0.2
    done
    "$@"
}

xdo() {
    x_client xdotool "$@"
}

# Starts Xvfb on a display number it picks itself (so that tests can run side by side) and
# points DISPLAY at it. A large screen leaves room for the resized windows.
start_x_server() {
    command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/test installs it)"
    mkfifo "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    x_pid=$!
    local number
    read -r -t 20 number <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$number"
}

# Makes a folder with the sample mazes and sets `play` to it and `path` to the maze checker's
# shortest way through the tutorial, its keys in capitals.
tutorial_folder() {
    play="$work/play"
    mkdir -p "$play"
    cp -r "$QUARLOW_SOURCE_DIR/MAZES" "$play/MAZES"
    path="$("$QUARLOW_BUILD_DIR/quarlow-check" --path "$play/MAZES/tutorial.qrl" |
        sed -n 's/.*: path: //p')"
    [ -n "$path" ] || fail "the maze checker gave no path through the tutorial"
}

# Whether the window manager manages the screen (it has named itself on the root window), or
# has ended.
manages_or_ended() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        ! kill -0 "$wm_pid" 2>/dev/null
}

# Starts a window manager, openbox, on the X server, and waits (up to 60 s) until it manages
# the screen.
start_window_manager() {
    command -v openbox >/dev/null || fail "openbox is missing (scripts/test installs it)"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    if until_true 60 manages_or_ended && kill -0 "$wm_pid" 2>/dev/null; then
        return 0
    fi
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# The command start_game runs: the game of the build.
game_command=("$QUARLOW_BUILD_DIR/quarlow")

# Whether the game's window is mapped (setting window to it), or the game has ended.
mapped_or_ended() {
    window="$(xdotool search --onlyvisible --name "$title_pattern" 2>/dev/null |
        head -n 1 || true)"
    [ -n "$window" ] || ! kill -0 "$game_pid" 2>/dev/null
}

# Starts the game (game_command) in the folder $1 (which may hold MAZES/), with the arguments
# that follow, and waits (up to 60 s) for its window, found by its title once it is mapped:
# the title is set before the window is mapped, and a key sent to a window not yet mapped is lost. Sets
# game_pid and window. A game that could not reach the server (see x_client) ends at once
# with "Illegal function call"; it is started again, at most twice.
start_game() {
    local folder="$1" status
    shift
    for _ in 1 2 3; do
        (cd "$folder" && exec "${game_command[@]}" "$@" 2>"$work/stderr") &
        game_pid=$!
        game_status=""
        window=""
        until_true 60 mapped_or_ended
        [ -n "$window" ] && return 0
        kill -0 "$game_pid" 2>/dev/null && fail "no window titled \"$QUARLOW_TITLE\" appeared"
        status=0
        wait "$game_pid" || status=$?
        grep -q "Illegal function call" "$work/stderr" ||
            fail "the game ended with status $status before it showed a window"
        echo "the game could not open its window; starting it again" >&2
    done
    fail "the game could not open its window"
}

# Whether the game has ended; if so, sets game_status to its exit status (once: asked again,
# it keeps it).
game_ended() {
    [ -n "$game_status" ] && return 0
    kill -0 "$game_pid" 2>/dev/null && return 1
    game_status=0
    wait "$game_pid" || game_status=$?
}

# Waits up to 120 s for the game to end and sets game_status to its exit status.
wait_for_end() {
    until_true 120 game_ended || fail "the game did not end"
}

# Whether the game waits for a key: blocked on the window system's connection, not sleeping in
# a pause.
waits_for_key() {
    blocked_in "$game_pid" "$poll_calls"
}

# Whether the game holds its failing ending on screen for a key, past the pause in which keys
# typed ahead are let pass, or has ended (setting game_status).
held_or_ended() {
    game_ended || waits_for_key
}

# Presses the key $1 until the game ends (for at most 120 s) and sets game_status to its exit
# status. A failing ending held in the window lets keys pressed during its half-second pause
# pass, and on a slow machine that pause may begin late: a single press could fall into it, so
# the key is pressed again each second.
press_until_end() {
    local deadline=$((SECONDS + 120))
    while ((SECONDS < deadline)); do
        xdo key "$1"
        until_true 1 game_ended && return 0
    done
    fail "the game did not end on $1"
}

# The size of the window as "WIDTH HEIGHT".
window_size() {
    xdo getwindowgeometry "$window" | awk '/Geometry:/ { sub("x", " ", $2); print $2 }'
}

# Whether the window is $1 x $2 pixels.
has_size() {
    [ "$(window_size)" = "$1 $2" ]
}

# Waits up to 60 s for the window to be $1 x $2 pixels.
until_size() {
    until_true 60 has_size "$1" "$2"
}

# Captures the window into the image file $1.
capture() {
    x_client import -window "$window" "$1" 2>/dev/null || fail "cannot capture the window"
}

# Where the 320 x 200 picture should lie in a window of $1 x $2 pixels: the largest 4:3
# rectangle that fits, centred. Prints "X Y WIDTH HEIGHT".
expected_picture() {
    local width="$1" height="$2" w h
    if ((width * 3 <= height * 4)); then
        w=$width
        h=$(((width * 3 + 2) / 4))
    else
        h=$height
        w=$(((height * 4 + 1) / 3))
    fi
    echo "$(((width - w) / 2)) $(((height - h) / 2)) $w $h"
}

# Reads the screen back from the image $1, taking the picture from the rectangle X Y WIDTH
# HEIGHT ($2..$5): each of the 320 x 200 screen pixels is sampled at its centre, and a pixel
# is lit when it is brighter than mid-grey. Prints the 25 text rows, each a line of the 40
# cells of that row, each cell 16 hex digits (8 pixel rows of 8 bits, the top row first).
read_cells() {
    local image="$1" x="$2" y="$3" w="$4" h="$5"
    convert "$image" -crop "${w}x${h}+${x}+${y}" +repage -sample '320x200!' \
        -colorspace Gray -threshold 50% -compress none pbm:- |
        awk '
            NR == 1 || /^#/ { next }
            !size { size = 1; next }
            { gsub(/[^01]/, ""); bits = bits $0 }
            END {
                if (length(bits) != 64000) { print "bad picture"; exit 1 }
                for (r = 0; r < 25; r++) {
                    line = ""
                    for (c = 0; c < 40; c++) {
                        cell = ""
                        for (py = 0; py < 8; py++) {
                            v = 0
                            for (px = 0; px < 8; px++) {
                                # In a PBM file 1 is black: a lit pixel is a 0.
                                v = v * 2 + (substr(bits, (r * 8 + py) * 320 + c * 8 + px + 1, 1) == "0")
                            }
                            cell = cell sprintf("%02x", v)
                        }
                        line = line (c ? " " : "") cell
                    }
                    print line
                }
            }'
}

# Whether every pixel of the rectangle X Y WIDTH HEIGHT ($2..$5) of the image $1 is black.
all_black() {
    local image="$1" x="$2" y="$3" w="$4" h="$5"
    [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || return 0
    local brightest
    brightest="$(convert "$image" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray \
        -format '%[fx:maxima]' info:)"
    [ "$brightest" = "0" ]
}

blank_cell=0000000000000000
full_cell=ffffffffffffffff

# The cell in text row $2, column $3 (both from 1) of the cells file $1.
cell() {
    awk -v row="$2" -v column="$3" 'NR == row { print $column }' "$1"
}

# Whether row $2 of the cells $1 is blank from column $3 to the end of the row.
blank_from() {
    awk -v row="$2" -v from="$3" -v blank="$blank_cell" '
        NR == row { for (c = from; c <= NF; c++) if ($c != blank) exit 1; found = 1 }
        END { exit found ? 0 : 1 }' "$1"
}

# Whether the cells $1 show the texts given as pairs ROW TEXT ($2 $3, $4 $5, ...), each from
# column 1 of its row, as far as the cells tell without knowing the font: a blank cell for
# each blank and lit pixels for every other character, equal cells for equal characters and
# different cells for different ones, across all the texts.
shows_lines() {
    local cells="$1"
    shift
    local wanted="$work/wanted"
    : >"$wanted"
    while [ $# -ge 2 ]; do
        printf '%s\t%s\n' "$1" "$2" >>"$wanted"
        shift 2
    done
    awk -v blank="$blank_cell" '
        FNR == NR { split($0, part, "\t"); n++; row[n] = part[1]; text[n] = part[2]; next }
        { for (c = 1; c <= NF; c++) shown[FNR, c] = $c }
        END {
            for (i = 1; i <= n; i++) {
                for (c = 1; c <= length(text[i]); c++) {
                    ch = substr(text[i], c, 1)
                    got = shown[row[i], c]
                    if ((ch == " ") != (got == blank)) exit 1
                    if (ch == " ") continue
                    if ((ch in glyph) && glyph[ch] != got) exit 1
                    if ((got in character) && character[got] != ch) exit 1
                    glyph[ch] = got
                    character[got] = ch
                }
            }
        }' "$wanted" "$cells"
}

# Captures the window and reads the screen from where the picture should lie in it. Writes
# the cells to $1, leaves the capture in $work/shot.png and the picture's place in pic_x,
# pic_y, pic_w and pic_h.
read_screen() {
    capture "$work/shot.png"
    local width height
    read -r width height < <(identify -format '%w %h\n' "$work/shot.png")
    read -r pic_x pic_y pic_w pic_h < <(expected_picture "$width" "$height")
    read_cells "$work/shot.png" "$pic_x" "$pic_y" "$pic_w" "$pic_h" >"$1"
}

# The first view of the tutorial: the prompt is gone and the corridor's lines are drawn below
# the top rows.
shows_a_view() {
    ! shows_lines "$1" 3 "What maze should I load? tutorial" || return 1
    local row
    for row in $(seq 4 24); do
        blank_from "$1" "$row" 1 || return 0
    done
    return 1
}

# Whether the check "$@" holds for the screen read now into $work/cells (the cells file is
# its last argument).
screen_holds() {
    read_screen "$work/cells" && "$@" "$work/cells"
}

# Reads the screen into $work/cells until the check "$@" holds for it, for up to 60 s.
until_screen() {
    until_true 60 screen_holds "$@"
}
