#!/usr/bin/env bash
# The two present paths of the window show the same picture: a test pattern (build/
# present_pattern) captured on the accelerated renderer and on the framebuffer at every window
# size the window tests use and at the size of the whole screen, and again after presents
# that change only some rows. Pixels may differ only in a picture column or row whose centre
# lies exactly on the boundary of two screen pixels, where GL's choice depends on its own
# rounding.
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
start_x_server

sizes=("960 720" "1200 600" "600 900" "1001 751" "321 241" "1600 1200")

# Whether the capture $1 shows the pattern shifted $2 times where the picture should lie:
# every picture pixel, read at the centre of its place, has the colour the pattern gives it
# (the colours are learnt from the rows that never shift). A stale picture, at another size
# or place or shift, fails. Pixels on a tie column or row are not looked at.
shows_pattern() {
    local width height px py pw ph
    read -r width height < <(identify -format '%w %h\n' "$1")
    read -r px py pw ph < <(expected_picture "$width" "$height")
    convert "$1" -crop "${pw}x${ph}+${px}+${py}" +repage -sample '320x200!' txt:- |
        awk -v shift="$2" -v pw="$pw" -v ph="$ph" -F'[,:]' '
            function tie(c, size, n, d) {
                d = int((c + 0.5) * size / n)
                return ((2 * d + 1) * n) % (2 * size) == 0
            }
            /^#/ { next }
            {
                x = $1; y = $2
                if (tie(x, pw, 320) || tie(y, ph, 200)) next
                match($0, /#[0-9A-Fa-f]+/)
                colour = substr($0, RSTART, RLENGTH)
                index_ = (x * 7 + y * 3 + (y >= 50 && y < 120 ? shift : 0)) % 16
                if (y < 50) {
                    if ((colour in number) && number[colour] != index_) exit 1
                    if ((index_ in shade) && shade[index_] != colour) exit 1
                    number[colour] = index_
                    shade[index_] = colour
                } else if (!(index_ in shade) || shade[index_] != colour) {
                    exit 1
                }
                seen++
            }
            END { exit seen == 0 }'
}

# Whether two captures in a row, the second into $1, agree, have the size $2 x $3 and show the
# pattern shifted $4 times.
settled() {
    local file="$1" width="$2" height="$3" shift="$4"
    capture "$work/a.png"
    capture "$file"
    [ "$(identify -format '%w %h' "$file")" = "$width $height" ] &&
        [ "$(compare -metric AE "$work/a.png" "$file" null: 2>&1)" = 0 ] &&
        shows_pattern "$file" "$shift"
}

# Captures the window into $1 once it has settled (for up to 60 s).
capture_settled() {
    until_true 60 settled "$@" ||
        fail "the window did not settle at $2 x $3 with the pattern shifted $4 times"
}

# Whether the pattern's window is there (setting window to it).
pattern_window() {
    window="$(xdotool search --name "$title_pattern" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ]
}

for path in accelerated framebuffer; do
    QUARLOW_DEBUG=1 "$QUARLOW_BUILD_DIR/present_pattern" "$path" 2>"$work/stderr" &
    game_pid=$!
    window=""
    until_true 60 pattern_window || fail "no pattern window on the $path path"
    # The window is mapped before its presenter opens and writes the debug line.
    until_true 60 grep -q "present path:" "$work/stderr" || true
    grep -q "present path: $path" "$work/stderr" || fail "the $path path was not taken"
    for size in "${sizes[@]}"; do
        read -r w h <<<"$size"
        xdo windowmove "$window" 0 0
        xdo windowsize "$window" "$w" "$h"
        capture_settled "$work/$path-$w.png" "$w" "$h" 0
    done
    xdo windowsize "$window" 960 720
    xdo windowfocus --sync "$window" || true
    # Each press shifts the pattern once; the second goes once the first one's picture shows.
    xdo key --window "$window" n
    capture_settled "$work/$path-once.png" 960 720 1
    xdo key --window "$window" n
    capture_settled "$work/$path-changed.png" 960 720 2
    kill "$game_pid"
    wait "$game_pid" || true
done

# The pixels of two captures that differ outside the tie columns and rows of the picture.
differences_off_ties() {
    local width height
    read -r width height < <(identify -format '%w %h\n' "$1")
    read -r px py pw ph < <(expected_picture "$width" "$height")
    convert "$1" "$2" -compose difference -composite -threshold 0 txt:- |
        awk -v px="$px" -v py="$py" -v pw="$pw" -v ph="$ph" -F'[,: ]+' '
            /^#/ || $0 ~ /#000000/ { next }
            {
                dx = $1 - px; dy = $2 - py
                if (dx >= 0 && dx < pw && ((2 * dx + 1) * 320) % (2 * pw) == 0) next
                if (dy >= 0 && dy < ph && ((2 * dy + 1) * 200) % (2 * ph) == 0) next
                n++
            }
            END { print n + 0 }'
}

for name in 960 1200 600 1001 321 1600 changed; do
    off="$(differences_off_ties "$work/accelerated-$name.png" "$work/framebuffer-$name.png")"
    [ "$off" = 0 ] || fail "at $name the framebuffer picture differs from the accelerated one in $off pixels"
done
[ "$(compare -metric AE "$work/framebuffer-960.png" "$work/framebuffer-changed.png" null: 2>&1)" != 0 ] ||
    fail "the key presses changed nothing in the picture"
echo "present paths: all checks passed"
