#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target below OUT: OUT/<target>/<seed>.
# Seeds come from the sample mazes, the maze fixtures of the tests and the field texts in
# fuzz/field_texts.txt, and for the terminal's input typical answers and keys.
# Usage: fuzz/seed-corpus.sh OUT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
mkdir -p "$out/maze_reader" "$out/field_value" "$out/whole_game" "$out/terminal_input" \
    "$out/maze_check" "$out/maze_map" "$out/settings_file" "$out/user_dirs" "$out/command_line" \
    "$out/replay_reader"

# Writes each text after TARGET, its backslash escapes read, as a seed: OUT/TARGET/1, 2 ...
write_seeds() {
    local target="$1" n=0 text
    shift
    for text in "$@"; do
        n=$((n + 1))
        printf '%b' "$text" >"$out/$target/$n"
    done
}

# Two bytes, little-endian, as backslash escapes.
length_prefix() {
    printf '\\%03o\\%03o' $(($1 % 256)) $(($1 / 256))
}

# Key sequences for the whole game (see fuzz/whole_game.cpp): replies, turns and steps, the
# worked example's way to the exit, editing keys, a break, a shift alone and type-ahead.
keys=(
    '\rWWADWSQ'
    '\rWWWWDDWWAAAWW\r'
    'm\rwasdWASD\340\110Q'
    '"m"\rWWWWWWAWWWWDWWWWQ'
    'x\010m\340\113\340\115\r\341WW\343W\343AQ'
    ' m ,\rm\r\344'
    'mm\342'
    # Enter and 14 keys typed ahead: the turn loop starts with a full queue, so Enter and Q
    # pressed at the end need one press per waiting key (the target's press limit).
    '\343\r\343x\343x\343x\343x\343x\343x\343x\343x\343x\343x\343x\343x\343x\343x'
)

n=0
for maze in "$root"/MAZES/*.qrl "$root"/MAZES/.qrl "$root"/tests/*/fixtures/*.qrl; do
    [ -f "$maze" ] || continue
    n=$((n + 1))
    # The first byte picks the reader's buffer size (1 byte, the game's own size) and the byte
    # scanner's path (plain, blocks of 16, blocks of 32).
    cp "$maze" "$out/maze_check/$n"
    # The map's title: its length (top bit: draw the way out), then the title.
    { printf '\207a<&">\303\251'; cat "$maze"; } >"$out/maze_map/$n"
    { printf '\000'; cat "$maze"; } >"$out/maze_reader/$n-small-buffer"
    { printf '\007'; cat "$maze"; } >"$out/maze_reader/$n"
    { printf '\017'; cat "$maze"; } >"$out/maze_reader/$n-blocks-of-16"
    { printf '\027'; cat "$maze"; } >"$out/maze_reader/$n-blocks-of-32"
    k=0
    for key in "${keys[@]}"; do
        k=$((k + 1))
        length=$(printf '%b' "$key" | wc -c)
        { printf '%b' "$(length_prefix "$length")"; cat "$maze"; printf '%b' "$key"; } \
            >"$out/whole_game/$n-$k"
    done
done

n=0
while IFS= read -r text; do
    n=$((n + 1))
    printf '%s' "$text" >"$out/field_value/$n"
done <"$root/fuzz/field_texts.txt"

# What a terminal sends: its answers (whole and cut), keys, keyboard-protocol keys, a paste.
# The first byte seeds the cut into pieces (see fuzz/terminal_input.cpp).
terminal_inputs=(
    '\001\033[?62;4;22c'
    '\002\033[6;20;10t\033_Gi=31;OK\033\\\033[?0u\033[?62;c'
    '\003tutorial\r\033[A\033OD\033[1;5C\033[3~\033[[A\033'
    '\004\033[97;2u\033[57441u\033[13u\033[97::1;1:3u\303\251\342\202\254'
    '\005\033[?62;tut\033_Gi=31;\007orial\033P1q#0!99?\033\\x'
)
write_seeds terminal_input "${terminal_inputs[@]}"

# The settings file: nine bytes that choose the settings written, then the file as it was.
settings_files=(
    '\000\003\000\002\000\000\000\000\001size=960x720\nposition=10,20\nfullscreen=no\nscaling=4:3\n'
    '\377\377\377\377\377\377\377\377\007# mine\r\nfuture_option=42\r\nsize=0800x600\r\n\r\nx=y'
    '\001\001\001\001\001\001\001\001\000'
    '\002\000\002\000\002\000\002\000\006size=1x1\nsize=2x2\nposition=1,2\n# end'
)
write_seeds settings_file "${settings_files[@]}"

# user-dirs.dirs as desktops write it, and the near misses.
# shellcheck disable=SC2016 # ($HOME is the file's own text, not this script's)
user_dirs=(
    '# written by the desktop\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/Pictures"\n'
    'XDG_PICTURES_DIR="/srv/pictures"\n'
    'XDG_PICTURES_DIR="$HOMEX/Bilder"\nXDG_PICTURES_DIR="$HOME"\n'
    'XDG_PICTURES_DIR=$HOME/unquoted\nXDG_PICTURES_DIR="relative"\n'
)
write_seeds user_dirs "${user_dirs[@]}"

# Command lines, arguments separated by NUL bytes.
command_lines=(
    'tutorial\000--fullscreen'
    '-odd.qrl'
    '--map=1\000clean.qrl'
    '--size\000012x8\000--seed=3\000--output\000-x\000--force'
    '-hx\000--\000--help'
    '--s\00003\000--fo=yes\000-o'
)
write_seeds command_line "${command_lines[@]}"

# Replays: a short run with keys of every kind, and one that ends early.
replays=(
    'quarlow-replay 1\ngame 0.20\nmaze "a \\"b\\\\\\xe9"\nmaze-sha256 none\nendings held\n# c\n1 1 t 803ffb4c75b3ca94\n2 1.1 A\n2 1.3 modifier\n9 2 Ctrl+End 0123456789abcdef\n9 3 Close 0123456789abcdef\nend closed status 0 keys 1 ms 5\n'
    'quarlow-replay 1\ngame 0.20\nmaze ""\nmaze-sha256 none\nendings shown\n0 0.1 Enter\nend failure status 1 keys 0 ms 0\n'
)
write_seeds replay_reader "${replays[@]}"
