#!/usr/bin/env bash
# The window with --speak under a virtual X server, through a real speech service started
# here with an output module of its own that appends each text it is asked to say to a file.
# The tutorial is played from the prompt to the win, each key once the words of the one before
# have been said: every line the headless game says arrives, in order, and F5 says the view
# again. Then, with no speech service to be had, one line says so and the game plays on.
set -euo pipefail
. "$QUARLOW_SOURCE_DIR/tests/e2e/x_session.sh"
command -v speech-dispatcher >/dev/null ||
    fail "speech-dispatcher is missing (scripts/test installs it)"

speech="$work/speech"
said="$speech/said"
speech_pid=""
mkdir -p "$speech/modules" "$speech/log" "$speech/home"
: >"$said"
trap '[ -z "$speech_pid" ] || kill "$speech_pid" 2>/dev/null || true; stop_all' EXIT

# The service plays no sound: its audio goes to the null driver, and the module only writes.
cat >"$speech/speechd.conf" <<EOF
LogLevel 3
LogDir "$speech/log"
AudioOutputMethod "libao"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultPunctuationMode "none"
EOF
cat >"$speech/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$said'"
GenericMaxChunkLength 100000
GenericDelimiters "\\n"
AddVoice "en" "MALE1" "plain"
EOF
echo "default_driver=null" >"$speech/home/.libao"
HOME="$speech/home" speech-dispatcher -s -C "$speech" -c unix_socket -S "$speech/socket" -t 0 \
    >"$speech/daemon.log" 2>&1 &
speech_pid=$!
until_true 60 test -S "$speech/socket" ||
    fail "the speech service did not start: $(cat "$speech/daemon.log")"
export SPEECHD_ADDRESS="unix_socket:$speech/socket"

tutorial_folder

# The keys as the headless game and xdotool name them; S first is a step into the wall behind.
headless=(t u t o r i a l Enter s)
xkeys=(t u t o r i a l Return s)
# The path's letters as small letters: a capital would come with Shift, a key of its own.
lower="${path,,}"
for ((i = 0; i < ${#lower}; i++)); do
    headless+=("${lower:i:1}")
    xkeys+=("${lower:i:1}")
done
headless+=(x)
xkeys+=(x)

# The words said before each wait for a key, a line each wait, as the window says them: its
# lines joined by blanks, trailing blanks dropped.
"$QUARLOW_BUILD_DIR/quarlow-key-screens" "$play/MAZES" "${headless[@]}" |
    awk '/^screen / { if (n) print n ": " said; n++; said = "" }
         /^words / { sub(/^words /, ""); said = said (said == "" ? "" : " ") $0 }
         END { print n ": " said }' | sed 's/ *$//' >"$work/expected"
[ -s "$work/expected" ] || fail "the headless game said nothing"

said_so_far() { sed 's/ *$//' "$said"; }
# Whether the service has said the lines of the file $1, and nothing else.
said_just() { said_so_far | cmp -s - "$1"; }
# Waits until the service has said the expected lines of the waits 1..$1, and nothing else.
said_through() {
    awk -v last="$1" -F': ' '$1 <= last { sub(/^[0-9]+: /, ""); print }' "$work/expected" \
        >"$work/wanted"
    until_true 120 said_just "$work/wanted" && return 0
    echo "--- said:" >&2
    said_so_far >&2
    echo "--- wanted:" >&2
    cat "$work/wanted" >&2
    return 1
}

start_x_server
start_game "$play" --speak
said_through 1 || fail "the title and the prompt were not said"
for ((i = 0; i < ${#xkeys[@]}; i++)); do
    xdo key "${xkeys[i]}"
    [ "$i" -lt $((${#xkeys[@]} - 1)) ] || break
    said_through $((i + 2)) || fail "the words after the key ${xkeys[i]} were not said in order"
    if [ "${xkeys[i]}" = Return ]; then
        # F5, no key of the game's, says the first view again.
        xdo key F5
        tail -n 1 "$work/wanted" | cat "$work/wanted" - >"$work/again"
        until_true 120 said_just "$work/again" || fail "F5 did not say the view again"
        sed -i '$d' "$said"
    fi
done
wait_for_end
[ "$game_status" = 0 ] || fail "the win ended the game with status $game_status"
grep -q . "$work/stderr" && fail "the speaking game wrote to standard error"

# No speech service: SPEECHD_ADDRESS names no socket and the service cannot be started.
SPEECHD_ADDRESS="unix_socket:$work/none" SPEECHD_CMD=/bin/false start_game "$play" --speak
xdo type --delay 30 tutorial
xdo key Return
until_screen shows_a_view || fail "no view of the maze without a speech service"
xdo key q
wait_for_end
[ "$game_status" = 0 ] || fail "the silent game ended with status $game_status"
if [ "$(wc -l <"$work/stderr")" != 1 ] || ! grep -q "speech" "$work/stderr"; then
    fail "without a speech service the game did not say so in one line: $(cat "$work/stderr")"
fi
echo "speak: all checks passed ($(wc -l <"$work/expected") lines said in order)"
